# Every system library the two programs and the tests use, as imported targets named dep::*.
find_package(PkgConfig REQUIRED)

pkg_check_modules(OGRE REQUIRED IMPORTED_TARGET OGRE OGRE-Overlay)
find_library(OGRE_BITES_LIB OgreBites REQUIRED)
add_library(dep::ogre INTERFACE IMPORTED)
target_link_libraries(dep::ogre INTERFACE PkgConfig::OGRE ${OGRE_BITES_LIB})
target_include_directories(dep::ogre INTERFACE /usr/include/OGRE/Bites)

pkg_check_modules(CEGUI REQUIRED IMPORTED_TARGET CEGUI-0-OGRE)
add_library(dep::cegui INTERFACE IMPORTED)
target_link_libraries(dep::cegui INTERFACE PkgConfig::CEGUI)

pkg_check_modules(OIS REQUIRED IMPORTED_TARGET OIS)
add_library(dep::ois INTERFACE IMPORTED)
target_link_libraries(dep::ois INTERFACE PkgConfig::OIS)

pkg_check_modules(AUDIO REQUIRED IMPORTED_TARGET openal freealut vorbisfile vorbisenc)
add_library(dep::audio INTERFACE IMPORTED)
target_link_libraries(dep::audio INTERFACE PkgConfig::AUDIO)

find_package(Boost 1.74 REQUIRED COMPONENTS filesystem)
add_library(dep::boostfs INTERFACE IMPORTED)
target_link_libraries(dep::boostfs INTERFACE Boost::filesystem)

find_path(FREEIMAGE_INCLUDE FreeImage.h REQUIRED)
find_library(FREEIMAGE_LIB freeimage REQUIRED)
add_library(dep::freeimage INTERFACE IMPORTED)
target_include_directories(dep::freeimage INTERFACE ${FREEIMAGE_INCLUDE})
target_link_libraries(dep::freeimage INTERFACE ${FREEIMAGE_LIB})

set(OpenGL_GL_PREFERENCE LEGACY)
find_package(OpenGL REQUIRED COMPONENTS OpenGL GLX)
add_library(dep::gl INTERFACE IMPORTED)
target_link_libraries(dep::gl INTERFACE OpenGL::GL OpenGL::GLU OpenGL::GLX)

find_program(FLTK_CONFIG fltk-config REQUIRED)
execute_process(COMMAND ${FLTK_CONFIG} --use-gl --cxxflags OUTPUT_VARIABLE FLTK_CXXFLAGS OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${FLTK_CONFIG} --use-gl --ldflags OUTPUT_VARIABLE FLTK_LDFLAGS OUTPUT_STRIP_TRAILING_WHITESPACE)
separate_arguments(FLTK_CXXFLAGS UNIX_COMMAND "${FLTK_CXXFLAGS}")
separate_arguments(FLTK_LDFLAGS UNIX_COMMAND "${FLTK_LDFLAGS}")
add_library(dep::fltk INTERFACE IMPORTED)
target_compile_options(dep::fltk INTERFACE ${FLTK_CXXFLAGS})
target_link_libraries(dep::fltk INTERFACE ${FLTK_LDFLAGS} dep::gl)

find_package(Threads REQUIRED)
if(BUILD_TESTING)
  find_package(GTest REQUIRED)
  find_package(benchmark REQUIRED)
endif()
