# GoogleTest, for the test suite and for the session test fixture that the package installs
# (KEP::SessionTest). Included at the top level, so that its targets are seen everywhere.
set(KEP_GOOGLETEST_SOURCE_DIR "" CACHE PATH
  "GoogleTest sources to build with our own toolchain (cross builds); empty: the installed package")
if(KEP_GOOGLETEST_SOURCE_DIR)
  # Without threads: the suite runs on one thread, and a cross runtime need not offer pthreads.
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  # Installed with the package (its own CMake package, GTest), for the session test support of
  # client projects: the cross toolchain has no GoogleTest of its own for them to find.
  set(INSTALL_GTEST ON CACHE BOOL "" FORCE)
  # Its targets come with the GTest:: aliases that the package would give.
  set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME dev)
  add_subdirectory(${KEP_GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest SYSTEM)
  unset(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME)
else()
  find_package(GTest)
  if(NOT GTest_FOUND)
    message(FATAL_ERROR "GoogleTest is needed for the tests and for the session test fixture "
      "(Debian: libgtest-dev libgmock-dev); without either: "
      "-DKEP_BUILD_TESTS=OFF -DKEP_BUILD_SESSION_TEST=OFF")
  endif()
endif()
