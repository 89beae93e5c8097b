# The glyphs of text on the graphics screen: tools/font_glyphs.cpp turns console fonts of
# Debian's console-data package into a code page 437 glyph table that the platform
# compiles in. The first font is searched first; the second fills the accented letters.
set(ZB_CONSOLE_FONTS /usr/share/consolefonts/Cyr_a8x8.psf.gz /usr/share/consolefonts/cp857-8x8.psf.gz)
foreach(font ${ZB_CONSOLE_FONTS})
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "${font} is missing: run scripts/install-deps.sh (package console-data)")
  endif()
endforeach()
find_package(ZLIB REQUIRED)
add_executable(font_glyphs ${CMAKE_SOURCE_DIR}/tools/font_glyphs.cpp ${CMAKE_SOURCE_DIR}/src/platform/cp437.cpp)
target_include_directories(font_glyphs PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(font_glyphs PRIVATE ZLIB::ZLIB)
set(ZB_GLYPH_TABLE ${CMAKE_BINARY_DIR}/generated/platform/glyph_rows.inc)
add_custom_command(OUTPUT ${ZB_GLYPH_TABLE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated/platform
  COMMAND font_glyphs ${ZB_GLYPH_TABLE} ${ZB_CONSOLE_FONTS}
  DEPENDS font_glyphs ${ZB_CONSOLE_FONTS}
  COMMENT "Writing the graphics glyph table")
add_custom_target(glyph_table DEPENDS ${ZB_GLYPH_TABLE})
add_dependencies(zbplatform glyph_table)
target_include_directories(zbplatform PRIVATE ${CMAKE_BINARY_DIR}/generated)
