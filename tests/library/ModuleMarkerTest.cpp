// The module's marker, called as a user of the built shared object would: loaded at run time and
// looked up under its undecorated name.
#include "KEPTQVGenericCmdModule.h"

#include "LoadedLibrary.h"

#include <gtest/gtest.h>

TEST(ModuleMarker, ReturnsOneOnEveryCall) {
  EXPECT_EQ(BRELLOX_ZIRA2_INTERNAL_KEPTQVGenericCmd(), 1);
  EXPECT_EQ(BRELLOX_ZIRA2_INTERNAL_KEPTQVGenericCmd(), 1);
}

TEST(ModuleMarker, IsFoundUnderItsUndecoratedNameInTheLoadedLibrary) {
  kepnav::LoadedLibrary library = kepnav::LoadedLibrary::Open(KEP_LIBRARY_FILE);
  ASSERT_TRUE(library.Loaded()) << library.Error();
  using Marker = int (*)();
  auto marker = reinterpret_cast<Marker>(library.Symbol("BRELLOX_ZIRA2_INTERNAL_KEPTQVGenericCmd"));
  ASSERT_NE(marker, nullptr) << library.Error();
  EXPECT_EQ(marker(), 1);
  EXPECT_EQ(marker(), 1);
}
