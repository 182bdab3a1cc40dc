#include "KEPDialog.h"

#include "KEPDialogPresenter.h"
#include "KEPJournal.h"

#include <algorithm>

KEPImplementPlatformClass(KEPDialog, KEPCommand)

namespace {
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
  // A window drawn for this dialog must go with it.
  if (IsShown() && g_presenter) g_presenter->Hidden(*this);
  std::erase(Live(), this);
}

void KEPDialog::SetVisibility(int value) {
  KEPJournalCall(this, "SetVisibility", value);
  ChangeVisibility(value);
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

void KEPDialog::SetPresenter(KEPDialogPresenter* presenter) { g_presenter = presenter; }
KEPDialogPresenter* KEPDialog::GetPresenter() { return g_presenter; }

const std::vector<KEPDialog*>& KEPDialog::LiveDialogs() { return Live(); }
