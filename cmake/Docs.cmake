# The API reference: `cmake --build BUILD --target docs` makes Doxygen HTML of the public headers
# in BUILD/docs/html. An undocumented public member of the library's classes fails the target;
# warnings elsewhere (the stand-in's headers) are shown and tolerated.
find_package(Doxygen QUIET)
if(NOT DOXYGEN_FOUND)
  install(CODE [[message(STATUS "The API reference is not installed: this build found no Doxygen "
    "(Debian: doxygen); install it and configure the build again")]] COMPONENT doc)
  return()
endif()
set(KEP_DOCS_OUTPUT ${PROJECT_BINARY_DIR}/docs)
set(_inputs ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/NavigatorUIInfra/interfaces
  ${PROJECT_SOURCE_DIR}/apps/kepnav/include/KepnavPlugin.h
  ${PROJECT_SOURCE_DIR}/tests/support/KEPSessionTest.h)
set(_include_paths ${PROJECT_SOURCE_DIR}/NavigatorUIInfra/interfaces
  ${PROJECT_SOURCE_DIR}/apps/kepnav/include ${PROJECT_SOURCE_DIR}/tests/support)
foreach(_m IN LISTS KEP_HOST_MODULES)
  list(APPEND _inputs ${PROJECT_SOURCE_DIR}/HostFramework/${_m}.m/interfaces)
  list(APPEND _include_paths ${PROJECT_SOURCE_DIR}/HostFramework/${_m}.m/interfaces)
endforeach()
list(JOIN _inputs " " KEP_DOCS_INPUT)
list(JOIN _include_paths " " KEP_DOCS_INCLUDE_PATHS)
configure_file(docs/Doxyfile.in ${KEP_DOCS_OUTPUT}/Doxyfile @ONLY)
# One command for both the docs target and the install, which makes the reference when the target
# has not been built.
set(_run_doxygen ${CMAKE_COMMAND} -DDOXYGEN=${DOXYGEN_EXECUTABLE}
  -DDOXYFILE=${KEP_DOCS_OUTPUT}/Doxyfile -DLOG=${KEP_DOCS_OUTPUT}/warnings.log
  -DSTRICT=${PROJECT_SOURCE_DIR}/NavigatorUIInfra/interfaces/
  -P ${PROJECT_SOURCE_DIR}/cmake/RunDoxygen.cmake)
add_custom_target(docs COMMAND ${_run_doxygen}
  COMMENT "API reference: ${KEP_DOCS_OUTPUT}/html/index.html" VERBATIM)
# Always installed with the other docs: the install makes it when the docs target has not been
# built (a couple of seconds), so that an SDK installed after a plain build has it too.
install(CODE "
  if(NOT EXISTS \"${KEP_DOCS_OUTPUT}/html/index.html\")
    message(STATUS \"Making the API reference: ${KEP_DOCS_OUTPUT}/html\")
    set(_run_doxygen [==[${_run_doxygen}]==])
    execute_process(COMMAND \${_run_doxygen} OUTPUT_QUIET RESULT_VARIABLE _status)
    if(NOT _status EQUAL 0)
      message(FATAL_ERROR \"the API reference could not be made: build the docs target to see why\")
    endif()
  endif()" COMPONENT doc)
install(DIRECTORY ${KEP_DOCS_OUTPUT}/html DESTINATION ${CMAKE_INSTALL_DOCDIR}/api COMPONENT doc)
