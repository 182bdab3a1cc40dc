#include "KEPDlgWindow.h"

#include "KEPFaults.h"
#include "KEPJournal.h"
#include "KEPNotification.h"

KEPImplementPlatformClass(KEPDlgWindow, KEPDialog)

// ::new, not the class allocator: made by the platform itself (see KEPBaseUnknown.h).
KEPDlgWindow::KEPDlgWindow(KEPDialog* parent, const KEPString& name, KEPDlgStyle style)
    : KEPDialog(parent, name, style), _pClose(::new KEPNotification("WindClose")) {}

KEPDlgWindow::~KEPDlgWindow() {
  HideAsDestroyed();
  _pClose->Release();
}

KEPNotification* KEPDlgWindow::GetWindCloseNotification() const {
  auto* given = KEPFaults::GivesNull("KEPDlgWindow::GetWindCloseNotification") ? nullptr : _pClose;
  KEPJournalCall(this, "GetWindCloseNotification").Returns(given);
  return given;
}
