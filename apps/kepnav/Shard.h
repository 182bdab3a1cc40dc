// `kepnav run --shard INDEX/COUNT`: a share of the scripts, so that a large suite spreads over many
// CI machines, each running `kepnav run` on the whole list with its own index. Test runners tell a
// test program its shard in the environment (GTEST_SHARD_INDEX and GTEST_TOTAL_SHARDS, or
// TEST_SHARD_INDEX and TEST_TOTAL_SHARDS), and ask it to touch a status file
// (GTEST_SHARD_STATUS_FILE, TEST_SHARD_STATUS_FILE) to show that it shards as told.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kepnav {

struct Shard {
  int index = 0;  // from 0
  int count = 1;
};

struct ShardChoice {
  Shard shard;
  std::optional<std::string> error;  // what is wrong with the option or the environment
};

/// What the environment holds for a name; nullopt when it is not set.
using Environment = std::function<std::optional<std::string>(const char* name)>;
/// The process's own environment.
std::optional<std::string> ProcessEnvironment(const char* name);

/// The shard of this run: `option` ("INDEX/COUNT") when given, else the environment's pair of
/// variables, else the whole (0/1). Malformed values, an index past the count, a pair of which only
/// one is set, and two pairs that disagree are errors.
ShardChoice ChooseShard(const std::optional<std::string>& option, const Environment& environment);

/// The scripts of the shard: the i-th of `scripts` (from 0) when i modulo the count is its index,
/// as test runners deal out tests.
std::vector<std::string> ScriptsOfShard(const std::vector<std::string>& scripts, Shard shard);

/// Touches each status file that the environment names (creating it when missing, its contents
/// kept); the reason when one cannot be.
std::optional<std::string> TouchShardStatusFiles(const Environment& environment);

}  // namespace kepnav
