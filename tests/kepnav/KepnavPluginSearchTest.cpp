// Where kepnav finds plugins besides --plugin paths: the folders searched and in which order, the
// files of a folder that are plugins, and a --plugin name looked up in the folders.
#include "KEPBaseUnknown.h"
#include "KepnavDefaults.h"
#include "PluginSearch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace {

namespace fs = std::filesystem;

class PluginSearch : public testing::Test {
 protected:
  void SetUp() override {
    _liveBefore = KEPBaseUnknown::LiveObjects();
    _dir = fs::temp_directory_path() /
           ("kepnav-plugin-search-" + std::to_string(std::random_device{}()) + "-" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    for (const char* folder : {"own", "a", "b", "cwd"}) fs::create_directories(_dir / folder);
    // A word that names something in the current folder is taken as that path: the tests run in
    // an empty one, wherever they are started from (the source tree has a folder "tools").
    _startedIn = fs::current_path();
    fs::current_path(_dir / "cwd");
  }
  void TearDown() override {
    fs::current_path(_startedIn);
    fs::remove_all(_dir);
    EXPECT_EQ(KEPBaseUnknown::LiveObjects(), _liveBefore);
  }
  fs::path Touch(const fs::path& relative) {
    std::ofstream(_dir / relative) << "x";
    return _dir / relative;
  }
  std::string In(const char* folder) const { return (_dir / folder).string(); }

  fs::path _dir;
  fs::path _startedIn;
  long _liveBefore = 0;
};

constexpr char kSep = kepnav::kPluginPathSeparator;
const std::string kSuffix = KEPNAV_MODULE_SUFFIX;

TEST_F(PluginSearch, FoldersAreKepnavsOwnThenThePathsInOrderEachOnce) {
  const std::string path = In("b") + kSep + kSep + In("missing") + kSep + In("a") + kSep + In("b") +
                           kSep + (_dir / "a" / ".").string();
  EXPECT_EQ(kepnav::PluginFolders(_dir / "own", path),
            (std::vector<fs::path>{_dir / "own", _dir / "b", _dir / "a"}));
  EXPECT_EQ(kepnav::PluginFolders({}, std::nullopt), std::vector<fs::path>{});
  EXPECT_EQ(kepnav::PluginFolders(_dir / "missing", In("a")), std::vector<fs::path>{_dir / "a"});
}

TEST_F(PluginSearch, AFolderHoldsItsLibrariesInNameOrder) {
  Touch("a/zeta" + kSuffix);
  Touch("a/alpha" + kSuffix);
  Touch("a/notes.txt");
  Touch("a/" + kSuffix);  // a suffix and no name
  fs::create_directories(_dir / "a" / ("folder" + kSuffix));
  EXPECT_EQ(kepnav::PluginsIn(_dir / "a"),
            (std::vector<std::string>{(_dir / "a" / ("alpha" + kSuffix)).string(),
                                      (_dir / "a" / ("zeta" + kSuffix)).string()}));
  EXPECT_EQ(kepnav::PluginsIn(_dir / "missing"), std::vector<std::string>{});
}

struct ResolveCase {
  const char* name;
  std::string word;
  std::string found;  // relative to the test's folder; empty: the word as given
};

void PrintTo(const ResolveCase& c, std::ostream* os) { *os << c.name; }

class PluginNames : public PluginSearch, public testing::WithParamInterface<ResolveCase> {};

TEST_P(PluginNames, AreLookedUpInTheFoldersInOrder) {
  Touch("a/tools" + kSuffix);
  Touch("b/tools" + kSuffix);  // a later folder: not taken
  Touch("b/libparts" + kSuffix);
  Touch("b/exact.plugin");
  const std::vector<fs::path> folders{_dir / "a", _dir / "b"};
  // "folder/file": joined as the system joins paths.
  const std::string& found = GetParam().found;
  const std::string want =
      found.empty()
          ? GetParam().word
          : (_dir / found.substr(0, found.find('/')) / found.substr(found.find('/') + 1)).string();
  EXPECT_EQ(kepnav::ResolvePlugin(GetParam().word, folders), want);
}

INSTANTIATE_TEST_SUITE_P(
    Words, PluginNames,
    testing::Values(ResolveCase{"ByNameInTheFirstFolderThatHasIt", "tools", "a/tools" + kSuffix},
                    ResolveCase{"ByFileName", "tools" + kSuffix, "a/tools" + kSuffix},
                    ResolveCase{"WithTheLibraryPrefix", "parts", "b/libparts" + kSuffix},
                    ResolveCase{"AsNamedExactly", "exact.plugin", "b/exact.plugin"},
                    ResolveCase{"WithAFolderIsAPath", "x/tools", ""},
                    ResolveCase{"NotFoundIsLeftAsGiven", "nothing", ""},
                    ResolveCase{"EmptyIsNone", "", ""}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
