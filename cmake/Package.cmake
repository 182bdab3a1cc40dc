# The install is the SDK of client projects: both libraries (with SONAME versions), one include
# folder, kepnav and its default plugin, the plugin and test support targets, a CMake package with
# its version file, a pkg-config file and the docs. Each file belongs to one component, and each
# component is one Debian package (below): runtime, kepnav, dev, doc.
set(_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/KEPTQVGenericCmd)

install(EXPORT KEPTQVGenericCmdTargets NAMESPACE KEP:: DESTINATION ${_cmake_dir} COMPONENT dev)
configure_package_config_file(cmake/KEPTQVGenericCmdConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/KEPTQVGenericCmdConfig.cmake INSTALL_DESTINATION ${_cmake_dir})
# Within a major version the interfaces stay compatible (the libraries' SONAME is the major).
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/KEPTQVGenericCmdConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/KEPTQVGenericCmdConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/KEPTQVGenericCmdConfigVersion.cmake cmake/KepnavPlugin.cmake
  cmake/KepSessionTests.cmake cmake/KepCopyRuntimeDlls.cmake
  DESTINATION ${_cmake_dir} COMPONENT dev)

# The pkg-config file finds its prefix from where it lies, so that an unpacked package works.
set(_pc_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH _pc_prefix_from_pc /${_pc_dir} /)
string(REGEX REPLACE "/$" "" _pc_prefix_from_pc "${_pc_prefix_from_pc}")
configure_file(cmake/KEPTQVGenericCmd.pc.in ${CMAKE_CURRENT_BINARY_DIR}/KEPTQVGenericCmd.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/KEPTQVGenericCmd.pc DESTINATION ${_pc_dir} COMPONENT dev)

# The cross toolchain this package was built with, for client projects built the same way.
if(MINGW AND CMAKE_CROSSCOMPILING)
  install(FILES cmake/toolchains/mingw-w64-x86_64.cmake
    DESTINATION ${CMAKE_INSTALL_DATADIR}/KEPTQVGenericCmd/toolchains COMPONENT dev)
endif()

# The docs keep the layout of this tree under share/doc/KEPTQVGenericCmd, so that every link of the
# README and of the pages holds there too: docs/, and beside them the sources that they point at
# (the client project, the sample commands, sessions and data, and the tests that show the
# patterns' routes and the sample commands tested on the sample bike).
install(FILES README.md CONTRIBUTING.md DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT doc)
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs COMPONENT doc FILES_MATCHING
  PATTERN "*.md" PATTERN "*.svg" PATTERN "*.dot" PATTERN "*.png" PATTERN "*.json")
install(DIRECTORY examples/client-project examples/commands examples/sessions examples/data
  DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples COMPONENT doc)
install(FILES tests/kepnav/PatternRoutesTest.cpp tests/kepnav/KepnavSampleCommandsTest.cpp
  DESTINATION ${CMAKE_INSTALL_DOCDIR}/tests/kepnav COMPONENT doc)
install(FILES tests/support/KEPBikeTest.h tests/support/KEPBikeTest.cpp
  DESTINATION ${CMAKE_INSTALL_DOCDIR}/tests/support COMPONENT doc)

# Debian packages, split as Debian splits a library (cpack -G DEB in the build folder; they install
# under /usr: apt install ./*.deb):
#   libkeptqvgenericcmd0        the two shared libraries (the SONAME's major in the name)
#   kepnav                      the host program and its sample commands
#   libkeptqvgenericcmd-dev     headers, the libraries' links, the CMake and pkg-config files, the
#                               session test fixture
#   keptqvgenericcmd-doc        the docs, the API reference, the example and sample sources
# A further package is one more component: its install() calls name it, and it gets a name,
# section and dependencies below (the model-format library apart from the runtime, so that a
# machine without its dependencies runs everything else; the Python module as python3-...).
set(CPACK_PACKAGE_NAME keptqvgenericcmd)
set(CPACK_PACKAGE_VENDOR "KEPTQVGenericCmd")
set(CPACK_PACKAGE_CONTACT "KEPTQVGenericCmd developers <kep@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "Generic interactive-command base classes, their host framework and the kepnav host")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime kepnav dev doc)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The run-time dependencies of the libraries and kepnav, read from the binaries (our own libraries
# among them are found in the staged runtime package).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Each component is staged in a folder of its own, side by side; kepnav's and the samples' need of
# the run-time package is its Depends line below.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ../runtime${CPACK_PACKAGING_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR})
set(_same "(= ${PROJECT_VERSION})")
set(_lib libkeptqvgenericcmd${PROJECT_VERSION_MAJOR})

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${_lib})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION "Generic interactive-command base classes (run time)
 The shared libraries of KEPTQVGenericCmd and of its host framework.")

set(CPACK_DEBIAN_KEPNAV_PACKAGE_NAME kepnav)
set(CPACK_DEBIAN_KEPNAV_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_KEPNAV_PACKAGE_DEPENDS "${_lib} ${_same}")
set(CPACK_DEBIAN_KEPNAV_PACKAGE_SUGGESTS "graphviz, python3-pytest, mypy")
set(CPACK_COMPONENT_KEPNAV_DESCRIPTION "Host of interactive commands, headless or in a window
 kepnav runs session scripts of client commands, gives a prompt and a desktop window, draws
 their state graphs; with the sample commands of every pattern.")

# The CMake package names kepnav (KEP::kepnav, kep_add_session_tests): it comes with the -dev.
set(CPACK_DEBIAN_DEV_PACKAGE_NAME libkeptqvgenericcmd-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "${_lib} ${_same}, kepnav ${_same}")
# What a client project builds with: the compiler, CMake and GoogleTest for KEP::SessionTest.
set(CPACK_DEBIAN_DEV_PACKAGE_RECOMMENDS
  "cmake (>= 3.25), g++ (>= 4:12), libgtest-dev, libgmock-dev, pkg-config")
set(CPACK_DEBIAN_DEV_PACKAGE_SUGGESTS "keptqvgenericcmd-doc")
set(CPACK_COMPONENT_DEV_DESCRIPTION "Generic interactive-command base classes (development)
 Headers, CMake package (find_package(KEPTQVGenericCmd)), pkg-config file and the GoogleTest
 session fixture (KEP::SessionTest) for commands of one's own and their plugins.")

set(CPACK_DEBIAN_DOC_PACKAGE_NAME keptqvgenericcmd-doc)
set(CPACK_DEBIAN_DOC_PACKAGE_SECTION doc)
set(CPACK_DEBIAN_DOC_PACKAGE_ARCHITECTURE all)
set(CPACK_COMPONENT_DOC_DESCRIPTION "Generic interactive-command base classes (documentation)
 The guides, the pattern pages, the API reference, and the example and sample sources.")
include(CPack)
