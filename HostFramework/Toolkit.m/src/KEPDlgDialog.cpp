#include "KEPDlgDialog.h"

#include "KEPJournal.h"
#include "KEPNotification.h"

KEPImplementPlatformClass(KEPDlgDialog, KEPDlgWindow)

KEPDlgDialog::KEPDlgDialog(KEPDialog* parent, const KEPString& name, KEPDlgStyle style)
    : KEPDlgWindow(parent, name, style),
      _pOK(::new KEPNotification("DiaOK")),
      _pCancel(::new KEPNotification("DiaCANCEL")) {
  KEPJournalCall(this, "KEPDlgDialog", parent, name, KEPHex{style});
}

KEPDlgDialog::~KEPDlgDialog() {
  _pCancel->Release();
  _pOK->Release();
}

KEPNotification* KEPDlgDialog::GetDiaOKNotification() const {
  KEPJournalCall(this, "GetDiaOKNotification").Returns(_pOK);
  return _pOK;
}

KEPNotification* KEPDlgDialog::GetDiaCANCELNotification() const {
  KEPJournalCall(this, "GetDiaCANCELNotification").Returns(_pCancel);
  return _pCancel;
}
