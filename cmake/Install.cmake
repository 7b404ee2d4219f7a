# The installed layout, under any prefix P (staged with DESTDIR or moved as a whole tree):
#   P/bin/korvanth, P/bin/korvanth-editor
#   P/share/korvanth/data/          the game's data, as build/data holds it (test fixtures left out)
#   P/share/korvanth/UserCreated/   the install's own custom-level folder
#   P/share/korvanth/plugins.cfg, resources.cfg
#   P/share/korvanth/editor/        the editor's attrs.xml, bitmap font and images
#   desktop entries, hicolor icons, the level files' MIME type and the man pages under P/share.
set(KORV_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/korvanth)

# Each program finds its installed data from the folder of its own executable, so a staged or
# moved tree runs too: only the path from the program folder to the data is compiled in.
file(RELATIVE_PATH KORV_INSTALL_ROOT_FROM_BIN
  ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/korvanth)
target_compile_definitions(korvanth_core PUBLIC
  KORV_INSTALL_ROOT_FROM_BIN="${KORV_INSTALL_ROOT_FROM_BIN}")
target_compile_definitions(editor_ui PRIVATE
  KORV_INSTALL_EDITOR_DATA_FROM_BIN="${KORV_INSTALL_ROOT_FROM_BIN}/editor")

install(TARGETS Korvanth editor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The game's data and Ogre's start-up files. The installed resources.cfg names the data relative
# to its own folder (data/fonts), where the build tree's names it from bin/ (../data/fonts).
install(DIRECTORY ${KORV_DATA_DIR}/ DESTINATION ${KORV_SHARE_DIR}/data PATTERN fixtures EXCLUDE)
install(DIRECTORY DESTINATION ${KORV_SHARE_DIR}/UserCreated)
file(READ ${CMAKE_SOURCE_DIR}/game/cfg/resources.cfg resources)
string(REPLACE "relative to the game's working folder (build/bin)" "relative to this file's folder"
  resources "${resources}")
string(REPLACE "=../data/" "=data/" resources "${resources}")
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/installed/resources.cfg CONTENT "${resources}")
install(FILES ${KORV_BIN_DIR}/plugins.cfg ${CMAKE_BINARY_DIR}/installed/resources.cfg
  DESTINATION ${KORV_SHARE_DIR})

# The editor's data: the authored files and what the editor's media generator made in bin/.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/editor/data/ DESTINATION ${KORV_SHARE_DIR}/editor)
install(FILES ${KORV_BIN_DIR}/font3.txt DESTINATION ${KORV_SHARE_DIR}/editor)
install(DIRECTORY ${KORV_BIN_DIR}/images DESTINATION ${KORV_SHARE_DIR}/editor)

# Desktop integration: one entry per program, the level files' own MIME type, icons drawn at build
# time by tools/icongen.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/korvanth.desktop ${CMAKE_SOURCE_DIR}/packaging/korvanth-editor.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/korvanth.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(DIRECTORY ${KORV_ICON_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# Man pages, compressed as Debian keeps them: the game in section 6, the editor in section 1.
set(man_pages)
foreach(page korvanth.6 korvanth-editor.1)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/${page}.in ${CMAKE_BINARY_DIR}/man/${page} @ONLY)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/${page}.gz
    COMMAND gzip -9nf -k ${page}
    DEPENDS ${CMAKE_BINARY_DIR}/man/${page}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/man
    COMMENT "Compressing the man page ${page}")
  list(APPEND man_pages ${CMAKE_BINARY_DIR}/man/${page}.gz)
  string(REGEX REPLACE ".*\\." "" section ${page})
  install(FILES ${CMAKE_BINARY_DIR}/man/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
add_custom_target(man_pages ALL DEPENDS ${man_pages})
