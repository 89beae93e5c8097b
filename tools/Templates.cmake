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
