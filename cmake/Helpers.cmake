# korv_own_units(TARGET)
# Sources that include X11's or GLX's headers are compiled on their own, out of the target's unity
# groups: those headers define None, Bool, Status and the like as macros, which would break every
# file after them in a group.
function(korv_own_units target)
  get_target_property(srcs ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  foreach(src ${srcs})
    if(NOT IS_ABSOLUTE ${src})
      set(src ${dir}/${src})
    endif()
    file(STRINGS ${src} x_includes REGEX "#include [<\"](X11/|GL/glx|FL/x\\.H|.*GlxSurface\\.h)")
    if(x_includes)
      set_source_files_properties(${src} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

# korv_library(NAME DIR [RECURSE] [EXCLUDE regex] LIBS ...)
# A static library of every .cpp under DIR, so new files need no CMake edit. Includes are written
# from the repository root ("game/core/ConfigReader.h").
function(korv_library name dir)
  cmake_parse_arguments(K "RECURSE" "EXCLUDE" "LIBS" ${ARGN})
  if(K_RECURSE)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  endif()
  if(K_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${K_EXCLUDE}")
  endif()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    korv_own_units(${name})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${K_LIBS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${K_LIBS})
  endif()
endfunction()

# korv_gtest(NAME SOURCES... LIBS ... [LABELS ...] [OWN_DISPLAY])
# One GoogleTest executable registered with CTest, run from build/bin so relative data paths
# resolve as they do for the programs. Labels: "sanitize" (also run under ASan and UBSan, below) and
# "headless" (needs no X display, window manager, sound device or packaging tool, writes nothing
# outside the build tree and the temporary folder: the Debian package build runs these).
# OWN_DISPLAY: the suite runs on an X server of its own (KORV_OWN_DISPLAY), for suites that drive
# the pointer, grab it or read the screen: on the display the other suites share, another suite's
# window could cover theirs or hold the grab, and they would have to run alone.
set(KORV_OWN_DISPLAY ${PROJECT_SOURCE_DIR}/tests/support/own-display.sh)
function(korv_gtest name)
  cmake_parse_arguments(K "OWN_DISPLAY" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${K_SOURCES})
  korv_own_units(${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    KORV_SOURCE_DIR="${PROJECT_SOURCE_DIR}" KORV_BINARY_DIR="${CMAKE_BINARY_DIR}")
  target_link_libraries(${name} PRIVATE ${K_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  if(K_OWN_DISPLAY)
    add_test(NAME ${name} COMMAND ${KORV_OWN_DISPLAY} $<TARGET_FILE:${name}> WORKING_DIRECTORY ${KORV_BIN_DIR})
  else()
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${KORV_BIN_DIR})
  endif()
  if(K_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${K_LABELS}")
    # Suites labelled "sanitize" also run in the AddressSanitizer/UBSan build.
    if("sanitize" IN_LIST K_LABELS)
      add_dependencies(sanitize_tests ${name})
    endif()
  endif()
endfunction()

# korv_test_library(NAME SOURCES... LIBS ...)
# Support code that several suites share (fixtures, drivers of the real application), compiled once
# into a static library rather than into each suite.
function(korv_test_library name)
  cmake_parse_arguments(K "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${K_SOURCES})
  korv_own_units(${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    KORV_SOURCE_DIR="${PROJECT_SOURCE_DIR}" KORV_BINARY_DIR="${CMAKE_BINARY_DIR}")
  target_link_libraries(${name} PUBLIC ${K_LIBS})
endfunction()

# korv_fuzzer(NAME SOURCES... LIBS ...)
# A libFuzzer target for one reader of outside files: SOURCES define LLVMFuzzerTestOneInput and
# tests/fuzz/corpus/NAME holds its seeds. With KORV_FUZZ it links libFuzzer and its CTest entry
# fuzzes for KORV_FUZZ_SECONDS; in every other build it links a small driver that replays the seed
# corpus once, so the seeds stay a regression test of the ordinary suite.
set(KORV_FUZZ_SECONDS 15 CACHE STRING "How long each fuzz target runs under ctest")
function(korv_fuzzer name)
  cmake_parse_arguments(K "" "" "SOURCES;LIBS" ${ARGN})
  set(corpus ${PROJECT_SOURCE_DIR}/tests/fuzz/corpus/${name})
  if(NOT EXISTS ${corpus})
    message(FATAL_ERROR "fuzz target ${name} has no seed corpus at ${corpus}")
  endif()
  if(KORV_FUZZ)
    add_executable(${name} ${K_SOURCES})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    add_executable(${name} ${K_SOURCES} ${PROJECT_SOURCE_DIR}/tests/fuzz/ReplayMain.cpp)
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${K_LIBS})
  add_dependencies(fuzzers ${name})
  if(KORV_FUZZ)
    # New inputs go to a scratch folder in the build tree; the seeds in the repository stay as they are.
    set(work ${CMAKE_BINARY_DIR}/fuzz/work/${name})
    file(MAKE_DIRECTORY ${work})
    add_test(NAME fuzz_${name}
      COMMAND ${name} -max_total_time=${KORV_FUZZ_SECONDS} -timeout=10 -rss_limit_mb=2048
              -print_final_stats=1 -artifact_prefix=${CMAKE_BINARY_DIR}/fuzz/${name}- ${work} ${corpus}
      WORKING_DIRECTORY ${KORV_BIN_DIR})
    set_tests_properties(fuzz_${name} PROPERTIES LABELS fuzz TIMEOUT 600)
  else()
    add_test(NAME fuzz_${name}_seeds COMMAND ${name} ${corpus} WORKING_DIRECTORY ${KORV_BIN_DIR})
    set_tests_properties(fuzz_${name}_seeds PROPERTIES LABELS headless)
  endif()
endfunction()
