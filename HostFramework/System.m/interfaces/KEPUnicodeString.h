// KEPUnicodeString: texts that the user sees (end messages, titles), held as UTF-8.
#pragma once

#include "KEPHostFramework_export.h"

#include <string>

class KEPHOST_API KEPUnicodeString {
 public:
  KEPUnicodeString() = default;
  KEPUnicodeString(const char* utf8);  // NOLINT(google-explicit-constructor): texts are literals
  KEPUnicodeString(const std::string& utf8) : _utf8(utf8) {}  // NOLINT(google-explicit-constructor)

  /// Length in characters (code points), not in bytes: "Pièce" has 5.
  int GetLengthInChar() const;
  const char* ConvertToUTF8() const { return _utf8.c_str(); }
  const std::string& Text() const { return _utf8; }
  bool IsEmpty() const { return _utf8.empty(); }

  bool operator==(const KEPUnicodeString& other) const { return _utf8 == other._utf8; }

 private:
  std::string _utf8;
};
