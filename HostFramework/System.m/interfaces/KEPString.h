// KEPString: 8-bit names (commands, states, agents, accesses, headers).
//
// Two words: a name of up to 15 bytes (nearly every one) is kept inside the string itself, a
// longer one in a block of its own. Names are in every command, agent and state, so their size is
// most of what a waiting command costs.
#pragma once

#include "KEPHostFramework_export.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

class KEPHOST_API KEPString {
 public:
  KEPString() noexcept { SetInline(0); }
  // Inline, as the copy: a name written as a literal is measured and copied where it is written.
  KEPString(const char* text) {  // NOLINT(google-explicit-constructor): names are literals
    if (text == nullptr) text = "";
    Take(text, std::strlen(text));
  }
  KEPString(const std::string& text) {  // NOLINT(google-explicit-constructor)
    Take(text.data(), text.size());
  }
  KEPString(const KEPString& other) {
    if (other.IsLong())
      TakeLong(other.LongText(), other.Size());
    else
      std::memcpy(_bytes, other._bytes, sizeof _bytes);
  }
  KEPString(KEPString&& other) noexcept;
  KEPString& operator=(const KEPString& other);
  KEPString& operator=(KEPString&& other) noexcept;
  ~KEPString() {
    if (IsLong()) delete[] LongText();
  }

  /// The text, zero-terminated; valid until the string changes.
  const char* ConvertToChar() const { return IsLong() ? LongText() : _bytes; }
  /// A copy of the text.
  std::string Text() const { return std::string(View()); }
  std::string_view View() const { return {ConvertToChar(), Size()}; }
  int GetLengthInChar() const { return static_cast<int>(Size()); }

  /// Replaces the first occurrence of `from` by `to`. Returns the position of the replacement, or
  /// -1 when `from` does not occur (the string is then unchanged).
  int ReplaceSubString(const KEPString& from, const KEPString& to);

  bool operator==(const KEPString& other) const { return View() == other.View(); }
  bool operator==(const char* text) const;
  bool operator<(const KEPString& other) const { return View() < other.View(); }

 private:
  // The last byte tells the two forms apart: inline, it is 15 minus the size (so a text of 15
  // bytes ends on it as on its terminator); for a long text, kLong, the text's block and size being
  // in the bytes before it.
  static constexpr std::size_t kInline = sizeof(void*) + 7;
  static constexpr unsigned char kLong = 0xFF;
  bool IsLong() const { return static_cast<unsigned char>(_bytes[kInline]) == kLong; }
  char* LongText() const {
    char* text;
    std::memcpy(&text, _bytes, sizeof text);
    return text;
  }
  std::size_t Size() const {
    if (!IsLong()) return kInline - static_cast<unsigned char>(_bytes[kInline]);
    std::uint32_t size;
    std::memcpy(&size, _bytes + sizeof(char*), sizeof size);
    return size;
  }
  void SetInline(std::size_t size) {
    _bytes[size] = '\0';
    _bytes[kInline] = static_cast<char>(kInline - size);
  }
  /// Takes a copy of `size` bytes at `text`; the string holds no block when called.
  void Take(const char* text, std::size_t size) {
    if (size > kInline) return TakeLong(text, size);
    std::memcpy(_bytes, text, size);
    SetInline(size);
  }
  void TakeLong(const char* text, std::size_t size);

  alignas(void*) char _bytes[kInline + 1];
};
