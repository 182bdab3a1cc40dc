#include "KEPVidFraDialog.h"

#include "KEPFaults.h"
#include "KEPJournal.h"
#include "KEPVidCtlButton.h"
#include "KEPVidLayCollection.h"

KEPImplementPlatformClass(KEPVidFraDialog, KEPVidFraWindow)

KEPVidFraDialog::KEPVidFraDialog(KEPDialog* parent, const KEPString& name)
    : KEPVidFraWindow(parent, name) {
  KEPJournalCall(this, "KEPVidFraDialog", parent, name);
}

KEPVidFraDialog::~KEPVidFraDialog() {
  if (_pButtons) _pButtons->Release();
}

KEPVidLayCollection* KEPVidFraDialog::GetButtonCollection() const {
  auto* given = KEPFaults::GivesNull("KEPVidFraDialog::GetButtonCollection") ? nullptr : _pButtons;
  KEPJournalCall(this, "GetButtonCollection").Returns(given);
  return given;
}

KEPVidLayCollection* KEPVidFraDialog::MakeButtonCollection() {
  KEPJournalCall(this, "MakeButtonCollection");
  // ::new, not the class allocator: made by the platform itself (see KEPBaseUnknown.h).
  if (_pButtons == nullptr) _pButtons = ::new KEPVidLayCollection("Buttons");
  return _pButtons;
}

KEPVidCtlButton* KEPVidFraDialog::AddButton(const KEPString& name) {
  KEPJournalCall(this, "AddButton", name);
  // ::new, not the class allocator: made by the platform itself (see KEPBaseUnknown.h).
  auto* button = ::new KEPVidCtlButton(name);
  MakeButtonCollection()->Append(button);
  return button;
}
