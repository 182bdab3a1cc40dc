// The shard of a run, from --shard or from the environment that test runners set, and the scripts
// that fall to it.
#include "KEPBaseUnknown.h"
#include "KEPScratchFolder.h"
#include "Shard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace {

// One way to ask for a shard and what must come of it. `option` and `environment` go in together;
// then either `error` or `shard` is compared, never both, so the rows that expect an error leave
// `shard` as `{}`.
struct ShardCase {
  const char* name;
  std::optional<std::string> option;
  std::map<std::string, std::string> environment;
  kepnav::Shard shard;  // when no error
  const char* error;    // a fragment of it, or null
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name of a failing
// row, not the bytes of the struct.
void PrintTo(const ShardCase& c, std::ostream* os) { *os << c.name; }

// A lookup in a map in place of the process's environment, so that no test changes real variables.
// The returned function holds a reference to the map: the map must outlive it, so pass a named map
// and not a temporary. A variable that is absent gives nullopt, which differs from one set to an
// empty text.
kepnav::Environment From(const std::map<std::string, std::string>& variables) {
  return [&variables](const char* name) -> std::optional<std::string> {
    const auto it = variables.find(name);
    if (it == variables.end()) return std::nullopt;
    return it->second;
  };
}

class ShardChoice : public testing::TestWithParam<ShardCase> {};

TEST_P(ShardChoice, IsTheOneAskedForOrSaysWhatIsWrong) {
  const long liveBefore = KEPBaseUnknown::LiveObjects();
  const ShardCase& c = GetParam();
  const kepnav::ShardChoice choice = kepnav::ChooseShard(c.option, From(c.environment));
  if (c.error) {
    // Fatal, because the next line dereferences the error.
    ASSERT_TRUE(choice.error);
    EXPECT_NE(choice.error->find(c.error), std::string::npos) << *choice.error;
  } else {
    // The streamed `*choice.error` is evaluated only when the check fails, that is, when there is
    // an error to dereference.
    EXPECT_FALSE(choice.error) << *choice.error;
    EXPECT_EQ(choice.shard.index, c.shard.index);
    EXPECT_EQ(choice.shard.count, c.shard.count);
  }
  EXPECT_EQ(KEPBaseUnknown::LiveObjects(), liveBefore);
}

using Env = std::map<std::string, std::string>;
// Used by two rows: without an option it gives shard 2 of 3, and beside the option 0/1 it must be
// ignored.
const Env kGtest{{"GTEST_SHARD_INDEX", "2"}, {"GTEST_TOTAL_SHARDS", "3"}};

// Indexes count from 0 and must stay below the count, so 2/3 is the last shard of three while 2/2
// and 3/3 are refused. The two pairs of variables may both be set as long as they agree. The name
// of each row becomes part of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Sources, ShardChoice,
    testing::Values(ShardCase{"NoneIsTheWhole", std::nullopt, {}, {0, 1}, nullptr},
                    ShardCase{"Option", "1/4", {}, {1, 4}, nullptr},
                    ShardCase{"OptionOutweighsTheEnvironment", "0/1", kGtest, {0, 1}, nullptr},
                    ShardCase{"GoogleTestVariables", std::nullopt, kGtest, {2, 3}, nullptr},
                    ShardCase{"TestRunnerVariables",
                              std::nullopt,
                              {{"TEST_SHARD_INDEX", "0"}, {"TEST_TOTAL_SHARDS", "2"}},
                              {0, 2},
                              nullptr},
                    ShardCase{"BothPairsAgreeing",
                              std::nullopt,
                              {{"GTEST_SHARD_INDEX", "1"},
                               {"GTEST_TOTAL_SHARDS", "2"},
                               {"TEST_SHARD_INDEX", "1"},
                               {"TEST_TOTAL_SHARDS", "2"}},
                              {1, 2},
                              nullptr},
                    ShardCase{"BothPairsDisagreeing",
                              std::nullopt,
                              {{"GTEST_SHARD_INDEX", "1"},
                               {"GTEST_TOTAL_SHARDS", "2"},
                               {"TEST_SHARD_INDEX", "0"},
                               {"TEST_TOTAL_SHARDS", "2"}},
                              {},
                              "name different shards"},
                    ShardCase{"OptionWithoutSlash", "3", {}, {}, "expected INDEX/COUNT"},
                    ShardCase{"OptionNegative", "-1/2", {}, {}, "expected INDEX/COUNT"},
                    ShardCase{"OptionWithBlanks", "1 /2", {}, {}, "expected INDEX/COUNT"},
                    ShardCase{"OptionIndexAtTheCount", "2/2", {}, {}, "below the count of shards"},
                    ShardCase{"OptionNoShards", "0/0", {}, {}, "1 or more"},
                    ShardCase{"OptionHuge", "0/99999999999", {}, {}, "expected INDEX/COUNT"},
                    ShardCase{"IndexWithoutTotal",
                              std::nullopt,
                              {{"GTEST_SHARD_INDEX", "1"}},
                              {},
                              "GTEST_SHARD_INDEX is set but GTEST_TOTAL_SHARDS is not"},
                    ShardCase{"VariableNotANumber",
                              std::nullopt,
                              {{"TEST_SHARD_INDEX", "x"}, {"TEST_TOTAL_SHARDS", "2"}},
                              {},
                              "TEST_SHARD_INDEX=x TEST_TOTAL_SHARDS=2: expected two whole numbers"},
                    ShardCase{"VariableIndexPastTheTotal",
                              std::nullopt,
                              Env{{"GTEST_SHARD_INDEX", "3"}, {"GTEST_TOTAL_SHARDS", "3"}},
                              {},
                              "below the count"}),
    [](const auto& i) { return std::string(i.param.name); });

