# What `make install` puts where (below CMAKE_INSTALL_PREFIX, /usr/local unless told;
# DESTDIR honoured); the Debian package (debian/, `make deb`) installs through the same
# rules with the prefix /usr. Every destination is relative, so the package's prefix applies.
include(GNUInstallDirs)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS zbudget RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The program's own helper programs, which it runs from ../libexec/zbudget/ beside its
# folder (found through the running executable, wherever the tree was put).
foreach(helper zbudget-render)
  if(TARGET ${helper})
    install(TARGETS ${helper} RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/zbudget)
  endif()
endforeach()

# Documents: the README and the licence. Manual pages are compressed as Debian wants
# (gzip -9n: no name or time stamp, the same bytes every build).
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
set(ZB_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${ZB_PACKAGING_OUT})
find_program(ZB_GZIP gzip REQUIRED)
function(zb_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${ZB_GZIP} -9nc ${source} > ${output}
    DEPENDS ${source} VERBATIM)
endfunction()

# Manual pages: every doc/*.1, compressed.
file(GLOB ZB_MAN_PAGES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/doc/*.1)
foreach(page ${ZB_MAN_PAGES})
  get_filename_component(name ${page} NAME)
  zb_gzip(${page} ${ZB_PACKAGING_OUT}/${name}.gz)
  list(APPEND ZB_COMPRESSED_DOCS ${ZB_PACKAGING_OUT}/${name}.gz)
  install(FILES ${ZB_PACKAGING_OUT}/${name}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${ZB_COMPRESSED_DOCS})

# Shell completions, where each shell looks by default. Zsh's folder differs: Debian's zsh
# reads vendor-completions under /usr, every zsh reads site-functions under /usr/local.
install(FILES ${CMAKE_SOURCE_DIR}/completions/zbudget.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME zbudget)
install(FILES ${CMAKE_SOURCE_DIR}/completions/zbudget.fish
        DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)
install(CODE "
  if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
    set(zsh_folder vendor-completions)
  else()
    set(zsh_folder site-functions)
  endif()
  file(INSTALL \"${CMAKE_SOURCE_DIR}/completions/_zbudget\"
       DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/zsh/\${zsh_folder}\")
")

# `make uninstall`: removes what the last install wrote (install_manifest.txt).
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
          -P ${CMAKE_SOURCE_DIR}/tools/Uninstall.cmake
  COMMENT "Removing the installed files" VERBATIM)
