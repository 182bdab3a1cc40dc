// The numeric options' values: what each takes, and that everything else is refused with what it
// takes instead of wrapping, saturating or meaning "no limit".
#include "OptionValues.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

constexpr std::size_t kNone = 0;  // refused
// 2^64 - 1, the largest size that can be given, written out in digits below.
constexpr std::size_t kMost = std::numeric_limits<std::size_t>::max();

struct SizeCase {
  const char* text;
  // Zero can stand for "refused" because a size of zero is itself refused.
  std::size_t bytes;  // kNone: refused
};

TEST(KepnavOptionValues, SizesAreTakenOrRefusedWithWhatTheyTake) {
  // 15EiB and 2^64 - 1 need all 64 bits; with a narrower size_t the table would be wrong, so it
  // does not compile.
  static_assert(sizeof(std::size_t) == 8, "the cases below count in 64 bits");
  // Units count in powers of 1024 however they are written: 2k and 2KB are both 2048. Case does
  // not matter, and a blank may stand before the unit. The upper edge is tried from both sides:
  // 16EiB is 16 * 2^60 and 16384PiB is 2^14 * 2^50, both 2^64 and one too many, while 15EiB still
  // fits.
  const SizeCase cases[] = {
      {"1", 1},
      {"100", 100},
      {"512KiB", 512 << 10},
      {"64MiB", std::size_t{64} << 20},
      {"1GiB", std::size_t{1} << 30},
      {"2k", 2048},
      {"2KB", 2048},
      {"3 mib", std::size_t{3} << 20},
      {"7B", 7},
      {"15EiB", std::size_t{15} << 60},
      {"18446744073709551615", kMost},
      // Zero, signs, wrapping negatives, 2^64 and past it, fractions, words, units alone.
      {"0", kNone},
      {"0KiB", kNone},
      {"-1", kNone},
      {"-18446744073709551615", kNone},
      {"+5", kNone},
      {"18446744073709551616", kNone},
      {"99999999999999999999999", kNone},
      {"16EiB", kNone},
      {"16384PiB", kNone},
      {"1.5MiB", kNone},
      {"abc", kNone},
      {"", kNone},
      {"KiB", kNone},
      {"5 apples", kNone},
      {"5KiBs", kNone},
  };
  for (const SizeCase& c : cases) {
    // Gives either the size or the error as a string, so the type held tells whether the text was
    // taken.
    const auto value = kepnav::ParseSize(c.text);
    if (c.bytes == kNone) {
      // Must end the test on failure, as std::get throws when the other type is held.
      ASSERT_TRUE(std::holds_alternative<std::string>(value)) << c.text;
      EXPECT_EQ(std::get<std::string>(value),
                "expected a size from 1 byte to below 16EiB, in bytes or with a unit (512KiB, "
                "64MiB, 1GiB), not \"" +
                    std::string(c.text) + "\"");
    } else {
      ASSERT_TRUE(std::holds_alternative<std::size_t>(value)) << c.text;
      EXPECT_EQ(std::get<std::size_t>(value), c.bytes) << c.text;
    }
  }
}

TEST(KepnavOptionValues, CountsAreTakenInTheirRangeOnly) {
  // 4294967297 is 2^32 + 1 and would pass as 1 if it were cut to 32 bits. 1024 and 1025 stand on
  // either side of the upper limit. A blank in front is refused, as is anything after the digits.
  const struct {
    const char* text;
    int count;  // 0: refused
  } cases[] = {{"1", 1},   {"8", 8},    {"1024", 1024},    {"0", 0},
               {"-1", 0},  {"1025", 0}, {"4294967297", 0}, {"99999999999999999999", 0},
               {"abc", 0}, {"2x", 0},   {"", 0},           {" 2", 0}};
  for (const auto& c : cases) {
    // Both limits belong to the range, and the error below repeats them as they were passed.
    const auto value = kepnav::ParseCount(c.text, 1, 1024);
    if (c.count == 0) {
      ASSERT_TRUE(std::holds_alternative<std::string>(value)) << c.text;
      EXPECT_EQ(std::get<std::string>(value),
                "expected a whole number from 1 to 1024, not \"" + std::string(c.text) + "\"");
    } else {
      ASSERT_TRUE(std::holds_alternative<int>(value)) << c.text;
      EXPECT_EQ(std::get<int>(value), c.count) << c.text;
    }
  }
}

}  // namespace
