/*
 * Builds a dialog's buttons and remembers how they are split into rows. AddButton appends to a
 * collection that MakeButtonCollection creates on first need; NewButtonRow records the
 * collection's current size as a row start, and ButtonRows later cuts the collection at those
 * positions.
 */
#include "KEPVidFraDialog.h"

#include "KEPFaults.h"
#include "KEPJournal.h"
#include "KEPVidCtlButton.h"
#include "KEPVidLayCollection.h"

KEPImplementPlatformClass(KEPVidFraDialog, KEPVidFraWindow)

KEPVidFraDialog::KEPVidFraDialog(KEPDialog* parent, const KEPString& name)
    : KEPVidFraWindow(parent, name) {
  KEPJournalCall(this, "KEPVidFraDialog", parent, name);
}

KEPVidFraDialog::~KEPVidFraDialog() {
  if (_pButtons) _pButtons->Release();
}

KEPVidLayCollection* KEPVidFraDialog::GetButtonCollection() const {
  auto* given = KEPFaults::GivesNull("KEPVidFraDialog::GetButtonCollection") ? nullptr : _pButtons;
  KEPJournalCall(this, "GetButtonCollection").Returns(given);
  return given;
}

KEPVidLayCollection* KEPVidFraDialog::MakeButtonCollection() {
  KEPJournalCall(this, "MakeButtonCollection");
  // ::new, not the class allocator: made by the platform itself (see KEPBaseUnknown.h).
  if (_pButtons == nullptr) _pButtons = ::new KEPVidLayCollection("Buttons");
  return _pButtons;
}

KEPVidCtlButton* KEPVidFraDialog::AddButton(const KEPString& name) {
  KEPJournalCall(this, "AddButton", name);
  // ::new, not the class allocator: made by the platform itself (see KEPBaseUnknown.h).
  auto* button = ::new KEPVidCtlButton(name);
  // The collection takes over the only reference made here, so the button returned is borrowed and
  // must not be released by the caller.
  MakeButtonCollection()->Append(button);
  return button;
}

void KEPVidFraDialog::NewButtonRow() {
  KEPJournalCall(this, "NewButtonRow");
  _rowStarts.push_back(_pButtons ? static_cast<int>(_pButtons->Widgets().size()) : 0);
}

std::vector<std::vector<KEPVidCtlButton*>> KEPVidFraDialog::ButtonRows() const {
  std::vector<std::vector<KEPVidCtlButton*>> rows(1);
  if (_pButtons == nullptr) return {};
  const auto& widgets = _pButtons->Widgets();
  std::size_t next = 0;
  for (std::size_t i = 0; i < widgets.size(); ++i) {
    // With three buttons and starts {0, 2, 2}, the rows are the first two buttons, then the third:
    // a start that finds the current row empty opens no other.
    while (next < _rowStarts.size() && static_cast<std::size_t>(_rowStarts[next]) <= i) {
      if (!rows.back().empty()) rows.emplace_back();
      ++next;
    }
    // The cast gives null for null entries and for widgets that are not buttons, so these are
    // skipped although they count in the positions.
    if (auto* button = dynamic_cast<KEPVidCtlButton*>(widgets[i])) rows.back().push_back(button);
  }
  if (rows.back().empty()) rows.pop_back();
  return rows;
}
