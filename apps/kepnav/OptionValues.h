// The values of kepnav's numeric options, read strictly: a size of the input limits
// (--max-data-size and the others) and a count of processes (--jobs). A value that is not one of
// these (a sign, a fraction, a word, a size past what the machine can count, zero) is refused
// with what the option takes, never wrapped or taken as "no limit".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

namespace kepnav {

/// A value read, or why it is refused ("expected ..., not \"abc\"").
template <class T>
using OptionValue = std::variant<T, std::string>;

/// A size in bytes, written as a whole number, alone or with a unit: B, KiB, MiB, GiB, TiB, PiB,
/// EiB (each 1024 times the one before; "K", "KB", "k" and the like read as KiB). From 1 byte to
/// the largest size the machine counts.
OptionValue<std::size_t> ParseSize(std::string_view text);

/// A whole number from `least` to `most`, written in decimal digits alone.
OptionValue<int> ParseCount(std::string_view text, int least, int most);

}  // namespace kepnav
