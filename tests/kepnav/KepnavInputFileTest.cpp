// Reading kepnav's input files: only regular files are read, at once refused otherwise (nothing
// waits on a FIFO or reads a device without end); a file that cannot be opened says why; a file
// past its size limit is refused at the line where the limit was reached.
#include "InputFile.h"
#include "KEPModelFormats.h"
#include "KEPScratchFolder.h"
#include "ProductData.h"
#include "Quoting.h"

#include <gmock/gmock.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

class InputFile : public testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& text) {
    std::ofstream(_dir / name, std::ios::binary) << text;
    return (_dir / name).string();
  }
  KEPScratchFolder _folder{"kepnav-input"};
  const fs::path& _dir = _folder.Path();
};

constexpr kepnav::InputFileKind kData{"data file", "--max-data-size"};

TEST_F(InputFile, RefusesWhatIsNoRegularFileWithoutReadingIt) {
  struct Case {
    std::string path;
    const char* kind;
  };
  std::vector<Case> cases = {{_dir.generic_string(), "a directory"}};
#if !defined(_WIN32)  // FIFOs and devices in the file system are POSIX's
  const std::string fifo = (_dir / "fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  cases.push_back({fifo, "a FIFO"});
  cases.push_back({"/dev/zero", "a character device"});
#endif
  for (const auto& c : cases) {
    const auto result = kepnav::LoadProductDataFile(c.path);
    ASSERT_TRUE(result.error) << c.path;
    EXPECT_EQ(result.error->Describe(),
              "cannot read \"" + c.path + "\": not a regular file (" + c.kind + ")");
  }
}

TEST_F(InputFile, SaysWhyAFileCannotBeOpened) {
  // With "/" between the names on every system, so that the quoted path reads as it is.
  const std::string missing = (_dir / "x.json").generic_string();
  const auto result = kepnav::LoadProductDataFile(missing);
  ASSERT_TRUE(result.error);
  EXPECT_EQ(result.error->line, 0);
  EXPECT_EQ(result.error->Describe(), "cannot open \"" + missing + "\": No such file or directory");
}

TEST_F(InputFile, AModelOfAFormatThisBuildCannotReadIsRefusedByItsName) {
  // What a user tries first: a model out of a CAD system, not the JSON of boxes.
  const std::string glb = Write("engine.glb", std::string("glTF\x02\0\0\0", 8));
  const auto result = kepnav::LoadProductDataFile(glb);
  ASSERT_TRUE(result.error);
  EXPECT_EQ(result.error->line, 0);
  if (KEPModelFormats::CanRead(KEPModelFormats::Choose("glTF", glb)))
    // Read by the model-format library, which finds no model in these eight bytes.
    EXPECT_THAT(result.error->Describe(),
                testing::StartsWith("cannot read " + kepnav::Quoted(glb) +
                                    ": its binary header names no JSON chunk"));
  else
    EXPECT_EQ(result.error->Describe(),
              "cannot read " + kepnav::Quoted(glb) +
                  ": it is a glTF (binary) model, which the model-format library reads, and this "
                  "build has none; it reads JSON of boxes (.json)");
}

TEST_F(InputFile, RefusesAFilePastItsLimitAtTheLineReached) {
  // Ten lines of ten bytes: a limit of 100 bytes takes it, one of 95 stops in the tenth line.
  std::string text;
  for (int i = 0; i < 10; ++i) text += std::string(9, 'x') + "\n";
  const std::string path = Write("ten.txt", text);
  const auto taken = kepnav::ReadInputFile(path, 100, kData);
  ASSERT_TRUE(taken.value);
  EXPECT_EQ(*taken.value, text);
  const auto refused = kepnav::ReadInputFile(path, 95, kData);
  ASSERT_TRUE(refused.error);
  EXPECT_EQ(refused.error->Describe(),
            path +
                ":10: the data file is larger than 95 bytes, the limit (set it with "
                "--max-data-size)");
}

TEST_F(InputFile, AGeneratedDataFileJustPastTheLimitIsRefusedAndOneWithinIsTaken) {
  std::string text =
      "{\"types\": {\"P\": null}, \"products\": [{\"name\": \"R\", \"type\": \"P\", "
      "\"children\": [";
  for (int i = 0; i < 5000; ++i)
    text += std::string(i ? ",\n" : "\n") + "{\"name\": \"C" + std::to_string(i) +
            "\", \"type\": \"P\"}";
  text += "]}]}\n";
  const std::string path = Write("big.json", text);
  kepnav::InputLimits limits;
  limits.dataBytes = text.size();
  EXPECT_TRUE(kepnav::LoadProductDataFile(path, limits).value);
  limits.dataBytes = text.size() - 1;
  const auto refused = kepnav::LoadProductDataFile(path, limits);
  ASSERT_TRUE(refused.error);
  EXPECT_EQ(refused.error->line, 5001);
  EXPECT_NE(refused.error->message.find("larger than"), std::string::npos);
}

}  // namespace

// A parameterised test's name holds a '/': its folder is still one folder of the temporary folder,
// gone with the fixture.
class ScratchFolderOfAParameterisedTest : public testing::TestWithParam<int> {};

TEST_P(ScratchFolderOfAParameterisedTest, IsRemovedWhole) {
  fs::path path;
  {
    KEPScratchFolder folder("kepnav-input");
    path = folder.Path();
    std::ofstream(path / "file") << "x";
    EXPECT_EQ(path.parent_path() / "", fs::temp_directory_path() / "");  // one folder deep
  }
  EXPECT_FALSE(fs::exists(path));
}

INSTANTIATE_TEST_SUITE_P(One, ScratchFolderOfAParameterisedTest, testing::Values(1));
