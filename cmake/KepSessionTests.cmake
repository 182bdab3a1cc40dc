# kep_add_session_tests(TARGET plugin SCRIPTS script... [DATA file] [LABELS label...]
#                       [JUNIT_DIR folder] [KEPNAV program])
#
# Registers each session script as a ctest test that plays it with kepnav and the plugin:
#   kepnav --plugin <plugin> [--data <file>] run <script>
# A test passes when every expectation of its script holds (kepnav exits 0); a failed expectation
# (1) and an error in the script, the data or the plugin (2) fail it, with kepnav's transcript
# as the test's output. Each test
#   - is named <plugin>.session.<the script's name without .kepsession>,
#   - runs in the script's folder (a script's `load FILE` is read relative to the script anyway),
#   - carries the labels "session" and <plugin>, with LABELS beside (ctest -L session),
#   - depends on the plugin's build only through ctest's order (build first, then ctest).
# DATA: the product structures and documents of the scripts that load none (default: kepnav's
# sample bike). JUNIT_DIR: each test also writes kepnav's JUnit report (one test case per script,
# a failure with its file, line, expected and actual) as <folder>/<test>.xml, for CI systems to
# show (relative to the build folder). KEPNAV: the program (default: KEP::kepnav of the package, or kepnav in its tree).
# On Windows the plugin's DLLs are copied beside it (kep_copy_runtime_dlls); when cross-building,
# the tests run under the toolchain's emulator (Wine for the package's MinGW-w64 toolchain).
function(kep_add_session_tests)
  cmake_parse_arguments(PARSE_ARGV 0 _arg "" "TARGET;DATA;JUNIT_DIR;KEPNAV" "SCRIPTS;LABELS")
  set(_usage "expected kep_add_session_tests(TARGET plugin SCRIPTS file.kepsession... "
    "[DATA data.json] [LABELS label...] [JUNIT_DIR folder] [KEPNAV program])")
  if(_arg_UNPARSED_ARGUMENTS OR NOT _arg_TARGET OR NOT _arg_SCRIPTS)
    message(FATAL_ERROR "kep_add_session_tests: " ${_usage} ", got: ${ARGN}")
  endif()
  if(NOT TARGET ${_arg_TARGET})
    message(FATAL_ERROR "kep_add_session_tests: there is no target ${_arg_TARGET} (make the "
      "plugin with kep_add_command_plugin first)")
  endif()
  set(_kepnav ${_arg_KEPNAV})
  if(NOT _kepnav)
    if(TARGET KEP::kepnav)
      set(_kepnav KEP::kepnav)
    elseif(TARGET kepnav)
      set(_kepnav kepnav)
    else()
      message(FATAL_ERROR "kep_add_session_tests: no kepnav to play the scripts with (the package "
        "was built without it: -DKEP_BUILD_APPS=ON); name one with KEPNAV")
    endif()
  endif()
  # A target that is a program gets the emulator from CMake itself; a program named by its path
  # gets it here.
  set(_emulator)
  if(CMAKE_CROSSCOMPILING AND CMAKE_CROSSCOMPILING_EMULATOR AND NOT TARGET ${_kepnav})
    set(_emulator ${CMAKE_CROSSCOMPILING_EMULATOR})
  endif()
  set(_data)
  if(_arg_DATA)
    get_filename_component(_file "${_arg_DATA}" ABSOLUTE)
    if(NOT EXISTS "${_file}")
      message(FATAL_ERROR "kep_add_session_tests(TARGET ${_arg_TARGET}): DATA ${_arg_DATA}: no "
        "such file")
    endif()
    set(_data --data "${_file}")
  endif()
  # Once per plugin, however many calls name it.
  get_target_property(_copied ${_arg_TARGET} KEP_RUNTIME_DLLS_COPIED)
  if(NOT _copied)
    kep_copy_runtime_dlls(${_arg_TARGET})
    set_target_properties(${_arg_TARGET} PROPERTIES KEP_RUNTIME_DLLS_COPIED TRUE)
  endif()
  set(_labels)
  foreach(_label IN LISTS _arg_LABELS)
    string(APPEND _labels ";${_label}")
  endforeach()
  foreach(_script IN LISTS _arg_SCRIPTS)
    get_filename_component(_file "${_script}" ABSOLUTE)
    if(NOT EXISTS "${_file}")
      message(FATAL_ERROR "kep_add_session_tests(TARGET ${_arg_TARGET}): SCRIPTS ${_script}: no "
        "such file")
    endif()
    get_filename_component(_folder "${_file}" DIRECTORY)
    get_filename_component(_name "${_file}" NAME)
    string(REGEX REPLACE "\\.kepsession$" "" _name "${_name}")
    set(_test ${_arg_TARGET}.session.${_name})
    set(_junit)
    if(_arg_JUNIT_DIR)
      get_filename_component(_dir "${_arg_JUNIT_DIR}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
      file(MAKE_DIRECTORY "${_dir}")
      set(_junit --junit "${_dir}/${_test}.xml")
    endif()
    add_test(NAME ${_test} COMMAND ${_emulator} ${_kepnav} --plugin $<TARGET_FILE:${_arg_TARGET}> ${_data}
      run ${_junit} "${_file}" WORKING_DIRECTORY "${_folder}")
    set_tests_properties(${_test} PROPERTIES LABELS "session;${_arg_TARGET}${_labels}")
  endforeach()
endfunction()
