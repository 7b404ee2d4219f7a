# The installed layout, after GNUInstallDirs, under any prefix P (staged with DESTDIR or moved as a
# whole tree); BINDIR and DATADIR are bin and share by default, games and share/games with
# KORV_DEBIAN_LAYOUT:
#   P/BINDIR/korvanth, P/BINDIR/korvanth-editor
#   P/DATADIR/korvanth/data/          the game's data, as build/data holds it (test fixtures left out)
#   P/DATADIR/korvanth/resources.cfg
#   P/LIBDIR/korvanth/plugins.cfg     Ogre's plug-in list, which names the machine's plug-in folder
#   P/DATADIR/korvanth/editor/        the editor's attrs.xml, bitmap font and images
#   desktop entries, hicolor icons, the level files' MIME type and the AppStream metainfo under
#   P/DATAROOTDIR (where desktops look whatever DATADIR is), the man pages under MANDIR.
# The packages' copyright and changelog are debian/'s, installed by debhelper.
# Two components, which the Debian packages follow: "programs" (everything that is built for the
# machine or names its paths, and the desktop files) and "data" (the game's and the editor's data,
# the same on every architecture). No empty folder is installed: the game lists the install's own
# custom levels (DATADIR/korvanth/UserCreated) only when there are any, and an administrator adds
# levels for every player outside the package manager's tree (below).
set(KORV_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/korvanth)

# Each program finds its installed data from the folder of its own executable, so a staged or
# moved tree runs too: only the path from the program folder to the data is compiled in, into the
# one file of each program that uses it.
file(RELATIVE_PATH KORV_ROOT_FROM_BIN
  ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/korvanth)
file(RELATIVE_PATH KORV_PLUGINS_FROM_ROOT
  ${CMAKE_INSTALL_FULL_DATADIR}/korvanth ${CMAKE_INSTALL_FULL_LIBDIR}/korvanth)
# An administrator's levels for every player: /usr belongs to the package manager, so an install
# there reads them from the same folders under /usr/local; any other prefix is the administrator's
# own, and its install root's UserCreated/ takes them.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(KORV_LOCAL_ROOT /usr/local/${CMAKE_INSTALL_DATADIR}/korvanth)
else()
  set(KORV_LOCAL_ROOT "")
endif()
set_source_files_properties(${CMAKE_SOURCE_DIR}/common/GamePaths.cpp TARGET_DIRECTORY korvanth_common
  PROPERTIES COMPILE_DEFINITIONS "KORV_INSTALL_ROOT_FROM_BIN=\"${KORV_ROOT_FROM_BIN}\";KORV_INSTALL_PLUGINS_FROM_ROOT=\"${KORV_PLUGINS_FROM_ROOT}\";KORV_LOCAL_ROOT=\"${KORV_LOCAL_ROOT}\"")
set_source_files_properties(${CMAKE_SOURCE_DIR}/editor/ui/runEditor.cpp TARGET_DIRECTORY editor_ui
  PROPERTIES COMPILE_DEFINITIONS KORV_INSTALL_EDITOR_DATA_FROM_BIN="${KORV_ROOT_FROM_BIN}/editor")

install(TARGETS Korvanth editor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT programs)

# The game's data and Ogre's start-up files. The installed resources.cfg names the data relative
# to its own folder (data/fonts), where the build tree's names it from bin/ (../data/fonts);
# plugins.cfg names Ogre's plug-in folder of this architecture, so it lies in its library folder.
install(DIRECTORY ${KORV_DATA_DIR}/ DESTINATION ${KORV_SHARE_DIR}/data COMPONENT data
  PATTERN fixtures EXCLUDE PATTERN .keep EXCLUDE)
file(READ ${CMAKE_SOURCE_DIR}/game/cfg/resources.cfg resources)
string(REPLACE "relative to the game's working folder (build/bin)" "relative to this file's folder"
  resources "${resources}")
string(REPLACE "=../data/" "=data/" resources "${resources}")
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/installed/resources.cfg CONTENT "${resources}")
install(FILES ${CMAKE_BINARY_DIR}/installed/resources.cfg DESTINATION ${KORV_SHARE_DIR} COMPONENT data)
install(FILES ${KORV_BIN_DIR}/plugins.cfg DESTINATION ${CMAKE_INSTALL_LIBDIR}/korvanth COMPONENT programs)

# The editor's data: the authored files and what the editor's media generator made in bin/.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/editor/data/ DESTINATION ${KORV_SHARE_DIR}/editor COMPONENT data
  PATTERN .keep EXCLUDE)
install(FILES ${KORV_BIN_DIR}/font3.txt DESTINATION ${KORV_SHARE_DIR}/editor COMPONENT data)
install(DIRECTORY ${KORV_BIN_DIR}/images DESTINATION ${KORV_SHARE_DIR}/editor COMPONENT data)

# Desktop integration: one entry and one AppStream metainfo file per program, the level files' own
# MIME type, icons drawn at build time by tools/icongen.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/korvanth.desktop ${CMAKE_SOURCE_DIR}/packaging/korvanth-editor.desktop
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications COMPONENT programs)
# Each metainfo file is named after its AppStream id, as software centres look it up.
include(${CMAKE_SOURCE_DIR}/packaging/project.cmake)
foreach(program korvanth:${KORV_GAME_ID} korvanth-editor:${KORV_EDITOR_ID})
  string(REPLACE ":" ";" program ${program})
  list(GET program 1 KORV_APPSTREAM_ID)
  list(GET program 0 program)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/${program}.metainfo.xml
    ${CMAKE_BINARY_DIR}/installed/${KORV_APPSTREAM_ID}.metainfo.xml @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/installed/${KORV_APPSTREAM_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo COMPONENT programs)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/korvanth.xml
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/mime/packages COMPONENT programs)
install(DIRECTORY ${KORV_ICON_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons COMPONENT programs)

# Man pages, compressed as Debian keeps them, both in section 6 (games) with the programs in
# Debian's games folder. They name the installed paths as configured.
set(KORV_FULL_BINDIR ${CMAKE_INSTALL_FULL_BINDIR})
set(KORV_FULL_ROOT ${CMAKE_INSTALL_FULL_DATADIR}/korvanth)
set(KORV_FULL_PLUGINS ${CMAKE_INSTALL_FULL_LIBDIR}/korvanth/plugins.cfg)
set(KORV_LOCAL_LEVELS "")
if(KORV_LOCAL_ROOT)
  set(KORV_LOCAL_LEVELS ".TP\n.I ${KORV_LOCAL_ROOT}/UserCreated/\nCustom levels an administrator adds for every user.\n")
endif()
set(compressed)
foreach(page korvanth.6 korvanth-editor.6)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/${page}.in ${CMAKE_BINARY_DIR}/man/${page} @ONLY)
  string(REGEX REPLACE ".*\\." "" section ${page})
  install(FILES ${CMAKE_BINARY_DIR}/man/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section}
    COMPONENT programs)
  list(APPEND compressed ${page})
endforeach()

set(compressed_files)
foreach(file ${compressed})
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/${file}.gz
    COMMAND gzip -9nf -k ${file}
    DEPENDS ${CMAKE_BINARY_DIR}/man/${file}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/man
    COMMENT "Compressing ${file}")
  list(APPEND compressed_files ${CMAKE_BINARY_DIR}/man/${file}.gz)
endforeach()
add_custom_target(man_pages ALL DEPENDS ${compressed_files})
