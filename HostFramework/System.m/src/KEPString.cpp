#include "KEPString.h"

#include "KEPJournal.h"

#include <cstring>

KEPString::KEPString(const char* text) : _text(text ? text : "") {}

int KEPString::ReplaceSubString(const KEPString& from, const KEPString& to) {
  int result = -1;
  if (!from._text.empty()) {
    const auto at = _text.find(from._text);
    if (at != std::string::npos) {
      _text.replace(at, from._text.size(), to._text);
      result = static_cast<int>(at);
    }
  }
  KEPJournalCall("KEPString", "ReplaceSubString", from, to).Returns(result);
  return result;
}

bool KEPString::operator==(const char* text) const {
  return text != nullptr && std::strcmp(_text.c_str(), text) == 0;
}
