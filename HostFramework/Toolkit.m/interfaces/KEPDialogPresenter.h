// KEPDialogPresenter: whoever draws the toolkit's windows for a person. The toolkit tells it when a
// dialog, a dialog frame or a chooser window becomes visible and when it stops being visible (also
// when a visible window is destroyed), when a field of a dialog changed its value (set by the
// command, or by the person through the session), and hands it each message box to show. A
// headless session installs none: its windows then exist only as the session's record, as they
// always have.
//
// Calls come from inside the session's event, while client code runs: an implementation draws and
// returns, and never sends a user action back into the session from these calls. The window it
// makes for a dialog must not outlive Hidden: the dialog may be destroyed right after.
#pragma once

#include "KEPDlgNotify.h"
#include "KEPHostFramework_export.h"

class KEPDialog;
class KEPDialogField;

class KEPHOST_API KEPDialogPresenter : public KEPMessageBoxPolicy {
 public:
  ~KEPDialogPresenter() override = default;
  /// `dialog` has become visible (borrowed; valid until the matching Hidden).
  virtual void Shown(KEPDialog& dialog) { (void)dialog; }
  /// `dialog` is no longer visible, or is being destroyed while visible: then only its address
  /// may be used (its derived parts are gone).
  virtual void Hidden(KEPDialog& dialog) { (void)dialog; }
  /// A field of `dialog` has a new value (both borrowed for the call).
  virtual void FieldChanged(KEPDialog& dialog, const KEPDialogField& field) {
    (void)dialog;
    (void)field;
  }
  /// The box, modal: returns once the person has closed it, with the button (1: OK).
  int Display(KEPDlgNotify& box, const KEPUnicodeString& message,
              const KEPUnicodeString& title) override {
    (void)box;
    (void)message;
    (void)title;
    return 1;
  }
};
