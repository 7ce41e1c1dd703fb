# Installing the game for a desktop: the program, its menu entry and icon in
# every theme size, the software-centre description, the manual page, the
# README and the licence. The usual prefix and DESTDIR rules apply:
#
#   cmake --install build/release --prefix /usr/local
#   DESTDIR=/tmp/stage cmake --install build/release --prefix /usr
#   cmake --build build/release --target uninstall   # removes what the last install wrote
#                                                     # (give it the install's DESTDIR too)
if(NOT TARGET voq)
  return()
endif()

include(GNUInstallDirs)

# The reverse-DNS name the desktop entry, the metainfo and the icon share.
set(VOQ_APP_ID io.github.voq.Voq)
# The date of this version's release, shown by the manual page and the metainfo.
set(VOQ_RELEASE_DATE 2026-12-18)
set(VOQ_PACKAGING_DIR ${VOQ_GENERATED_DIR}/packaging)
set(VOQ_ICON_DIR ${VOQ_GENERATED_DIR}/icons)

configure_file(${CMAKE_SOURCE_DIR}/packaging/voq.6.in ${VOQ_PACKAGING_DIR}/voq.6 @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/${VOQ_APP_ID}.metainfo.xml.in
               ${VOQ_PACKAGING_DIR}/${VOQ_APP_ID}.metainfo.xml @ONLY)

# The icons are drawn from the sprite sheet by our asset generator, as a
# ready icon-theme tree (<size>x<size>/apps/<name>.png). The folder is made
# afresh so a size the generator no longer draws is not installed.
add_custom_command(
  OUTPUT ${VOQ_ICON_DIR}.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${VOQ_ICON_DIR}
  COMMAND voq_assetgen --icons ${VOQ_ICON_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${VOQ_ICON_DIR}.stamp
  DEPENDS voq_assetgen
  COMMENT "Drawing the desktop icon")
add_custom_target(voq_icons ALL DEPENDS ${VOQ_ICON_DIR}.stamp)

install(TARGETS voq RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS voq_window_module LIBRARY DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/voq)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${VOQ_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VOQ_PACKAGING_DIR}/${VOQ_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${VOQ_ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${VOQ_PACKAGING_DIR}/voq.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/licenses/voq)

# Removes every file the last install listed in its manifest.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DVOQ_MANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
          "-DVOQ_OWN_FOLDERS=${CMAKE_INSTALL_DOCDIR}$<SEMICOLON>${CMAKE_INSTALL_DATADIR}/licenses/voq"
          -P ${CMAKE_SOURCE_DIR}/cmake/uninstall.cmake
  COMMENT "Removing the installed game"
  VERBATIM)
