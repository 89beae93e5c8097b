# Build tools named tools/make_*.cpp write the files a new data directory starts from
# (registry, sample budget, help file) into ${CMAKE_BINARY_DIR}/templates. Each is
# called with the source directory and the output directory.
set(ZB_TEMPLATE_OUT ${CMAKE_BINARY_DIR}/templates)
file(GLOB ZB_TEMPLATE_TOOLS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/make_*.cpp)
add_custom_target(templates ALL)
foreach(tool ${ZB_TEMPLATE_TOOLS})
  get_filename_component(name ${tool} NAME_WE)
  add_executable(${name} ${tool})
  target_link_libraries(${name} PRIVATE zbcore)
  add_custom_target(run_${name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ZB_TEMPLATE_OUT}
    COMMAND ${name} ${CMAKE_SOURCE_DIR} ${ZB_TEMPLATE_OUT}
    DEPENDS ${name}
    COMMENT "Writing templates with ${name}")
  add_dependencies(templates run_${name})
endforeach()

# The program carries the templates: tools/EmbedTemplates.cmake turns them into a source
# of byte arrays, compiled into zbtemplates, which only the program and its tests link
# (the tools above link zbcore and run before it).
set(ZB_TEMPLATE_NAMES REGISTRY.BGT BACKUP/REGISTRY.BAK BUDGETS/EXAMPLE.BGT PROGRAM/VELHELP.TXT)
set(ZB_EMBEDDED_TEMPLATES ${CMAKE_BINARY_DIR}/generated/main/embedded_templates.cpp)
list(JOIN ZB_TEMPLATE_NAMES "," ZB_TEMPLATE_NAME_LIST)
add_custom_target(embed_templates
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated/main
  COMMAND ${CMAKE_COMMAND} -DIN=${ZB_TEMPLATE_OUT} -DOUT=${ZB_EMBEDDED_TEMPLATES}
          -DNAMES=${ZB_TEMPLATE_NAME_LIST} -P ${CMAKE_SOURCE_DIR}/tools/EmbedTemplates.cmake
  BYPRODUCTS ${ZB_EMBEDDED_TEMPLATES}
  COMMENT "Compiling the templates into the program" VERBATIM)
add_dependencies(embed_templates templates)
add_library(zbtemplates STATIC ${ZB_EMBEDDED_TEMPLATES})
target_link_libraries(zbtemplates PUBLIC zbcore)
add_dependencies(zbtemplates embed_templates)
