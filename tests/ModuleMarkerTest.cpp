// The module's marker, called as a user of the built shared object would: loaded at run time and
// looked up under its undecorated name.
#include "KEPTQVGenericCmdModule.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

TEST(ModuleMarker, ReturnsOneOnEveryCall) {
  EXPECT_EQ(BRELLOX_ZIRA2_INTERNAL_KEPTQVGenericCmd(), 1);
  EXPECT_EQ(BRELLOX_ZIRA2_INTERNAL_KEPTQVGenericCmd(), 1);
}

TEST(ModuleMarker, IsFoundUnderItsUndecoratedNameInTheLoadedLibrary) {
  void* library = dlopen(KEP_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  using Marker = int (*)();
  auto marker = reinterpret_cast<Marker>(dlsym(library, "BRELLOX_ZIRA2_INTERNAL_KEPTQVGenericCmd"));
  ASSERT_NE(marker, nullptr) << dlerror();
  EXPECT_EQ(marker(), 1);
  EXPECT_EQ(marker(), 1);
  dlclose(library);
}
