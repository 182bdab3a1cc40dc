/*
 * Turns a visible flag into the dialog's shown state and owns the close notification lent to
 * clients.
 */
#include "KEPVidFraWindow.h"

#include "KEPFaults.h"
#include "KEPJournal.h"
#include "KEPNotification.h"

KEPImplementPlatformClass(KEPVidFraWindow, KEPDialog)

// Made by the platform itself, out of reach of the allocation switch (see KEPBaseUnknown.h).
KEPVidFraWindow::KEPVidFraWindow(KEPDialog* parent, const KEPString& name)
    : KEPDialog(parent, name), _pClose(KEPNotification::Make("FraClose")) {}

KEPVidFraWindow::~KEPVidFraWindow() {
  // Done before the release, so that observers told of the hiding still meet a frame with its
  // close notification.
  HideAsDestroyed();
  _pClose->Release();
}

void KEPVidFraWindow::SetVisibleFlag(int flag) {
  KEPJournalCall(this, "SetVisibleFlag", flag);
  // Taken before SetShown, since TellVisibility informs the listener only if the state differs
  // from this one.
  const bool wasShown = IsShown();
  SetShown(flag != 0);
  TellVisibility(wasShown);
}

KEPNotification* KEPVidFraWindow::GetCloseNotification() const {
  auto* given = KEPFaults::GivesNull("KEPVidFraWindow::GetCloseNotification") ? nullptr : _pClose;
  KEPJournalCall(this, "GetCloseNotification").Returns(given);
  return given;
}
