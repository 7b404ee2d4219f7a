# Read by cpack while it makes the package (CPACK_PROJECT_CONFIG_FILE): the library dependencies of
# the two programs, from dpkg-shlibdeps. CPackDeb's own search would first run `file` on each of the
# hundreds of installed data files to find the executables, which costs minutes on a busy machine.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(work "${CPACK_PACKAGE_DIRECTORY}/_shlibdeps")
  file(MAKE_DIRECTORY "${work}/debian")
  file(WRITE "${work}/debian/control" "")  # dpkg-shlibdeps wants to find a source package here
  execute_process(COMMAND dpkg-shlibdeps -O ${CPACK_KORV_PROGRAMS}
    WORKING_DIRECTORY "${work}" RESULT_VARIABLE status OUTPUT_VARIABLE found ERROR_VARIABLE error)
  if(NOT status EQUAL 0 OR NOT found MATCHES "shlibs:Depends=")
    message(FATAL_ERROR "dpkg-shlibdeps could not find the programs' dependencies: ${error}")
  endif()
  string(REGEX REPLACE ".*shlibs:Depends=([^\n]*).*" "\\1" libraries "${found}")
  set(CPACK_DEBIAN_PROGRAMS_PACKAGE_DEPENDS
    "korvanth-data (= ${CPACK_PACKAGE_VERSION}), ${CPACK_KORV_RUNTIME_DATA}, ${libraries}")
  file(REMOVE_RECURSE "${work}")
endif()
