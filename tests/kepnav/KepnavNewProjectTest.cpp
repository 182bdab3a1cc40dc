// `kepnav new`: the project's names come from NAME, every pattern's files are the sample's renamed
// through and through (no name of the sample, no placeholder left), and bad input writes nothing.
// That each project builds and passes is scripts/test-new-projects, against an install.
#include "KEPScratchFolder.h"
#include "NewProject.h"
#include "Platform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using kepnav::MakeProjectFiles;
using kepnav::ProjectFile;

// Keeps the order of the files, so the comparisons below check the order as well as the names.
std::vector<std::string> Paths(const std::vector<ProjectFile>& files) {
  std::vector<std::string> paths;
  for (const ProjectFile& f : files) paths.push_back(f.path);
  return paths;
}

// The class part of the file names is in camel case and the session script in snake case,
// whichever way NAME was written.
TEST(KepnavNew, NamesTheClassFilesAndTargetsAfterTheProject) {
  struct Case {
    const char* name;
    std::vector<std::string> paths;
  };
  // "where-used" and "WhereUsed" give the same files. A "Cmd" at the end of NAME is not doubled:
  // MyCmd gives MyCmd.h and MyPlugin.cpp, while its script keeps the whole name as my_cmd. "Cmd"
  // alone would leave nothing in front of the suffix, so it stays and gives CmdCmd.h.
  const Case cases[] = {
      {"where-used",
       {"CMakeLists.txt", "WhereUsedCmd.h", "WhereUsedCmd.cpp", "WhereUsedPlugin.cpp",
        "WhereUsedTest.cpp", "data.json", "where_used.kepsession"}},
      {"WhereUsed",
       {"CMakeLists.txt", "WhereUsedCmd.h", "WhereUsedCmd.cpp", "WhereUsedPlugin.cpp",
        "WhereUsedTest.cpp", "data.json", "where_used.kepsession"}},
      {"bolt_count2",
       {"CMakeLists.txt", "BoltCount2Cmd.h", "BoltCount2Cmd.cpp", "BoltCount2Plugin.cpp",
        "BoltCount2Test.cpp", "data.json", "bolt_count2.kepsession"}},
      {"MyCmd",
       {"CMakeLists.txt", "MyCmd.h", "MyCmd.cpp", "MyPlugin.cpp", "MyTest.cpp", "data.json",
        "my_cmd.kepsession"}},
      {"Cmd",
       {"CMakeLists.txt", "CmdCmd.h", "CmdCmd.cpp", "CmdPlugin.cpp", "CmdTest.cpp", "data.json",
        "cmd.kepsession"}},
  };
  for (const Case& c : cases) {
    std::vector<ProjectFile> files;
    // An empty string means success; otherwise the string is the error. The list is new for each
    // case, so no files of an earlier one are compared.
    EXPECT_EQ(MakeProjectFiles("one-sel-then-operation", c.name, files), "") << c.name;
    EXPECT_EQ(Paths(files), c.paths) << c.name;
  }
}

TEST(KepnavNew, EveryPatternIsTheSampleRenamedThroughAndThrough) {
  // Keeps the loop from passing over an empty or shortened list. A pattern added or removed
  // changes this number.
  ASSERT_EQ(kepnav::ProjectTemplates().size(), 8u);
  for (const kepnav::ProjectTemplate& t : kepnav::ProjectTemplates()) {
    std::vector<ProjectFile> files;
    // Ends the test on failure, since files[0] and files[1] are read below.
    ASSERT_EQ(MakeProjectFiles(t.page, "where-used", files), "") << t.page;
    for (const ProjectFile& f : files) {
      // The data file is left out of both searches, so it may hold the sample's stem or an '@'.
      if (f.path == "data.json") continue;
      EXPECT_EQ(f.text.find(t.sampleStem), std::string::npos) << t.page << ": " << f.path;
      // An '@' left in a file would be a placeholder that was not filled in, so no template may
      // use the character for anything else.
      EXPECT_EQ(f.text.find('@'), std::string::npos) << t.page << ": " << f.path;
    }
    // Relies on the order checked above: the build file comes first and the class's header second.
    // The generated class must derive from the library class that its pattern is about.
    EXPECT_NE(files[1].text.find(std::string("public ") + t.libraryClass), std::string::npos)
        << t.page;
    // The target and the script share the snake case name, where_used for where-used.
    EXPECT_NE(files[0].text.find("kep_add_session_tests(TARGET where_used SCRIPTS "
                                 "where_used.kepsession)"),
              std::string::npos)
        << t.page;
  }
}

