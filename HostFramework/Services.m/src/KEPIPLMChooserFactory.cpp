/*
 * Creates choosers and reports each to the installed catalogue, unless a failure from KEPFaults
 * stops it.
 */
#include "KEPIPLMChooserFactory.h"

#include "KEPDlgWindow.h"
#include "KEPFaults.h"
#include "KEPIPLMChooser.h"
#include "KEPJournal.h"
#include "KEPPLMCatalogue.h"

namespace {
constexpr KEPFailure kNoChooser{};
}  // namespace

KEPIPLMChooserFactory::KEPIPLMChooserFactory() = default;
KEPIPLMChooserFactory::~KEPIPLMChooserFactory() = default;

HRESULT KEPIPLMChooserFactory::CreateChooser(KEPDlgWindow* parent, KEPString name,
                                             KEPIPLMChooser*& chooser) {
  KEPJournalCall call(this, "CreateChooser", parent, name);
  const KEPFailure* failure = KEPFaults::Failure("KEPIPLMChooserFactory::CreateChooser");
  // The noChooser switch counts only when no failure was found for this operation, so a specific
  // failure decides the status.
  if (failure == nullptr && KEPFaults::Get().noChooser) failure = &kNoChooser;
  // On refusal `chooser` is left untouched. A failure with an object result still creates the
  // chooser, so the caller can get both a failing status and an object.
  if (failure != nullptr && failure->result == KEPFailure::Result::Null) {
    call.Returns(KEPStatusWord(failure->status));
    return failure->status;
  }
  // ::new, not the class allocator: made by the platform itself (see KEPBaseUnknown.h).
  chooser = ::new KEPIPLMChooser(parent, name);
  if (KEPPLMCatalogue* catalogue = KEPPLMCatalogue::Installed()) catalogue->NoteChooser(chooser);
  call.Returns(chooser);
  return failure != nullptr ? failure->status : S_OK;
}
