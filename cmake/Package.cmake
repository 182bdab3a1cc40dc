# The install is the SDK of client projects: both libraries (with SONAME versions), one include
# folder, kepnav and its default plugin, the plugin and test support targets, a CMake package with
# its version file, a pkg-config file and the docs. CPack makes a Debian package of the same files.
set(_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/KEPTQVGenericCmd)

install(EXPORT KEPTQVGenericCmdTargets NAMESPACE KEP:: DESTINATION ${_cmake_dir})
configure_package_config_file(cmake/KEPTQVGenericCmdConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/KEPTQVGenericCmdConfig.cmake INSTALL_DESTINATION ${_cmake_dir})
# Within a major version the interfaces stay compatible (the libraries' SONAME is the major).
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/KEPTQVGenericCmdConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/KEPTQVGenericCmdConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/KEPTQVGenericCmdConfigVersion.cmake cmake/KepnavPlugin.cmake
  DESTINATION ${_cmake_dir})

# The pkg-config file finds its prefix from where it lies, so that an unpacked package works.
set(_pc_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH _pc_prefix_from_pc /${_pc_dir} /)
string(REGEX REPLACE "/$" "" _pc_prefix_from_pc "${_pc_prefix_from_pc}")
configure_file(cmake/KEPTQVGenericCmd.pc.in ${CMAKE_CURRENT_BINARY_DIR}/KEPTQVGenericCmd.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/KEPTQVGenericCmd.pc DESTINATION ${_pc_dir})

# The cross toolchain this package was built with, for client projects built the same way.
if(MINGW AND CMAKE_CROSSCOMPILING)
  install(FILES cmake/toolchains/mingw-w64-x86_64.cmake
    DESTINATION ${CMAKE_INSTALL_DATADIR}/KEPTQVGenericCmd/toolchains)
endif()

install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR} FILES_MATCHING
  PATTERN "*.md" PATTERN "*.svg" PATTERN "*.dot")
install(DIRECTORY examples/client-project DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

# cpack -G DEB in the build folder; the package installs under /usr (apt install ./FILE.deb).
set(CPACK_PACKAGE_NAME keptqvgenericcmd-sdk)
set(CPACK_PACKAGE_VENDOR "KEPTQVGenericCmd")
set(CPACK_PACKAGE_CONTACT "KEPTQVGenericCmd developers <kep@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "Generic interactive-command base classes, their host framework and the kepnav host")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
# The run-time dependencies of the libraries and kepnav, read from the binaries.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What a client project builds with: the compiler, CMake and GoogleTest for KEP::SessionTest.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cmake (>= 3.25), g++ (>= 4:12), libgtest-dev, libgmock-dev, pkg-config")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "graphviz")
include(CPack)
