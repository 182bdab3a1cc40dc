// KEPText: the one way the host program and the stand-in's readers quote a name or a text in what
// they say: in double quotes, as the session
// language writes a quoted word, so that a name reads unambiguously whatever it holds and a user
// can paste it back into a script, where it reads as exactly that name. Inside the quotes `"` and
// `\` are escaped by a backslash, a line feed, a carriage return and a tab are `\n`, `\r` and
// `\t`, and every other control byte and every byte that is not part of UTF-8 text is `\xHH`: a
// name from a data file may hold any byte, and none of them may split a line of a transcript or an
// error, or reach a terminal as a control. Graphviz reads quoted strings alike, so the graphs
// escape their texts with it too.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// Header-only, so that a part of the host program that links nothing of the stand-in (its script
/// parser) quotes as the rest does.
namespace KEPText {

/// The length of the UTF-8 sequence that starts `text` at `at` (a well-formed one of 2 to 4
/// bytes: no overlong form, no surrogate, nothing past U+10FFFF), or 0 when none starts there.
inline std::size_t Utf8SequenceAt(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;  // the range of the second byte, narrower after some leads
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (at + length > text.size() || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  return length;
}

/// True when Escaped(text) differs from `text` but for `"` and `\`: when it holds a control byte
/// or a byte that is not part of UTF-8 text.
inline bool HoldsUnprintable(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) return true;
    if (c < 0x80) {
      ++i;
      continue;
    }
    const std::size_t length = Utf8SequenceAt(text, i);
    if (length == 0) return true;
    i += length;
  }
  return false;
}

/// Gives `put` the characters of `text` escaped as in a quoted word, one at a time: allocates
/// nothing, so a signal handler may use it too.
template <class Put>
void EscapeInto(std::string_view text, Put&& put) {
  constexpr const char* kHex = "0123456789ABCDEF";
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80) {
      if (const std::size_t length = Utf8SequenceAt(text, i)) {
        for (std::size_t k = 0; k < length; ++k) put(text[i + k]);
        i += length;
        continue;
      }
    } else if (byte >= 0x20 && byte != 0x7F) {
      if (c == '"' || c == '\\') put('\\');
      put(c);
      ++i;
      continue;
    }
    put('\\');
    if (c == '\n') {
      put('n');
    } else if (c == '\r') {
      put('r');
    } else if (c == '\t') {
      put('t');
    } else {
      put('x');
      put(kHex[byte >> 4]);
      put(kHex[byte & 0xF]);
    }
    ++i;
  }
}

/// `text` escaped as in a quoted word, without the quotes around it.
inline std::string Escaped(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  EscapeInto(text, [&](char c) { escaped += c; });
  return escaped;
}

inline std::string Quoted(std::string_view text) { return "\"" + Escaped(text) + "\""; }

/// `text` as it is when it holds nothing unprintable, else escaped: for a name or a text shown
/// without quotes (a file name before its line number, a hook's argument, a box's message).
inline std::string Printable(std::string_view text) {
  return HoldsUnprintable(text) ? Escaped(text) : std::string(text);
}

}  // namespace KEPText
