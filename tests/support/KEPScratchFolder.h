// A folder of the system's temporary folder for one test's files, removed with everything in it
// when the test's fixture goes, whether the test passed or failed. Its name is the prefix, a
// number of this process's own and the test's name with every character that is not a letter
// or a digit made a '-', so that the name of a parameterised test ("Suite/Case") makes one
// folder, not a folder inside another that removing the inner one would leave behind.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

class KEPScratchFolder {
 public:
  explicit KEPScratchFolder(const std::string& prefix) {
    std::string test = "none";
    if (const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info())
      test = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : test)
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '-';
    // A number of its own: the same test may run in two builds at once.
    _path = std::filesystem::temp_directory_path() /
            (prefix + "-" + std::to_string(std::random_device{}()) + "-" + test);
    std::filesystem::create_directories(_path);
  }
  KEPScratchFolder(const KEPScratchFolder&) = delete;
  KEPScratchFolder& operator=(const KEPScratchFolder&) = delete;
  ~KEPScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
  }

  const std::filesystem::path& Path() const { return _path; }

 private:
  std::filesystem::path _path;
};
