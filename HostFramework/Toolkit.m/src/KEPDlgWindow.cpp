#include "KEPDlgWindow.h"

#include "KEPFaults.h"
#include "KEPJournal.h"
#include "KEPNotification.h"

KEPImplementPlatformClass(KEPDlgWindow, KEPDialog)

// Made by the platform itself, out of reach of the allocation switch (see KEPBaseUnknown.h).
KEPDlgWindow::KEPDlgWindow(KEPDialog* parent, const KEPString& name, KEPDlgStyle style)
    : KEPDialog(parent, name, style), _pClose(KEPNotification::Make("WindClose")) {}

KEPDlgWindow::~KEPDlgWindow() {
  HideAsDestroyed();
  _pClose->Release();
}

KEPNotification* KEPDlgWindow::GetWindCloseNotification() const {
  auto* given = KEPFaults::GivesNull("KEPDlgWindow::GetWindCloseNotification") ? nullptr : _pClose;
  KEPJournalCall(this, "GetWindCloseNotification").Returns(given);
  return given;
}
