#include "KEPVidFraDialog.h"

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
  KEPJournalCall(this, "GetButtonCollection").Returns(_pButtons);
  return _pButtons;
}

KEPVidLayCollection* KEPVidFraDialog::MakeButtonCollection() {
  KEPJournalCall(this, "MakeButtonCollection");
  if (_pButtons == nullptr) _pButtons = ::new KEPVidLayCollection("Buttons");
  return _pButtons;
}

KEPVidCtlButton* KEPVidFraDialog::AddButton(const KEPString& name) {
  KEPJournalCall(this, "AddButton", name);
  auto* button = ::new KEPVidCtlButton(name);
  MakeButtonCollection()->Append(button);
  return button;
}
