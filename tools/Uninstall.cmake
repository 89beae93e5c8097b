# Script mode (cmake -P): removes every file the manifest of the last install lists
# (under DESTDIR when it was given), and the program's own folders once empty.
#   cmake -DMANIFEST=<build>/install_manifest.txt -P Uninstall.cmake
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "nothing to uninstall: ${MANIFEST} is missing (install first)")
endif()
file(STRINGS "${MANIFEST}" installed)
foreach(path IN LISTS installed)
  set(file "$ENV{DESTDIR}${path}")  # the manifest lists the paths below DESTDIR
  if(IS_SYMLINK "${file}" OR EXISTS "${file}")
    message(STATUS "Removing ${file}")
    file(REMOVE "${file}")
    get_filename_component(folder "${file}" DIRECTORY)
    get_filename_component(name "${folder}" NAME)
    file(GLOB left "${folder}/*")
    if(name STREQUAL "zbudget" AND NOT left)
      file(REMOVE_RECURSE "${folder}")
    endif()
  endif()
endforeach()
