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
  if (boxed == nullptr || KEPFaults::Get().unboxFails) {
    line.Returns(KEPStatusWord(TypeMismatch));
    return TypeMismatch;
  }
  text = boxed->_text;
  line.Returns(KEPStatusWord(S_OK));
  return S_OK;
}
