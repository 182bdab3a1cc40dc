# kep_copy_runtime_dlls(TARGET)
#
# On Windows, copies the DLLs that TARGET (a program, a plugin or another DLL) links against beside
# it after each build: Windows has no run path, and a program finds its DLLs in its own folder.
# Elsewhere it does nothing, so that one CMakeLists.txt serves both.
#
# Call it before gtest_discover_tests(TARGET): the discovery runs the test program as a command
# after the build, and such commands run in the order they were added; a program started before
# its DLLs are there fails at once with no output (under Wine, "Result: 53" with WINEDEBUG=-all).
# The function stops with that advice when the discovery was added first.
function(kep_copy_runtime_dlls target)
  if(ARGN)
    message(FATAL_ERROR "kep_copy_runtime_dlls(${target}): expected one target, got also: ${ARGN}")
  endif()
  if(NOT TARGET ${target})
    message(FATAL_ERROR "kep_copy_runtime_dlls(${target}): there is no target ${target}")
  endif()
  get_property(_discovered DIRECTORY PROPERTY TEST_INCLUDE_FILES)
  foreach(_file IN LISTS _discovered)
    if(_file MATCHES "/${target}\\[[0-9]+\\]_include\\.cmake$")
      message(FATAL_ERROR "kep_copy_runtime_dlls(${target}) comes after gtest_discover_tests("
        "${target}): call it before, so that the DLLs are beside the program when the discovery "
        "runs it (commands after a build run in the order they were added)")
    endif()
  endforeach()
  if(NOT WIN32)
    return()
  endif()
  # Nothing to copy gives `cmake -E true`, since a copy of no file is an error.
  set(_dlls $<TARGET_RUNTIME_DLLS:${target}>)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E $<IF:$<BOOL:${_dlls}>,copy_if_different,true> ${_dlls}
      $<TARGET_FILE_DIR:${target}>
    COMMAND_EXPAND_LISTS VERBATIM)
endfunction()
