/*
 * Turns option texts into sizes and counts without ever wrapping. Both parsers take the leading
 * digits off a view with ReadDigits and then judge what is left: ParseCount wants nothing there,
 * ParseSize reads it as a unit. Each builds its refusal text first and returns it from whichever
 * check fails.
 */
#include "OptionValues.h"

#include "InputLimits.h"
#include "Quoting.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>

namespace kepnav {
namespace {

/// Reads the leading digits of `text` into `value`; false when there are none or they do not fit.
bool ReadDigits(std::string_view& text, std::size_t& value) {
  std::size_t used = 0;
  value = 0;
  for (; used < text.size() && std::isdigit(static_cast<unsigned char>(text[used])); ++used) {
    const auto digit = static_cast<std::size_t>(text[used] - '0');
    // Tested before multiplying, as unsigned arithmetic would wrap silently. With 64 bits,
    // 1844674407370955161 may still take a 5 but not a 6.
    if (value > (std::numeric_limits<std::size_t>::max() - digit) / 10) return false;
    value = value * 10 + digit;
  }
  text.remove_prefix(used);
  return used > 0;
}

// Only `a` is lowered, so `b` must be given in lower case.
bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
  return true;
}

/// The power of 1024 that a unit stands for; -1 for a word that is no unit.
int UnitPower(std::string_view unit) {
  if (unit.empty() || SameLetters(unit, "b")) return 0;
  constexpr std::string_view kPrefixes = "kmgtpe";
  const std::size_t power =
      kPrefixes.find(static_cast<char>(std::tolower(static_cast<unsigned char>(unit[0]))));
  if (power == std::string_view::npos) return -1;
  const std::string_view rest = unit.substr(1);
  // The index counts from 0 and the power from 1: 'm' is at 1, so "M", "MB" and "MiB" give 2,
  // while "Mbit" gives -1.
  if (rest.empty() || SameLetters(rest, "b") || SameLetters(rest, "ib"))
    return static_cast<int>(power) + 1;
  return -1;
}

/// The first size the machine cannot count ("16EiB" where sizes have 64 bits).
std::string SizeBound() {
  constexpr int kBits = std::numeric_limits<std::size_t>::digits;
  constexpr std::array<const char*, 7> kUnits = {"B", "KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
  // 64 bits give 1 << 4 = 16 and unit 6, "16EiB"; 32 bits give "4GiB".
  return std::to_string(1u << (kBits % 10)) + kUnits[std::min<std::size_t>(kBits / 10, 6)];
}

}  // namespace

OptionValue<std::size_t> ParseSize(std::string_view text) {
  const std::string what = "expected a size from 1 byte to below " + SizeBound() +
                           ", in bytes or with a unit (512KiB, 64MiB, 1GiB), not " + Quoted(text);
  std::string_view rest = text;
  std::size_t value = 0;
  if (!ReadDigits(rest, value)) return what;
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  const int power = UnitPower(rest);
  if (power < 0) return what;
  for (int i = 0; i < power; ++i) {
    // "16EiB" reaches 2^54 after five rounds, one more than the limit here, and is refused;
    // "15EiB" passes.
    if (value > std::numeric_limits<std::size_t>::max() / 1024) return what;
    value *= 1024;
  }
  if (value == 0) return what;
  return value;
}

OptionValue<int> ParseCount(std::string_view text, int least, int most) {
  const std::string what = "expected a whole number from " + std::to_string(least) + " to " +
                           std::to_string(most) + ", not " + Quoted(text);
  std::string_view rest = text;
  std::size_t value = 0;
  // The bounds are compared as std::size_t, so `least` and `most` must not be negative. A number
  // too large for int is refused here, before the narrowing cast.
  if (!ReadDigits(rest, value) || !rest.empty() || value < static_cast<std::size_t>(least) ||
      value > static_cast<std::size_t>(most))
    return what;
  return static_cast<int>(value);
}

}  // namespace kepnav
