// KEPVidFraDialog: a modern dialog frame with a collection of standard buttons. A new dialog has no
// button collection; client code makes one with MakeButtonCollection and fills it. Buttons sit in
// rows under the dialog's fields: AddButton adds to the last row, NewButtonRow starts another.
#pragma once

#include "KEPHostFramework_export.h"
#include "KEPVidFraWindow.h"

#include <vector>

class KEPVidCtlButton;
class KEPVidLayCollection;

class KEPHOST_API KEPVidFraDialog : public KEPVidFraWindow {
  KEPDeclareClass;

 public:
  /// `parent` may be null.
  KEPVidFraDialog(KEPDialog* parent, const KEPString& name);
  ~KEPVidFraDialog() override;

  /// The standard buttons, or null while the dialog has none.
  KEPVidLayCollection* GetButtonCollection() const;

  // --- Building side (client dialogs, tests) ---------------------------------------------------
  /// The button collection, made empty on the first call; owned by the dialog.
  KEPVidLayCollection* MakeButtonCollection();
  /// Adds a new button named `name` to the button collection (made if need be) and returns it,
  /// borrowed: the collection holds it.
  KEPVidCtlButton* AddButton(const KEPString& name);
  KEPVidLayCollection* ButtonCollection() const { return _pButtons; }
  /// Buttons added after this go in a new row (below the ones added so far).
  void NewButtonRow();
  /// The buttons row by row, top first; an empty row started last is left out.
  std::vector<std::vector<KEPVidCtlButton*>> ButtonRows() const;

 private:
  KEPVidLayCollection* _pButtons = nullptr;  // owned; null until made
  std::vector<int> _rowStarts;               // index in the collection of each row's first button
};
