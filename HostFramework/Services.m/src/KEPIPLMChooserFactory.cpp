#include "KEPIPLMChooserFactory.h"

#include "KEPDlgWindow.h"
#include "KEPFaults.h"
#include "KEPIPLMChooser.h"
#include "KEPJournal.h"
#include "KEPPLMCatalogue.h"

KEPIPLMChooserFactory::KEPIPLMChooserFactory() = default;
KEPIPLMChooserFactory::~KEPIPLMChooserFactory() = default;

HRESULT KEPIPLMChooserFactory::CreateChooser(KEPDlgWindow* parent, KEPString name,
                                             KEPIPLMChooser*& chooser) {
  KEPJournalCall call(this, "CreateChooser", parent, name);
  if (KEPFaults::Get().noChooser) {
    call.Returns(KEPHex{static_cast<ULONG>(E_FAIL)});
    return E_FAIL;
  }
  // Made by the platform, not by a client's new-expression: the allocation fault switch does not
  // apply.
  chooser = ::new KEPIPLMChooser(parent, name);
  if (KEPPLMCatalogue* catalogue = KEPPLMCatalogue::Installed()) catalogue->NoteChooser(chooser);
  call.Returns(chooser);
  return S_OK;
}

ULONG KEPIPLMChooserFactory::Release() {
  KEPJournalCall call(this, "Release");
  const ULONG left = KEPBaseUnknown::Release();
  call.Returns(static_cast<int>(left));
  return left;
}
