#include "KEPVidFraWindow.h"

#include "KEPJournal.h"
#include "KEPNotification.h"

KEPImplementPlatformClass(KEPVidFraWindow, KEPDialog)

KEPVidFraWindow::KEPVidFraWindow(KEPDialog* parent, const KEPString& name)
    : KEPDialog(parent, name), _pClose(::new KEPNotification("FraClose")) {}

KEPVidFraWindow::~KEPVidFraWindow() { _pClose->Release(); }

void KEPVidFraWindow::SetVisibleFlag(int flag) {
  KEPJournalCall(this, "SetVisibleFlag", flag);
  const bool wasShown = IsShown();
  SetShown(flag != 0);
  TellVisibility(wasShown);
}

KEPNotification* KEPVidFraWindow::GetCloseNotification() const {
  KEPJournalCall(this, "GetCloseNotification").Returns(_pClose);
  return _pClose;
}
