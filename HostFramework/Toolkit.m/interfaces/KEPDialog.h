// KEPDialog: a window of the dialog toolkit; a command, so that its events reach commands through
// notifications. Dialogs are created by client code with new and ended by
// RequestDelayedDestruction. The toolkit keeps the list of live dialogs, so the session can find
// what is on screen.
//
// A dialog holds fields (KEPDialogField) in a column, in the order they were added; the buttons
// come after them (OK and Cancel of a classic dialog, the rows of a modern frame).
#pragma once

#include "KEPCommand.h"
#include "KEPHostFramework_export.h"

#include <cstdint>
#include <string>
#include <vector>

class KEPDialogField;
enum class KEPFieldKind;
class KEPDialogListener;

/// Style word of dialogs and message boxes; passed through by the toolkit.
using KEPDlgStyle = std::uint64_t;

class KEPDialogPresenter;

class KEPHOST_API KEPDialog : public KEPCommand {
  KEPDeclareClass;

 public:
  /// 2 shows the dialog, 4 hides it.
  static constexpr int Shown = 2;
  static constexpr int Hidden = 4;

  KEPDialog(KEPDialog* parent, const KEPString& name, KEPDlgStyle style = 0);
  KEPDialog(const KEPDialog&) = delete;
  KEPDialog& operator=(const KEPDialog&) = delete;
  ~KEPDialog() override;

  void SetVisibility(int value);
  int GetVisibility() const { return _visibility; }
  bool IsShown() const { return _visibility == Shown; }
  KEPDialog* GetParent() const { return _pParent; }
  KEPDlgStyle GetStyle() const { return _style; }

  // --- Fields ---------------------------------------------------------------------------------
  /// Places a field at the end of the column and takes over the creator's reference on it; gives
  /// it back, borrowed. Null, and the field released, when it is null, already placed, or its
  /// name is empty or taken in this dialog.
  KEPDialogField* AddField(KEPDialogField* field);
  /// Makes and places a field of this kind (see AddField); the shorthands of the usual ones.
  KEPDialogField* AddField(KEPFieldKind kind, const std::string& name);
  KEPDialogField* AddLabel(const std::string& name, const std::string& text);
  KEPDialogField* AddTextField(const std::string& name, const std::string& text = {});
  KEPDialogField* AddCheckBox(const std::string& name, bool checked);
  KEPDialogField* AddChoice(const std::string& name, std::vector<std::string> choices,
                            int index = 0);
  KEPDialogField* AddNumberField(const std::string& name, double value);
  /// The fields in column order, top first.
  const std::vector<KEPDialogField*>& Fields() const { return _fields; }
  /// The field of that name, or null.
  KEPDialogField* FindField(const std::string& name) const;

  /// Every live dialog, in creation order.
  static const std::vector<KEPDialog*>& LiveDialogs();
  /// The one listener told when a dialog is shown or hidden (the session's); null: none. Not
  /// owned.
  static void SetListener(KEPDialogListener* listener);
  /// Who is told when a dialog becomes visible or stops being so (borrowed; null: nobody).
  static void SetPresenter(KEPDialogPresenter* presenter);
  static KEPDialogPresenter* GetPresenter();

 protected:
  /// Tells the listener when the dialog's being shown changed from `wasShown`.
  void TellVisibility(bool wasShown) const;
  /// Changes the visibility without a journal line (the modern frames' own flag).
  void SetShown(bool shown) { ChangeVisibility(shown ? Shown : Hidden); }
  /// A window destroyed while shown is no longer on screen: the listener and the presenter are told
  /// it is hidden, without a journal line. The window classes (classic windows, dialog frames) call
  /// it first in their destructors, so that it is told while the dialog is still of its kind.
  void HideAsDestroyed();
  /// The same for a message box while it is up: the presenter draws it in Display, not as a window.
  void SetShownAsBox(bool shown) { _visibility = shown ? Shown : Hidden; }

 private:
  /// Every change of visibility passes here, so that the presenter hears of each one once.
  void ChangeVisibility(int value);

  friend class KEPDialogField;
  /// Tells the listener that a field of this dialog changed (the field calls it).
  static void TellFieldChanged(const KEPDialogField& field, const std::string& before);

  KEPDialog* _pParent;
  KEPDlgStyle _style;
  int _visibility = Hidden;
  std::vector<KEPDialogField*> _fields;  // one reference each
};
