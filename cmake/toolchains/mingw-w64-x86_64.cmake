# Cross build for Windows x86-64 with Debian's MinGW-w64 compilers (package g++-mingw-w64-x86-64).
# The -posix compilers are required: the -win32 thread model has no std::mutex.
#
# Installed with the Windows package, for client projects, which name it and the package's prefix:
#   cmake -S . -B build -G Ninja -DCMAKE_PREFIX_PATH=PREFIX \
#     --toolchain PREFIX/share/KEPTQVGenericCmd/toolchains/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_kep_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_kep_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_kep_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${_kep_mingw}-windres)

# Packages, libraries and headers are the target's: under the toolchain's own root, and under each
# prefix the consumer names (CMAKE_PREFIX_PATH, given with -D or in the environment), each of which
# is made a root of its own. Nothing of the build host is found, so a Linux package (a Linux
# install of this one, the host's GoogleTest) is never taken for a Windows one.
set(CMAKE_FIND_ROOT_PATH /usr/${_kep_mingw})
set(_kep_prefixes ${CMAKE_PREFIX_PATH})
if(DEFINED ENV{CMAKE_PREFIX_PATH})
  string(REPLACE ":" ";" _kep_environment_prefixes "$ENV{CMAKE_PREFIX_PATH}")
  list(APPEND _kep_prefixes ${_kep_environment_prefixes})
endif()
foreach(_kep_prefix IN LISTS _kep_prefixes)
  get_filename_component(_kep_prefix "${_kep_prefix}" ABSOLUTE)
  list(APPEND CMAKE_FIND_ROOT_PATH "${_kep_prefix}")
endforeach()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The compiler's runtime (libgcc, libstdc++, winpthread) is linked statically into every DLL and
# .exe, so that a module needs nothing beyond the system DLLs and our own.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

# Test programs run under Debian's 64-bit Wine loader (package wine64; not on PATH), unless an
# emulator is given. Its prefix is the environment's WINEPREFIX (else ~/.wine).
if(NOT CMAKE_CROSSCOMPILING_EMULATOR AND EXISTS /usr/lib/wine/wine64)
  set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)
endif()
