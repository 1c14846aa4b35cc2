# Installation and the Debian package: `cmake --build --preset default --target package`.
#
#   /usr/bin                      lnrpc, command, launchr, vgaconv, lnrmenu
#   /usr/share/launchr            LAUNCHR's installation data (lnrpc copies it onto a new C: drive)
#   /usr/share/man/man1           the manual pages, built from docs/man with scdoc
#   /usr/share/applications       lnrpc.desktop
#   /usr/share/icons/hicolor      the icon, drawn from the top banner's art
#   /usr/share/doc/launchr        copyright and changelog
include(GNUInstallDirs)

find_program(LNR_SCDOC scdoc)
find_program(LNR_GZIP gzip REQUIRED)
if(NOT LNR_SCDOC)
  message(STATUS "scdoc is missing; installing it")
  execute_process(COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/deps.sh)
  find_program(LNR_SCDOC scdoc REQUIRED)
endif()

# Manual pages: docs/man/NAME.1.scd becomes man/NAME.1.gz (gzip -n, so that the bytes do not depend
# on the time of the build).
set(man_dir ${CMAKE_BINARY_DIR}/man)
file(GLOB man_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/man/*.scd)
set(man_pages)
foreach(source ${man_sources})
  get_filename_component(page ${source} NAME_WLE)  # NAME.1
  add_custom_command(
    OUTPUT ${man_dir}/${page} ${man_dir}/${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${man_dir}
    COMMAND ${LNR_SCDOC} < ${source} > ${man_dir}/${page}
    COMMAND ${LNR_GZIP} -9nc ${man_dir}/${page} > ${man_dir}/${page}.gz
    DEPENDS ${source}
    COMMENT "Building the manual page ${page}")
  list(APPEND man_pages ${man_dir}/${page}.gz)
endforeach()
add_custom_target(lnr_man_pages ALL DEPENDS ${man_pages})

set(LNR_PACKAGE_MAINTAINER "LAUNCHR maintainers <maintainers@users.noreply.c-seed-8454f0b8.example>"
    CACHE STRING "Maintainer named in the Debian package")
string(TIMESTAMP LNR_PACKAGE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog
               @ONLY)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  COMMAND ${LNR_GZIP} -9nc ${CMAKE_BINARY_DIR}/packaging/changelog >
          ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog)
add_custom_target(lnr_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)

set(programs lnrpc command launchr vgaconv lnrmenu)
foreach(program ${programs})
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
install(DIRECTORY ${LNR_INSTALL_STAGE}/LAUNCHR/ DESTINATION ${CMAKE_INSTALL_DATADIR}/launchr
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/lnrpc.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${LNR_ICON_PNG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME launchr)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${LNR_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${LNR_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen 16-colour menu system on a small virtual PC")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "LAUNCHR is a full-screen 640 x 480, 16-colour VGA menu system of the\n"
       "MS-DOS era: a tree of menus whose entries start programs, with its own\n"
       "windows, forms, mouse, clock and calendar, calculator, keyboard macros,\n"
       "screen saver and passwords. lnrpc is the small virtual PC it runs on, in\n"
       "a window or headless and scriptable. lnrmenu makes menus of the host's\n"
       "installed applications.")
set(CPACK_DEBIAN_PACKAGE_SECTION otherosfs)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# lnrpc loads the VNC server library only when it serves viewers, and SDL and the X library only
# when it opens a window, so no linked library names them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libvncserver1, libsdl2-2.0-0, libx11-6")
# lnrpc serves the PC to web browsers through novnc and websockify when asked to, and runs DOS
# programs in dosbox.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "novnc, websockify, dosbox")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                                GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
