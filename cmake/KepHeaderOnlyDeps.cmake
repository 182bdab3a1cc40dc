# The header-only libraries of the build: nlohmann_json (the stand-in's JSON model reader, kepnav)
# and CLI11 (kepnav's command line). Found here, at the top, so that every folder sees them.
if(CMAKE_CROSSCOMPILING)
  # The cross toolchain has no packages of these two, but both are header-only: the build host's
  # headers serve, each through a folder of its own, since the host's include folder also holds
  # its C library's headers, which must not shadow the target's.
  function(kep_host_headers target header folder)
    find_path(KEP_${folder}_HEADERS ${header} PATHS /usr/include /usr/local/include
      NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    if(NOT KEP_${folder}_HEADERS)
      message(FATAL_ERROR "the build needs the headers of ${target} on the build host "
        "(Debian: libcli11-dev nlohmann-json3-dev)")
    endif()
    set(_dir ${CMAKE_BINARY_DIR}/host-headers)
    file(MAKE_DIRECTORY ${_dir})
    file(CREATE_LINK ${KEP_${folder}_HEADERS}/${folder} ${_dir}/${folder} SYMBOLIC)
    add_library(${target} INTERFACE IMPORTED)
    set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${_dir})
  endfunction()
  kep_host_headers(nlohmann_json::nlohmann_json nlohmann/json.hpp nlohmann)
  if(KEP_BUILD_APPS)
    kep_host_headers(CLI11::CLI11 CLI/CLI.hpp CLI)
  endif()
else()
  find_package(nlohmann_json CONFIG REQUIRED)
  if(KEP_BUILD_APPS)
    find_package(CLI11 CONFIG REQUIRED)
  endif()
endif()
