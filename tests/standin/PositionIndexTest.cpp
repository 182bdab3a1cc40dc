// The index of positions: what a build region by region finds is what one insertion after another
// would (the first repeat by position, every position found), on either side of the size at which
// it starts filling by region, and a batch search gives what a search for each query gives, also
// when many keys share a hash.
#include "KEPPositionIndex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// Names by position; `collide` gives "k12a" and "k12b" the same hash, so that tags agree and the
/// names must be compared.
struct Names {
  std::vector<std::string> names;
  bool collide = false;
  std::uint64_t HashOf(std::string_view name) const {
    return KEPNameHash(collide ? name.substr(0, name.size() - 1) : name);
  }
  std::uint64_t Hash(std::uint32_t at) const { return HashOf(names[at]); }
  bool Same(std::uint32_t a, std::uint32_t b) const { return names[a] == names[b]; }
};

struct Queries {
  const Names* keys;
  std::vector<std::string> names;
  std::uint64_t Hash(std::uint32_t q) const { return keys->HashOf(names[q]); }
  bool IsIt(std::uint32_t q, std::uint32_t at) const { return keys->names[at] == names[q]; }
};

Names Generated(std::uint32_t count, bool collide) {
  Names keys{{}, collide};
  for (std::uint32_t i = 0; i < count; ++i)
    keys.names.push_back("k" + std::to_string(i / 2) + (i % 2 ? "b" : "a"));
  return keys;
}

std::uint32_t FindName(const KEPPositionIndex& index, const Names& keys, const std::string& name) {
  return index.Find(keys.HashOf(name), [&](std::uint32_t at) { return keys.names[at] == name; });
}

struct BuildCase {
  const char* name;
  std::uint32_t count;
  bool collide;
};

class PositionIndexBuild : public testing::TestWithParam<BuildCase> {};

TEST_P(PositionIndexBuild, FindsTheFirstRepeatAndEveryFirstPosition) {
  Names keys = Generated(GetParam().count, GetParam().collide);
  const std::uint32_t n = GetParam().count;
  // Repeats: the last position repeats the first; one in the middle repeats its neighbour; the
  // first repeat by position is the middle one.
  keys.names[n - 1] = keys.names[0];
  keys.names[n / 2 + 1] = keys.names[n / 2];
  KEPPositionIndex index;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> repeats;
  index.Build(n, keys,
              [&](std::uint32_t at, std::uint32_t first) { repeats.emplace_back(at, first); });
  std::sort(repeats.begin(), repeats.end());
  EXPECT_EQ(repeats,
            (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{n / 2 + 1, n / 2}, {n - 1, 0}}));
  EXPECT_EQ(KEPPositionIndex().Build(n, keys), n / 2 + 1);
  EXPECT_EQ(index.Size(), n - 2);
  for (std::uint32_t at = 0; at < n; ++at)
    if (at != n / 2 + 1 && at != n - 1) {
      ASSERT_EQ(FindName(index, keys, keys.names[at]), at);
    }
  EXPECT_EQ(FindName(index, keys, "k0c"), KEPPositionIndex::kNone);

  // The batch search agrees with the one by one, for names there and not.
  Queries queries{&keys, {}};
  for (std::uint32_t at = 0; at < n; at += 3) queries.names.push_back(keys.names[at]);
  queries.names.push_back("absent");
  queries.names.push_back("k1c");
  std::vector<std::uint32_t> found;
  index.FindAll(static_cast<std::uint32_t>(queries.names.size()), queries, found);
  ASSERT_EQ(found.size(), queries.names.size());
  for (std::size_t q = 0; q < found.size(); ++q)
    EXPECT_EQ(found[q], FindName(index, keys, queries.names[q])) << queries.names[q];
}

INSTANTIATE_TEST_SUITE_P(Sizes, PositionIndexBuild,
                         testing::Values(BuildCase{"FewInOrder", 40, false},
                                         BuildCase{"ManyByRegion", 30000, false},
                                         BuildCase{"ManySharingHashes", 30000, true}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(PositionIndex, InsertsOneAfterAnotherAcrossEveryGrowthAndRefusesARepeat) {
  Names keys = Generated(20000, true);
  KEPPositionIndex index;
  for (std::uint32_t at = 0; at < keys.names.size(); ++at) ASSERT_TRUE(index.Insert(at, keys));
  keys.names.push_back("k7b");
  EXPECT_FALSE(index.Insert(20000, keys));
  EXPECT_EQ(index.Size(), 20000u);
  EXPECT_EQ(index.Extent(), 20000u);
  for (std::uint32_t at = 0; at < 20000; ++at) ASSERT_EQ(FindName(index, keys, keys.names[at]), at);
  index.Clear();
  EXPECT_EQ(FindName(index, keys, "k7b"), KEPPositionIndex::kNone);
}

}  // namespace
