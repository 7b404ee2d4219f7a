# The level-picture generator reads every campaign level file at build time.
find_package(ZLIB REQUIRED)
korv_fuzzer(level_picture
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/LevelPictureFuzz.cpp
          ${PROJECT_SOURCE_DIR}/tools/levelpictures/LevelPicture.cpp
          ${PROJECT_SOURCE_DIR}/tools/meshgen/Png.cpp
  LIBS korvanth_common ZLIB::ZLIB)
