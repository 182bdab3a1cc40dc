// The journal: when on, every platform operation called through the public API, and every call of
// the engine into a command, appends one line. Tests compare it with a table. Off, it costs one
// branch per operation.
//
// Line form: `Subject::Operation(arg, arg) -> result`. Objects show as `Name#serial`, strings in
// double quotes, behaviour and style words in hex, other integers in decimal, null as `null`.
// Besides the calls, it records each Release with the count it leaves (`X#3::Release() -> 0`),
// each destruction (`destroy(X#3)`) and the truth value of each guard and action the engine runs.
#pragma once

#include "KEPBaseUnknown.h"
#include "KEPFastPath.h"
#include "KEPHostFramework_export.h"
#include "KEPString.h"
#include "KEPUnicodeString.h"

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

class KEPHOST_API KEPJournal {
 public:
  static bool IsOn() { return _on; }
  static void SetOn(bool on) {
    // Watched first: what the short routes kept is made real before the journal would see it.
    KEPFastPath::Watch(KEPFastPath::Journal, on);
    _on = on;
  }
  /// Appends a line; gives its position, for Amend.
  static std::size_t Add(std::string line);
  /// Appends `suffix` to the line at `position` (a call whose result is known only once what it
  /// journals itself has followed it). Nothing when the journal was cleared meanwhile.
  static void Amend(std::size_t position, const std::string& suffix);
  static const std::vector<std::string>& Lines();
  // The lines of the hottest operations, written out of line so that, off, their callers pay for
  // the test of IsOn alone: `X#3::Release() -> 0`, `destroy(X#3)`,
  // `KEPUnicodeString::GetLengthInChar("text") -> 4`.
  static void AddRelease(const KEPBaseUnknown* object, unsigned long left);
  static void AddDestruction(const KEPBaseUnknown* object);
  static void AddLength(const KEPUnicodeString& text, int length);
  static void Clear();

 private:
  static bool _on;
};

/// A word shown in hex (behaviour words, style words, statuses).
struct KEPHex {
  std::uint64_t value;
};

/// A status as the journal shows it: a 32-bit word in hex.
inline KEPHex KEPStatusWord(HRESULT status) { return KEPHex{static_cast<std::uint32_t>(status)}; }

/// A token shown as it is (labels of guards, actions and transitions).
struct KEPJournalRaw {
  std::string text;
};

/// The same, borrowed: a label that is copied only when the journal is on.
struct KEPJournalRawRef {
  const std::string& text;
};

namespace kep_journal {
KEPHOST_API std::string Arg(const char* text);
KEPHOST_API std::string Arg(const KEPString& text);
KEPHOST_API std::string Arg(const KEPUnicodeString& text);
KEPHOST_API std::string Arg(const KEPBaseUnknown* object);
KEPHOST_API std::string Arg(std::nullptr_t);
KEPHOST_API std::string Arg(long long value);
KEPHOST_API std::string Arg(KEPHex word);
inline std::string Arg(const KEPJournalRaw& raw) { return raw.text; }
inline std::string Arg(const KEPJournalRawRef& raw) { return raw.text; }
inline std::string Arg(bool value) { return value ? "true" : "false"; }
inline std::string Arg(int value) { return Arg(static_cast<long long>(value)); }
inline std::string Arg(long value) { return Arg(static_cast<long long>(value)); }
inline std::string Arg(unsigned value) { return Arg(static_cast<long long>(value)); }
inline std::string Arg(unsigned long long value) { return Arg(KEPHex{value}); }
inline std::string Arg(unsigned long value) { return Arg(KEPHex{value}); }
inline std::string Arg(unsigned char value) { return Arg(static_cast<long long>(value)); }
inline std::string Arg(const void* opaque) { return opaque ? "data" : "null"; }
template <class T>
requires std::is_base_of_v<KEPBaseUnknown, T> std::string Arg(T* object) {
  return Arg(static_cast<const KEPBaseUnknown*>(object));
}
KEPHOST_API std::string Subject(const KEPBaseUnknown* object);
}  // namespace kep_journal

/// Builds one journal line and writes it when the statement ends:
///   KEPJournalCall(this, "SetVisibility", value);
///   KEPJournalCall(this, "GetInitialState", name).Returns(state);
///
/// Off, a journalled statement costs the test of the journal's flag and nothing else: the line's
/// string is made only when the journal is on, and lives from then until the line is written.
class KEPHOST_API KEPJournalCall {
 public:
  template <class... Args>
  KEPJournalCall(const KEPBaseUnknown* self, const char* operation, const Args&... args)
      : _on(KEPJournal::IsOn()) {
    if (_on) Start(kep_journal::Subject(self), operation, {kep_journal::Arg(args)...});
  }
  template <class... Args>
  KEPJournalCall(const char* subject, const char* operation, const Args&... args)
      : _on(KEPJournal::IsOn()) {
    if (_on) Start(subject, operation, {kep_journal::Arg(args)...});
  }
  KEPJournalCall(const KEPJournalCall&) = delete;
  KEPJournalCall& operator=(const KEPJournalCall&) = delete;
  ~KEPJournalCall() {
    if (_on) Flush();
  }
  /// Writes the line now rather than when the statement ends; gives its position for
  /// KEPJournal::Amend (meaningless when the journal is off).
  std::size_t Flush();

  template <class R>
  KEPJournalCall& Returns(const R& result) {
    if (_on) Append(" -> " + kep_journal::Arg(result));
    return *this;
  }
  /// The tail of a service that hands out an object through an out-parameter: its status in hex
  /// and, when the status is a success, the object given (`-> 0x0, Name#4`).
  template <class R>
  KEPJournalCall& ReturnsStatus(HRESULT status, const R& given) {
    if (_on) {
      Append(" -> " + kep_journal::Arg(KEPStatusWord(status)));
      if (status >= 0) Append(", " + kep_journal::Arg(given));
    }
    return *this;
  }

 private:
  /// Makes the line (its string comes to life here).
  void Start(const std::string& subject, const char* operation, std::vector<std::string> args);
  void Append(const std::string& tail);
  bool _on;  // the line is being built and not yet written: `_line` is alive
  union {
    std::string _line;
  };
};
