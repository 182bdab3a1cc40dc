/*
 * Keeps the journal, a process-wide list of text lines. A KEPJournalCall builds its line in Start
 * from a subject, an operation and arguments already turned into text by the Arg overloads; Append
 * extends it and Flush moves it into the list. Add returns the line's position, with which Amend
 * can lengthen it later.
 */
#include "KEPJournal.h"

#include <cstdio>
#include <new>
#include <utility>

bool KEPJournal::_on = false;

namespace {
std::vector<std::string>& Storage() {
  static std::vector<std::string> lines;
  return lines;
}
}  // namespace

std::size_t KEPJournal::Add(std::string line) {
  Storage().push_back(std::move(line));
  return Storage().size() - 1;
}

void KEPJournal::Amend(std::size_t position, const std::string& suffix) {
  // A position past the end, as after Clear, is ignored.
  if (position < Storage().size()) Storage()[position] += suffix;
}
const std::vector<std::string>& KEPJournal::Lines() { return Storage(); }

void KEPJournal::AddRelease(const KEPBaseUnknown* object, unsigned long left) {
  KEPJournalCall(object, "Release").Returns(static_cast<long long>(left));
}

void KEPJournal::AddDestruction(const KEPBaseUnknown* object) {
  Add("destroy(" + kep_journal::Subject(object) + ")");
}

void KEPJournal::AddLength(const KEPUnicodeString& text, int length) {
  KEPJournalCall("KEPUnicodeString", "GetLengthInChar", text).Returns(length);
}
void KEPJournal::Clear() { Storage().clear(); }

namespace kep_journal {
std::string Arg(const char* text) { return text ? "\"" + std::string(text) + "\"" : "null"; }
std::string Arg(const KEPString& text) { return "\"" + text.Text() + "\""; }
std::string Arg(const KEPUnicodeString& text) { return "\"" + text.Text() + "\""; }
std::string Arg(std::nullptr_t) { return "null"; }
std::string Arg(long long value) { return std::to_string(value); }
std::string Arg(KEPHex word) {
  // "0x", at most 16 digits for 64 bits and the terminator take 19 characters.
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "0x%llx", static_cast<unsigned long long>(word.value));
  return buffer;
}
std::string Subject(const KEPBaseUnknown* object) {
  if (object == nullptr) return "null";
  return object->JournalName() + "#" + std::to_string(object->Serial());
}
std::string Arg(const KEPBaseUnknown* object) { return Subject(object); }
}  // namespace kep_journal

// Subject KEPIType, operation Named and the argument "Box" give KEPIType::Named("Box"). The string
// is constructed in place here, so Flush has to destroy it.
void KEPJournalCall::Start(const std::string& subject, const char* operation,
                           std::vector<std::string> args) {
  ::new (&_line) std::string(subject);
  // Without an operation the subject stands alone, as for the free function
  // fct_RetrieveMetaObject.
  if (operation != nullptr && *operation != '\0') _line += std::string("::") + operation;
  _line += "(";
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i > 0) _line += ", ";
    _line += args[i];
  }
  _line += ")";
}

void KEPJournalCall::Append(const std::string& tail) { _line += tail; }

std::size_t KEPJournalCall::Flush() {
  if (!_on) return 0;
  // Cleared first, so that a second Flush neither adds the line again nor destroys the string
  // twice.
  _on = false;
  const std::size_t position = KEPJournal::Add(std::move(_line));
  _line.~basic_string();
  return position;
}
