# Cross build for Windows x86-64 with Debian's MinGW-w64 compilers (package g++-mingw-w64-x86-64).
# The -posix compilers are required: the -win32 thread model has no std::mutex.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_kep_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_kep_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_kep_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${_kep_mingw}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${_kep_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The compiler's runtime (libgcc, libstdc++, winpthread) is linked statically into every DLL and
# .exe, so that a module needs nothing beyond the system DLLs and our own.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")
