#include "KEPDialog.h"

#include "KEPDialogListener.h"
#include "KEPDialogPresenter.h"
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
KEPDialogPresenter* g_presenter = nullptr;
}  // namespace

KEPDialog::KEPDialog(KEPDialog* parent, const KEPString& name, KEPDlgStyle style)
    : KEPCommand(name, KEPCommandModeUndefined), _pParent(parent), _style(style) {
  Live().push_back(this);
}

KEPDialog::~KEPDialog() {
  // A window drawn for a dialog that the window classes did not hide first (a chooser's, whose
  // end its chooser tells) must go with it.
  if (IsShown()) ChangeVisibility(Hidden);
  std::erase(Live(), this);
}

void KEPDialog::HideAsDestroyed() {
  if (!IsShown()) return;
  ChangeVisibility(Hidden);
  Tell(*this, true);
}

void KEPDialog::SetVisibility(int value) {
  KEPJournalCall(this, "SetVisibility", value);
  const bool wasShown = IsShown();
  ChangeVisibility(value);
  Tell(*this, wasShown);
}

void KEPDialog::ChangeVisibility(int value) {
  const bool wasShown = IsShown();
  _visibility = value;
  if (!g_presenter || wasShown == IsShown()) return;
  if (IsShown())
    g_presenter->Shown(*this);
  else
    g_presenter->Hidden(*this);
}

void KEPDialog::SetListener(KEPDialogListener* listener) { g_listener = listener; }

void KEPDialog::TellVisibility(bool wasShown) const { Tell(*this, wasShown); }

void KEPDialog::SetPresenter(KEPDialogPresenter* presenter) { g_presenter = presenter; }
KEPDialogPresenter* KEPDialog::GetPresenter() { return g_presenter; }

const std::vector<KEPDialog*>& KEPDialog::LiveDialogs() { return Live(); }