// The script at position i falls to shard i modulo the count: of five scripts and two shards,
// positions 0, 2 and 4 go to shard 0, positions 1 and 3 to shard 1. Together the shards run each
// script once.
TEST(ShardScripts, AreDealtOutInTurn) {
  const long liveBefore = KEPBaseUnknown::LiveObjects();
  const std::vector<std::string> all = {"a", "b", "c", "d", "e"};
  EXPECT_EQ(kepnav::ScriptsOfShard(all, {0, 1}), all);
  EXPECT_EQ(kepnav::ScriptsOfShard(all, {0, 2}), (std::vector<std::string>{"a", "c", "e"}));
  EXPECT_EQ(kepnav::ScriptsOfShard(all, {1, 2}), (std::vector<std::string>{"b", "d"}));
  // Positions end at 4, so shard 6 of 7 gets an empty list, which is no error.
  EXPECT_EQ(kepnav::ScriptsOfShard(all, {6, 7}), std::vector<std::string>{});  // more shards
  EXPECT_EQ(KEPBaseUnknown::LiveObjects(), liveBefore);
}

TEST(ShardStatusFile, IsTouchedKeepingWhatItHolds) {
  const long liveBefore = KEPBaseUnknown::LiveObjects();
  namespace fs = std::filesystem;
  // Removed with what it holds however the test ends.
  const KEPScratchFolder scratch("kepnav-shard");
  const fs::path& dir = scratch.Path();
  // The temporary stream closes at the end of the statement, so the four bytes are in the file
  // before it is touched.
  std::ofstream(dir / "kept") << "kept";
  const Env env{{"GTEST_SHARD_STATUS_FILE", (dir / "kept").string()},
                {"TEST_SHARD_STATUS_FILE", (dir / "new").string()}};
  // No value means that both files were touched, the one that exists and the one that has to be
  // created.
  EXPECT_FALSE(kepnav::TouchShardStatusFiles(From(env)));
  EXPECT_TRUE(fs::exists(dir / "new"));
  // Opening the file in a mode that truncates would leave 0 bytes here.
  EXPECT_EQ(fs::file_size(dir / "kept"), 4u);
  // The folder `no` does not exist, so the file in it cannot be created. The message must name the
  // variable the path came from and give the system's reason.
  const Env bad{{"TEST_SHARD_STATUS_FILE", (dir / "no" / "such").string()}};
  const auto problem = kepnav::TouchShardStatusFiles(From(bad));
  ASSERT_TRUE(problem);
  EXPECT_NE(problem->find("cannot touch the shard status file"), std::string::npos) << *problem;
  EXPECT_NE(problem->find("(TEST_SHARD_STATUS_FILE): No such file or directory"), std::string::npos)
      << *problem;
  EXPECT_EQ(KEPBaseUnknown::LiveObjects(), liveBefore);
}

}  // namespace
