# The editor's readers of outside files: level files, XML (attrs.xml), raw indexed images and
# their palettes, the bitmap font, sprite definitions, model files and the list of recent levels.
set(editor_fuzz ${CMAKE_CURRENT_LIST_DIR})
korv_fuzzer(editor_level_file SOURCES ${editor_fuzz}/LevelFileFuzz.cpp LIBS editor_framework)
korv_fuzzer(editor_xml SOURCES ${editor_fuzz}/XmlFuzz.cpp LIBS editor_framework)
korv_fuzzer(editor_raw_image SOURCES ${editor_fuzz}/RawImageFuzz.cpp LIBS editor_framework)
korv_fuzzer(editor_palette SOURCES ${editor_fuzz}/PaletteFuzz.cpp LIBS editor_framework)
korv_fuzzer(editor_font SOURCES ${editor_fuzz}/FontFuzz.cpp LIBS editor_framework)
korv_fuzzer(editor_sprite_definition SOURCES ${editor_fuzz}/SpriteDefinitionFuzz.cpp LIBS editor_framework)
korv_fuzzer(editor_model SOURCES ${editor_fuzz}/ModelReaderFuzz.cpp LIBS editor_framework)
korv_fuzzer(editor_recent_levels SOURCES ${editor_fuzz}/RecentLevelsFuzz.cpp LIBS editor_ui)
