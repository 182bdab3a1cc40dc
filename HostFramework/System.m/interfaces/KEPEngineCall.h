// KEPEngineCall: one call of the engine into client code (a command's Activate or Cancel, a guard,
// an action, a notification handler). Its journal line is written first, so that what the call
// journals itself follows it; its call frame (KEPCallInProgress) keeps the callee alive while it
// runs. Result notes the truth value the call gave at the end of its line.
//
//   if (KEPEngineCall call{command, "Activate", nullptr, nullptr})
//     command->Activate(nullptr, nullptr);
#pragma once

#include "KEPBaseUnknown.h"
#include "KEPHostFramework_export.h"
#include "KEPJournal.h"

#include <cstddef>

class KEPHOST_API KEPEngineCall {
 public:
  template <class... Args>
  KEPEngineCall(KEPBaseUnknown* callee, const char* operation, const Args&... args)
      : _frame(callee) {
    if (KEPJournal::IsOn()) Write(callee, operation, kep_journal::Arg(args)...);
  }
  KEPEngineCall(const KEPEngineCall&) = delete;
  KEPEngineCall& operator=(const KEPEngineCall&) = delete;

  /// False when the call is not to be made (see KEPCallInProgress).
  explicit operator bool() const { return static_cast<bool>(_frame); }
  /// Gives `value` back after noting it on the call's line (`-> true`).
  bool Result(bool value) {
    if (_position != kNoLine) KEPJournal::Amend(_position, value ? " -> true" : " -> false");
    return value;
  }

 private:
  static constexpr std::size_t kNoLine = static_cast<std::size_t>(-1);
  template <class... Texts>
  void Write(const KEPBaseUnknown* callee, const char* operation, const Texts&... args) {
    KEPJournalCall line(callee, operation, KEPJournalRaw{args}...);
    _position = line.Flush();
  }

  KEPCallInProgress _frame;
  std::size_t _position = kNoLine;
};
