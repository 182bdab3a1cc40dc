#include "KEPDialog.h"

#include "KEPJournal.h"

#include <algorithm>

KEPImplementPlatformClass(KEPDialog, KEPCommand)

namespace {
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
  _visibility = value;
}

const std::vector<KEPDialog*>& KEPDialog::LiveDialogs() { return Live(); }
