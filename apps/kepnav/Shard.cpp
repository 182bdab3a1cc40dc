/*
 * Works out which share of a script list this run takes, and touches the files that tell a test
 * runner so. Text from the option or from the environment goes through Number for its form and
 * Check for its range, and comes back as a ShardChoice whose error, when set, makes its shard
 * meaningless. ScriptsOfShard relies on that check, so the error must be looked at first. Nothing
 * is kept between calls, and variables are read through the Environment function passed in.
 */
#include "Shard.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string_view>

namespace kepnav {
namespace {

/// A whole number of at most nine digits, nothing around it.
std::optional<int> Number(std::string_view text) {
  int value = 0;
  // Nine digits at most (999999999) fit an int of 32 bits. A minus sign has to be refused here
  // because from_chars would accept it.
  if (text.empty() || text.size() > 9 || text.front() == '-' || text.front() == '+')
    return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A number followed by anything else fails too: from "2/3" the parse stops at the slash, short
  // of the end.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<std::string> Check(Shard shard, const std::string& from) {
  // No test for a negative index is needed, as Number lets none through.
  if (shard.count < 1) return from + ": the count of shards must be 1 or more";
  if (shard.index >= shard.count)
    return from + ": the shard index must be below the count of shards (indexes count from 0)";
  return std::nullopt;
}

/// The pair of variables `index` and `total` when either is set.
std::optional<ShardChoice> FromPair(const Environment& environment, const char* index,
                                    const char* total) {
  const std::optional<std::string> i = environment(index);
  const std::optional<std::string> n = environment(total);
  if (!i && !n) return std::nullopt;
  const std::string named =
      std::string(index) + "=" + (i ? *i : "") + " " + total + "=" + (n ? *n : "");
  if (!i || !n)
    return ShardChoice{{},
                       std::string(i ? index : total) + " is set but " + (i ? total : index) +
                           " is not: a shard needs both"};
  const std::optional<int> iv = Number(*i);
  const std::optional<int> nv = Number(*n);
  if (!iv || !nv) return ShardChoice{{}, named + ": expected two whole numbers"};
  const Shard shard{*iv, *nv};
  // When Check objects, the refused numbers are still in the shard, for example a count of 0.
  return ShardChoice{shard, Check(shard, named)};
}

}  // namespace

std::optional<std::string> ProcessEnvironment(const char* name) {
  if (const char* value = std::getenv(name)) return std::string(value);
  return std::nullopt;
}

ShardChoice ChooseShard(const std::optional<std::string>& option, const Environment& environment) {
  if (option) {
    const std::string from = "--shard \"" + *option + "\"";
    // The first slash splits the text, so "1/2/3" leaves "2/3" as the count, which Number refuses.
    const std::size_t slash = option->find('/');
    const std::optional<int> index = slash == std::string::npos
                                         ? std::nullopt
                                         : Number(std::string_view(*option).substr(0, slash));
    const std::optional<int> count = slash == std::string::npos
                                         ? std::nullopt
                                         : Number(std::string_view(*option).substr(slash + 1));
    if (!index || !count)
      return {{}, from + ": expected INDEX/COUNT, two whole numbers (0/4 is the first of four)"};
    const Shard shard{*index, *count};
    return {shard, Check(shard, from)};
  }
  std::optional<ShardChoice> gtest =
      FromPair(environment, "GTEST_SHARD_INDEX", "GTEST_TOTAL_SHARDS");
  std::optional<ShardChoice> other = FromPair(environment, "TEST_SHARD_INDEX", "TEST_TOTAL_SHARDS");
  // An error in either pair wins over a valid other pair.
  if (gtest && gtest->error) return *gtest;
  if (other && other->error) return *other;
  if (gtest && other &&
      (gtest->shard.index != other->shard.index || gtest->shard.count != other->shard.count))
    return {{},
            "GTEST_SHARD_INDEX/GTEST_TOTAL_SHARDS and TEST_SHARD_INDEX/TEST_TOTAL_SHARDS name "
            "different shards"};
  if (gtest) return *gtest;
  if (other) return *other;
  return {};
}

std::vector<std::string> ScriptsOfShard(const std::vector<std::string>& scripts, Shard shard) {
  std::vector<std::string> share;
  // The count must be 1 or more, or the modulo divides by zero. With five scripts, shard 1/2 takes
  // those at 1 and 3; a shard with no script of its own gets an empty list.
  for (std::size_t i = 0; i < scripts.size(); ++i)
    if (i % static_cast<std::size_t>(shard.count) == static_cast<std::size_t>(shard.index))
      share.push_back(scripts[i]);
  return share;
}

std::optional<std::string> TouchShardStatusFiles(const Environment& environment) {
  for (const char* name : {"GTEST_SHARD_STATUS_FILE", "TEST_SHARD_STATUS_FILE"}) {
    const std::optional<std::string> path = environment(name);
    if (!path || path->empty()) continue;
    // Cleared so that an older failure's code isn't reported as the reason for this one.
    errno = 0;
    std::ofstream file(*path, std::ios::app);
    if (!file) {
      // Copied before the message is built, since building strings may change errno.
      const int error = errno;
      return std::string("cannot touch the shard status file \"") + *path + "\" (" + name + ")" +
             (error ? std::string(": ") + std::strerror(error) : std::string());
    }
  }
  return std::nullopt;
}

}  // namespace kepnav
