# The package's CMake helpers refuse a client project's mistakes at configure time, each with what
# to do: a DLL copy added after the test discovery (which would run the program without its DLLs
# on Windows), a session script or data file that does not exist, a call without scripts.
#   cmake -DHELPERS=<the cmake folder of the tree> -DWORK=<a scratch folder> -P CheckProjectHelpers.cmake
set(_cases
  "copy after discovery|add_executable(t t.cpp)\ninclude(GoogleTest)\ngtest_discover_tests(t)\nkep_copy_runtime_dlls(t)|comes after gtest_discover_tests\\(t\\): call it before"
  "no such script|add_library(p MODULE t.cpp)\nkep_add_session_tests(TARGET p SCRIPTS missing.kepsession KEPNAV kepnav)|SCRIPTS missing.kepsession: no\nsuch file"
  "no such data|add_library(p MODULE t.cpp)\nkep_add_session_tests(TARGET p SCRIPTS t.cpp DATA none.json KEPNAV kepnav)|DATA none.json: no such\nfile"
  "no scripts|add_library(p MODULE t.cpp)\nkep_add_session_tests(TARGET p)|expected\nkep_add_session_tests\\(TARGET plugin SCRIPTS"
  "the right order|add_executable(t t.cpp)\ninclude(GoogleTest)\nkep_copy_runtime_dlls(t)\ngtest_discover_tests(t)|-")
set(_failures)
foreach(_case IN LISTS _cases)
  string(REPLACE "|" ";" _parts "${_case}")
  list(GET _parts 0 _name)
  list(GET _parts 1 _body)
  list(GET _parts 2 _expected)
  string(REPLACE "\\n" "\n" _body "${_body}")
  string(REPLACE "\\n" "\n" _expected "${_expected}")
  string(REPLACE " " "_" _dir "${_name}")
  set(_src ${WORK}/${_dir})
  file(REMOVE_RECURSE ${_src})
  file(WRITE ${_src}/t.cpp "int main() { return 0; }\n")
  file(WRITE ${_src}/CMakeLists.txt "cmake_minimum_required(VERSION 3.25)\nproject(T LANGUAGES CXX)\n"
    "include(${HELPERS}/KepCopyRuntimeDlls.cmake)\ninclude(${HELPERS}/KepSessionTests.cmake)\n"
    "enable_testing()\n${_body}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${_src} -B ${_src}/build -G Ninja
    RESULT_VARIABLE _status OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
  # CMake wraps its messages: the expected words are matched with any white space between them.
  string(REGEX REPLACE "[ \n]+" " " _flat "${_out}")
  string(REGEX REPLACE "[ \n]+" " " _expected "${_expected}")
  if(_expected STREQUAL "-")
    if(NOT _status EQUAL 0)
      list(APPEND _failures "${_name}: expected the configure to pass, got:\n${_out}")
    endif()
  elseif(_status EQUAL 0 OR NOT _flat MATCHES "${_expected}")
    list(APPEND _failures "${_name}: expected a failed configure saying \"${_expected}\", got ${_status}:\n${_out}")
  endif()
endforeach()
if(_failures)
  list(JOIN _failures "\n" _failures)
  message(FATAL_ERROR "${_failures}")
endif()