TEST(KepnavNew, RefusesAnUnknownPatternAndABadNameWithWhatIsExpected) {
  struct Case {
    const char* pattern;
    const char* name;
    // How the error must begin; what follows it is not compared.
    const char* told;
  };
  const Case cases[] = {
      {"two-selections", "x",
       "no pattern \"two-selections\"; the patterns (docs/patterns/):\n  "
       "only-operation\n"},
      {"selection-filter", "x", "no pattern \"selection-filter\""},  // a page, but no pattern
      {"only-operation", "", "\"\" is no project name"},
      {"only-operation", "2fast", "\"2fast\" is no project name"},
      {"only-operation", "../up", "\"../up\" is no project name"},
      {"only-operation", "two words", "\"two words\" is no project name"},
  };
  for (const Case& c : cases) {
    std::vector<ProjectFile> files;
    const std::string error = MakeProjectFiles(c.pattern, c.name, files);
    // rfind from position 0 can match only at the start, so this asks whether the error begins
    // with the expected text.
    EXPECT_EQ(error.rfind(c.told, 0), 0u) << error;
    // A refusal leaves the list empty, so a caller has nothing to write.
    EXPECT_TRUE(files.empty()) << c.name;
  }
}

TEST(KepnavNew, WritesIntoANewOrEmptyFolderOnlyAndOverwritesNothing) {
  // Removed with what it holds however the test ends.
  const KEPScratchFolder scratch("kepnav-new");
  // A reference into the scratch folder object, valid as long as that lives, which is to the end
  // of the test.
  const fs::path& dir = scratch.Path();
  std::ostringstream out;
  std::ostringstream err;
  // The folder "a" does not exist yet, so the command has to create it.
  ASSERT_EQ(kepnav::NewProject("only-operation", "count", (dir / "a").string(), out, err), 0)
      << err.str();
  EXPECT_TRUE(fs::exists(dir / "a" / "CountCmd.cpp"));
  // A folder that exists is taken as well, as long as it holds nothing.
  fs::create_directories(dir / "empty");
  EXPECT_EQ(kepnav::NewProject("only-operation", "count", (dir / "empty").string(), out, err), 0);

  fs::create_directories(dir / "mine");
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // project is tried. CMakeLists.txt is also a file that the project would write, so overwriting
  // would show.
  std::ofstream(dir / "mine" / "CMakeLists.txt") << "mine";
  // Refusal is exit code 2. One file is enough to make the folder count as not empty.
  EXPECT_EQ(kepnav::NewProject("only-operation", "count", (dir / "mine").string(), out, err), 2);
  EXPECT_NE(err.str().find("exists and is not empty: nothing written"), std::string::npos);
  {
    // Closed before the folder goes: Windows removes no file that is open.
    std::ifstream kept(dir / "mine" / "CMakeLists.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "mine");
  }
  // The files that would not have collided are not written either: the folder is refused as a
  // whole.
  EXPECT_FALSE(fs::exists(dir / "mine" / "CountCmd.cpp"));

  // A folder named beyond ASCII is UTF-8, as every word of the command line, on every system.
  const std::string named = kepnav::Utf8FromPath(dir) + "/Z\xC3\xA4hlen";
  // A stream of its own, since the one above still holds the output of the earlier calls.
  std::ostringstream told;
  ASSERT_EQ(kepnav::NewProject("only-operation", "count", named, told, err), 0) << err.str();
  // Converted back from UTF-8, because a path made directly from the narrow string would be read
  // in the system's own encoding on Windows.
  EXPECT_TRUE(fs::exists(kepnav::PathFromUtf8(named) / "CountCmd.cpp"));
  EXPECT_NE(told.str().find("Z\xC3\xA4hlen: a only-operation command"), std::string::npos)
      << told.str();
}

}  // namespace
