#include "KEPDialog.h"

#include "KEPDialogListener.h"
#include "KEPJournal.h"

#include <algorithm>

KEPImplementPlatformClass(KEPDialog, KEPCommand)

namespace {
KEPDialogListener* g_listener = nullptr;

// Local, so that it inlines where dialogs change: most sessions have no listener.
void Tell(const KEPDialog& dialog, bool wasShown) {
  if (g_listener == nullptr || wasShown == dialog.IsShown()) return;
  if (dialog.IsShown())
    g_listener->DialogShown(dialog);
  else
    g_listener->DialogHidden(dialog);
}

std::vector<KEPDialog*>& Live() {
  static std::vector<KEPDialog*> dialogs;
  return dialogs;
}
}  // namespace

KEPDialog::KEPDialog(KEPDialog* parent, const KEPString& name, KEPDlgStyle style)
    : KEPCommand(name, KEPCommandModeUndefined), _pParent(parent), _style(style) {
  Live().push_back(this);
}

KEPDialog::~KEPDialog() { std::erase(Live(), this); }

void KEPDialog::SetVisibility(int value) {
  KEPJournalCall(this, "SetVisibility", value);
  const bool wasShown = IsShown();
  _visibility = value;
  Tell(*this, wasShown);
}

void KEPDialog::SetListener(KEPDialogListener* listener) { g_listener = listener; }

void KEPDialog::TellVisibility(bool wasShown) const { Tell(*this, wasShown); }

const std::vector<KEPDialog*>& KEPDialog::LiveDialogs() { return Live(); }
