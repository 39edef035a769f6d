# `cmake --install build --prefix P`: the game in the standard layout of a Unix system.
#   P/bin/sandkeep, P/bin/sandkeep-sim          the game and its headless driver
#   P/share/sandkeep-ruzo/                      DATA.BIN, LEVELS.BIN, Music/ and the fonts
#   P/share/applications/sandkeep-ruzo.desktop  the launcher entry
#   P/share/icons/hicolor/NxN/apps/             the icon, drawn by the asset generator
# The game finds its data from bin/ at ../share/sandkeep-ruzo (platform/host.cpp). An installed
# game's folder belongs to the system, so the player's files go to their own data folder
# (platform/playerfolder.h). `cpack --config build/CPackConfig.cmake` makes a .deb and a .tar.gz.
include(GNUInstallDirs)

# Installing and packaging take what is built and build nothing themselves (`make build` first):
# cpack would otherwise rebuild whatever is out of date in the build folder, under any tests that
# are running its programs at the time.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(SK_INSTALL_DATA ${CMAKE_INSTALL_DATADIR}/sandkeep-ruzo)
install(TARGETS sandkeep sandkeep-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${SANDKEEP_GAME_DIR}/DATA.BIN ${SANDKEEP_GAME_DIR}/LEVELS.BIN
              ${SANDKEEP_GAME_DIR}/DejaVuSansCondensed-Bold.ttf
              ${SANDKEEP_GAME_DIR}/DejaVuSansCondensed.ttf
        DESTINATION ${SK_INSTALL_DATA})
install(DIRECTORY ${SANDKEEP_GAME_DIR}/Music DESTINATION ${SK_INSTALL_DATA})
install(FILES ${PROJECT_SOURCE_DIR}/cmake/sandkeep-ruzo.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 32 64 128 256)
  install(FILES ${PROJECT_BINARY_DIR}/tools/assetgen/out/desktop/${size}/sandkeep-ruzo.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

set(CPACK_PACKAGE_NAME sandkeep-ruzo)
set(CPACK_PACKAGE_VENDOR "Sandkeep Ruzo")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Puzzle platformer: dig, climb and outwit the mummies")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Sandkeep Ruzo is a single-player puzzle platformer with a built-in level editor. Ruzo "
       "digs, climbs ladders, jumps, pushes stones and throws knives and boomerangs, collects "
       "every piece of gold and leaves by the exit door while four kinds of mummy hunt him.")
set(CPACK_PACKAGE_CONTACT "Sandkeep Ruzo developers <sandkeep-ruzo@localhost>")
set(CPACK_PACKAGE_INSTALL_DIRECTORY sandkeep-ruzo)
set(CPACK_GENERATOR "TGZ;DEB")
set(CPACK_PACKAGE_FILE_NAME "sandkeep-ruzo-${PROJECT_VERSION}-${CMAKE_SYSTEM_PROCESSOR}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The libraries the programs link, found by dpkg-shlibdeps when it is there (dpkg-dev).
find_program(SK_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(SK_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "libsdl2-2.0-0, libsdl2-image-2.0-0, libsdl2-mixer-2.0-0, libsdl2-ttf-2.0-0, libvorbisfile3")
endif()
include(CPack)
