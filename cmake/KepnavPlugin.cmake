# kep_add_command_plugin(NAME SOURCES source...)
#
# Builds NAME as a plugin of client commands that kepnav loads with --plugin: a MODULE library
# linked against KEP::kepnav_plugin, with only the plugin's entry points exported, in the file
# NAME.so (NAME.dll on Windows), without the "lib" prefix of libraries. Used in this
# tree and installed with the package (find_package(KEPTQVGenericCmd) includes it).
function(kep_add_command_plugin name)
  cmake_parse_arguments(PARSE_ARGV 1 _arg "" "" "SOURCES")
  if(_arg_UNPARSED_ARGUMENTS OR NOT _arg_SOURCES)
    message(FATAL_ERROR "kep_add_command_plugin(${name} ...): expected "
      "kep_add_command_plugin(${name} SOURCES file.cpp...), got: ${ARGN}")
  endif()
  if(NOT TARGET KEP::kepnav_plugin)
    message(FATAL_ERROR "kep_add_command_plugin(${name}): there is no target KEP::kepnav_plugin. "
      "Call find_package(KEPTQVGenericCmd CONFIG REQUIRED), or add_subdirectory() of its source "
      "tree, before building a plugin.")
  endif()
  add_library(${name} MODULE ${_arg_SOURCES})
  target_link_libraries(${name} PRIVATE KEP::kepnav_plugin)
  set_target_properties(${name} PROPERTIES PREFIX "" CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
endfunction()
