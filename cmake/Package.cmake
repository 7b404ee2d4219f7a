# `cpack -G DEB` in the build folder: the Debian packages from the install rules (configured with
# KORV_DEBIAN_LAYOUT for Debian's games layout and hardened build flags).
# Its dependencies are runtime packages only: the shared libraries the programs link (found by
# dpkg-shlibdeps on the two programs, see PackageDepends.cmake) and the data the game loads at run
# time from other packages.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvanth)
set(CPACK_PACKAGE_VENDOR "Project Korvanth")
set(CPACK_PACKAGE_CONTACT "Project Korvanth <korvanth@example.org>")
# Two packages, after the install components: korvanth (the two programs, their man pages and
# desktop files) and korvanth-data (the data, the same on every architecture, so Architecture: all).
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL programs data)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME korvanth)
set(CPACK_DEBIAN_DATA_PACKAGE_NAME korvanth-data)
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE all)
# Each description's lines stay under 80 columns, as Debian's tools show them.
string(CONCAT CPACK_DEBIAN_PROGRAMS_DESCRIPTION
  "third-person 3D puzzle platformer and its level editor\n"
  "Run, jump and strafe over a grid of tiles, throw birds that set off the\n"
  "tiles they reach, and open the exit portal by defeating every demon and\n"
  "gathering the corn. Campaign levels unlock one after another and earn\n"
  "medals; the level editor (korvanth-editor) makes new ones.")
string(CONCAT CPACK_DEBIAN_DATA_DESCRIPTION
  "third-person 3D puzzle platformer and its level editor - data\n"
  "The levels, meshes, textures, sounds, music and fonts of the Korvanth game\n"
  "and the level editor's own files.\n"
  ".\n"
  "This package holds the architecture-independent data; the programs are in\n"
  "the korvanth package.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_KORV_PROGRAMS ${KORV_BIN_DIR}/korvanth ${KORV_BIN_DIR}/korvanth-editor)
# Loaded at run time, so no library link names them: CEGUI's scheme, imagesets and looks.
set(CPACK_KORV_RUNTIME_DATA "libcegui-mk2-data")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/PackageDepends.cmake)
# The game's error box is xmessage.
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_RECOMMENDS "x11-utils")
# cpack packages what the build made (`cmake --build build && cpack`): its preinstall step does not
# walk every target of the tree again, test suites included.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)
include(CPack)
