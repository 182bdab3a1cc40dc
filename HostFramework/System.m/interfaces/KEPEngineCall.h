// KEPEngineCall: one call of the engine into client code (a command's Activate or Cancel, a
// notification handler, a guard, an action). Its journal line is written first, so that what the
// call journals itself follows it; its call frame (KEPCallInProgress) keeps the callee alive while
// it runs.
//
//   if (KEPEngineCall call{command, "Activate", nullptr, nullptr})
//     command->Activate(nullptr, nullptr);
//
// A call that answers a truth value (a guard, an action) goes through Truth, which notes the
// answer at the end of the call's line (`Cmd#3::Guard(Cond1) -> true`).
#pragma once

#include "KEPBaseUnknown.h"
#include "KEPHostFramework_export.h"
#include "KEPJournal.h"

#include <string>
#include <utility>

class KEPHOST_API KEPEngineCall {
 public:
  template <class... Args>
  KEPEngineCall(KEPBaseUnknown* callee, const char* operation, const Args&... args)
      : _frame(callee) {
    if (KEPJournal::IsOn()) KEPJournalCall(callee, operation, args...);
  }
  KEPEngineCall(const KEPEngineCall&) = delete;
  KEPEngineCall& operator=(const KEPEngineCall&) = delete;

  /// False when the call is not to be made (see KEPCallInProgress).
  explicit operator bool() const { return static_cast<bool>(_frame); }
  /// Makes the call; an exception from it is noted for the engine and goes on
  /// (KEPCallInProgress::Run).
  template <class Call>
  decltype(auto) Run(Call&& call) {
    return _frame.Run(std::forward<Call>(call));
  }

  /// Runs `call` (which answers a bool) on `callee` inside a call frame, as `operation(label())`;
  /// false when the call is not to be made. Off, the journal costs the test of its flag alone:
  /// the label is made only for a line that is written.
  template <class Label, class Call>
  static bool Truth(KEPBaseUnknown* callee, const char* operation, Label label, Call call) {
    if (!KEPJournal::IsOn()) {
      KEPCallInProgress frame{callee};
      return frame && frame.Run(call);
    }
    const std::size_t line = KEPJournalCall(callee, operation, KEPJournalRaw{label()}).Flush();
    KEPCallInProgress frame{callee};
    const bool value = frame && frame.Run(call);
    KEPJournal::Amend(line, value ? " -> true" : " -> false");
    return value;
  }

 private:
  KEPCallInProgress _frame;
};
