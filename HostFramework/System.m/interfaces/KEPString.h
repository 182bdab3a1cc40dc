// KEPString: 8-bit names (commands, states, agents, accesses, headers).
#pragma once

#include "KEPHostFramework_export.h"

#include <string>

class KEPHOST_API KEPString {
 public:
  KEPString() = default;
  KEPString(
      const char* text);  // NOLINT(google-explicit-constructor): names are written as literals
  KEPString(const std::string& text) : _text(text) {}  // NOLINT(google-explicit-constructor)

  /// The text, zero-terminated; valid until the string changes.
  const char* ConvertToChar() const { return _text.c_str(); }
  const std::string& Text() const { return _text; }
  int GetLengthInChar() const { return static_cast<int>(_text.size()); }

  /// Replaces the first occurrence of `from` by `to`. Returns the position of the replacement, or
  /// -1 when `from` does not occur (the string is then unchanged).
  int ReplaceSubString(const KEPString& from, const KEPString& to);

  bool operator==(const KEPString& other) const { return _text == other._text; }
  bool operator==(const char* text) const;
  bool operator<(const KEPString& other) const { return _text < other._text; }

 private:
  std::string _text;
};
