// The inputs that fuzzing of kepnav's readers found wrong, kept as regression cases, and the
// samples that seed the fuzzing: each must meet what the fuzz targets check (taken whole, or
// refused with one clear error), the regression cases by being refused.
#include "../fuzz/InputInvariants.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const fs::path kTop = fs::path(__FILE__).parent_path().parent_path().parent_path();

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<fs::path> FilesIn(const fs::path& folder, const std::string& extension) {
  std::vector<fs::path> files;
  if (!fs::is_directory(folder)) return files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == extension) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

TEST(KepnavReaderRegression, EveryRegressionScriptIsRefusedClearly) {
  for (const fs::path& file : FilesIn(kTop / "tests/fuzz/regressions/script", ".kepsession")) {
    const std::string text = Read(file);
    EXPECT_EQ(kepnav_invariants::CheckScript(text), "") << file;
    EXPECT_TRUE(kepnav::ParseSession(text, file.string()).error) << file;
  }
}

TEST(KepnavReaderRegression, EveryRegressionDataFileIsRefusedClearly) {
  const auto files = FilesIn(kTop / "tests/fuzz/regressions/data", ".json");
  ASSERT_FALSE(files.empty());
  for (const fs::path& file : files) {
    const std::string text = Read(file);
    EXPECT_EQ(kepnav_invariants::CheckData(text), "") << file;
    EXPECT_TRUE(kepnav::ParseProductData(text, file.string()).error) << file;
  }
}

TEST(KepnavReaderRegression, TheSeedSamplesAreTakenWhole) {
  for (const fs::path& file : FilesIn(kTop / "examples/sessions", ".kepsession")) {
    EXPECT_EQ(kepnav_invariants::CheckScript(Read(file)), "") << file;
    EXPECT_TRUE(kepnav::ParseSession(Read(file), file.string()).value) << file;
  }
  for (const fs::path& file : FilesIn(kTop / "examples/data", ".json")) {
    EXPECT_EQ(kepnav_invariants::CheckData(Read(file)), "") << file;
    EXPECT_TRUE(kepnav::ParseProductData(Read(file), file.string()).value) << file;
  }
}

TEST(KepnavReaderRegression, TheInvariantsHoldWhateverTheLastLineEndsWith) {
  // The check that a script was read to its end appends a line; it must not join the last line end.
  for (const char* text : {"ok", "ok\n", "ok\r", "ok\r\n", "\xEF\xBB\xBFok\r\r"})
    EXPECT_EQ(kepnav_invariants::CheckScript(text), "") << text;
}

}  // namespace
