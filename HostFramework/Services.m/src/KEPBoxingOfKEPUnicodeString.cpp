/*
 * Wraps a text in an object that can travel as a KEPBaseUnknown, and copies the text out again
 * when the object proves to be such a box.
 */
#include "KEPBoxingOfKEPUnicodeString.h"

#include "KEPError.h"
#include "KEPFaults.h"
#include "KEPJournal.h"

KEPImplementPlatformClass(KEPBoxingOfKEPUnicodeString, KEPBaseUnknown)

KEPBoxingOfKEPUnicodeString::KEPBoxingOfKEPUnicodeString(const KEPUnicodeString& text)
    : _text(text) {
  KEPJournalCall(this, "KEPBoxingOfKEPUnicodeString", text);
}

KEPBoxingOfKEPUnicodeString::~KEPBoxingOfKEPUnicodeString() = default;

HRESULT KEPBoxingOfKEPUnicodeString::Unbox(const KEPBaseUnknown_var& value,
                                           KEPUnicodeString& text) {
  KEPJournalCall line("KEPBoxingOfKEPUnicodeString", "Unbox", value.Get());
  const auto* boxed = dynamic_cast<const KEPBoxingOfKEPUnicodeString*>(value.Get());
  const KEPFailure* failure = KEPFaults::StepFailure(
      "KEPBoxingOfKEPUnicodeString::Unbox", KEPFaults::Get().unboxFails ? 1 : 0, TypeMismatch);
  // A wrong type comes before any failure found: null or an object of another class gives
  // TypeMismatch. On either refusal `text` keeps what it held.
  if (boxed == nullptr || (failure != nullptr && failure->result == KEPFailure::Result::Null)) {
    const HRESULT status = boxed == nullptr ? TypeMismatch : failure->status;
    line.Returns(KEPStatusWord(status));
    return status;
  }
  // A failure whose result is an object still delivers the text; only the status returned differs
  // from S_OK.
  text = boxed->_text;
  const HRESULT status = failure != nullptr ? failure->status : S_OK;
  line.Returns(KEPStatusWord(status));
  return status;
}
