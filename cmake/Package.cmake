# `cpack -G DEB` in the build folder: one Debian package of both programs from the install rules.
# Its dependencies are runtime packages only: the shared libraries the programs link (found by
# dpkg-shlibdeps on the two programs, see PackageDepends.cmake) and the data the game loads at run
# time from other packages.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvanth)
set(CPACK_PACKAGE_VENDOR "Project Korvanth")
set(CPACK_PACKAGE_CONTACT "Project Korvanth <korvanth@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "third-person 3D puzzle platformer and its level editor")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Run, jump and strafe over a grid of tiles, throw birds that set off the tiles they reach, and\n"
  "open the exit portal by defeating every demon and gathering the corn. Campaign levels unlock\n"
  "one after another and earn medals; the level editor (korvanth-editor) makes new ones.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_KORV_PROGRAMS ${KORV_BIN_DIR}/korvanth ${KORV_BIN_DIR}/korvanth-editor)
# Loaded at run time, so no library link names them: CEGUI's scheme, imagesets and looks.
set(CPACK_KORV_RUNTIME_DATA "libcegui-mk2-data")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/PackageDepends.cmake)
# The game's error box is xmessage.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "x11-utils")
# cpack packages what the build made (`cmake --build build && cpack`): its preinstall step does not
# walk every target of the tree again, test suites included.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)
include(CPack)
