/*
 * Hands out a new chooser factory on each successful call, unless the fault switches demand a
 * failure.
 */
#include "KEPPLMUIBasicServices.h"

#include "KEPFaults.h"
#include "KEPIPLMChooserFactory.h"
#include "KEPJournal.h"

namespace {
constexpr KEPFailure kNoFactory{};
}  // namespace

HRESULT KEPPLMUIBasicServices::GetPLMChooserFactory(KEPIPLMChooserFactory*& factory) {
  KEPJournalCall call("KEPPLMUIBasicServices", "GetPLMChooserFactory");
  const KEPFailure* failure = KEPFaults::Failure("KEPPLMUIBasicServices::GetPLMChooserFactory");
  // A failure armed by name goes first; the general switch applies only when none is armed.
  if (failure == nullptr && KEPFaults::Get().noChooserFactory) failure = &kNoFactory;
  // A Null failure leaves the caller's factory pointer untouched. Other armed failures go on to
  // make a factory and return it together with their status.
  if (failure != nullptr && failure->result == KEPFailure::Result::Null) {
    call.Returns(KEPStatusWord(failure->status));
    return failure->status;
  }
  // ::new, not the class allocator: made by the platform itself (see KEPBaseUnknown.h).
  factory = ::new KEPIPLMChooserFactory;
  call.Returns(factory);
  return failure != nullptr ? failure->status : S_OK;
}
