/*
 * Adds OK and Cancel notifications to a dialog window. Both are made with the dialog and released
 * with it, and the getters lend them to clients without adding a reference.
 */
#include "KEPDlgDialog.h"

#include "KEPFaults.h"
#include "KEPJournal.h"
#include "KEPNotification.h"

KEPImplementPlatformClass(KEPDlgDialog, KEPDlgWindow)

// Made by the platform itself, out of reach of the allocation switch (see KEPBaseUnknown.h).
KEPDlgDialog::KEPDlgDialog(KEPDialog* parent, const KEPString& name, KEPDlgStyle style)
    : KEPDlgWindow(parent, name, style),
      _pOK(KEPNotification::Make("DiaOK")),
      _pCancel(KEPNotification::Make("DiaCANCEL")) {
  KEPJournalCall(this, "KEPDlgDialog", parent, name, KEPHex{style});
}

KEPDlgDialog::~KEPDlgDialog() {
  _pCancel->Release();
  _pOK->Release();
}

KEPNotification* KEPDlgDialog::GetDiaOKNotification() const {
  // The member itself is untouched by the fault switch, so the destructor still releases the
  // notification after a getter has given null. The journal shows the pointer actually given.
  auto* given = KEPFaults::GivesNull("KEPDlgDialog::GetDiaOKNotification") ? nullptr : _pOK;
  KEPJournalCall(this, "GetDiaOKNotification").Returns(given);
  return given;
}

KEPNotification* KEPDlgDialog::GetDiaCANCELNotification() const {
  auto* given = KEPFaults::GivesNull("KEPDlgDialog::GetDiaCANCELNotification") ? nullptr : _pCancel;
  KEPJournalCall(this, "GetDiaCANCELNotification").Returns(given);
  return given;
}
