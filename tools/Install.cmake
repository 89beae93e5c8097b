# What `make install` puts where (below CMAKE_INSTALL_PREFIX, /usr/local unless told;
# DESTDIR honoured), and the Debian package `make deb` builds from the same rules with
# the prefix /usr. Every destination is relative, so the package's prefix applies.
include(GNUInstallDirs)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(ZB_MAINTAINER "zbudget developers <zbudget@example.org>" CACHE STRING
    "The package's maintainer, as Name <address>")

install(TARGETS zbudget RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The program's own helper programs, which it runs from ../libexec/zbudget/ beside its
# folder (found through the running executable, wherever the tree was put).
foreach(helper zbudget-render)
  if(TARGET ${helper})
    install(TARGETS ${helper} RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/zbudget)
  endif()
endforeach()

# Documents: the README, the licence, and for Debian the copyright file and a changelog,
# compressed as Debian wants (gzip -9n: no name or time stamp, the same bytes every build).
set(ZB_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${ZB_PACKAGING_OUT}/changelog @ONLY)
find_program(ZB_GZIP gzip REQUIRED)
function(zb_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${ZB_GZIP} -9nc ${source} > ${output}
    DEPENDS ${source} VERBATIM)
endfunction()
zb_gzip(${ZB_PACKAGING_OUT}/changelog ${ZB_PACKAGING_OUT}/changelog.gz)
set(ZB_COMPRESSED_DOCS ${ZB_PACKAGING_OUT}/changelog.gz)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/LICENSE
              ${CMAKE_SOURCE_DIR}/packaging/copyright ${ZB_PACKAGING_OUT}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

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

# The Debian package: zbudget_VERSION_ARCH.deb, its dependencies from the shared
# libraries the binary links (dpkg-shlibdeps), the fonts of the PDFs, and the print
# system's client as a recommendation (for the "system" printer target).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zbudget)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT ${ZB_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${ZB_MAINTAINER})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libpng is loaded when the program first makes a PNG (kitty and iTerm2 pictures, saved
# graphs), so the shared-library scan cannot see it: named here.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libpng16-16")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS cups-client)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "zero-base household budget planner for the terminal")
# The long description below the summary (CPack puts the summary first).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "zbudget plans a household's money over one budget year of 52 or 53
weeks by the zero-base method: every expense of the year is written down
once, and zbudget works out, week by week, how much income to set aside so
that every payment can be made when it falls due. It runs full-screen in a
terminal of 80 x 25 or more, prints its reports as PDF files, and has
subcommands for scripts and spreadsheets.")
include(CPack)
