#include "KEPDlgWindow.h"

#include "KEPJournal.h"
#include "KEPNotification.h"

KEPImplementPlatformClass(KEPDlgWindow, KEPDialog)

KEPDlgWindow::KEPDlgWindow(KEPDialog* parent, const KEPString& name, KEPDlgStyle style)
    : KEPDialog(parent, name, style), _pClose(::new KEPNotification("WindClose")) {}

KEPDlgWindow::~KEPDlgWindow() { _pClose->Release(); }

KEPNotification* KEPDlgWindow::GetWindCloseNotification() const {
  KEPJournalCall(this, "GetWindCloseNotification").Returns(_pClose);
  return _pClose;
}
