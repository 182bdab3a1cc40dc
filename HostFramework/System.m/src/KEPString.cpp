/*
 * Holds text either inside the object or, when long, in a heap block it owns, with a tag byte at
 * kInline telling which. Moves copy the raw bytes and leave the source empty.
 */
#include "KEPString.h"

#include "KEPJournal.h"

#include <cassert>

KEPString::KEPString(KEPString&& other) noexcept {
  std::memcpy(_bytes, other._bytes, sizeof _bytes);
  // Both objects now hold the same block pointer; making the source inline leaves one owner.
  other.SetInline(0);
}

KEPString& KEPString::operator=(const KEPString& other) {
  // The copy is complete before the old text is released.
  if (this != &other) *this = KEPString(other);
  return *this;
}

KEPString& KEPString::operator=(KEPString&& other) noexcept {
  if (this == &other) return *this;
  if (IsLong()) delete[] LongText();
  std::memcpy(_bytes, other._bytes, sizeof _bytes);
  other.SetInline(0);
  return *this;
}

// Overwrites the bytes without releasing a block held before. The size must fit in 32 bits.
void KEPString::TakeLong(const char* text, std::size_t size) {
  assert(size <= UINT32_MAX && "a name of more than 4 GB");
  auto* block = new char[size + 1];
  std::memcpy(block, text, size);
  block[size] = '\0';
  const auto stored = static_cast<std::uint32_t>(size);
  std::memcpy(_bytes, &block, sizeof block);
  std::memcpy(_bytes + sizeof block, &stored, sizeof stored);
  _bytes[kInline] = static_cast<char>(kLong);
}

int KEPString::ReplaceSubString(const KEPString& from, const KEPString& to) {
  int result = -1;
  if (from.Size() > 0) {
    std::string text = Text();
    // Only the first occurrence is replaced: "-" to "+" in "a-b-c" gives "a+b-c" and returns 1,
    // the offset in bytes from 0; -1 means no match.
    const auto at = text.find(from.View());
    if (at != std::string::npos) {
      text.replace(at, from.Size(), to.View());
      *this = KEPString(text);
      result = static_cast<int>(at);
    }
  }
  KEPJournalCall("KEPString", "ReplaceSubString", from, to).Returns(result);
  return result;
}

bool KEPString::operator==(const char* text) const {
  return text != nullptr && View() == std::string_view(text);
}
