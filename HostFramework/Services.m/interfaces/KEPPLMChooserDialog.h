// KEPPLMChooserDialog: the window of a PLM chooser. It is the sender of the chooser's OK and Cancel
// notifications: commands connect their agents to it. Made, shown, hidden and released by its
// chooser only. Not a classic window: the session's OK, Cancel and close of classic dialogs never
// reach it; the user works in it through the session's chooser actions.
#pragma once

#include "KEPDialog.h"
#include "KEPHostFramework_export.h"

class KEPNotification;

class KEPHOST_API KEPPLMChooserDialog : public KEPDialog {
  KEPDeclareClass;

 public:
  KEPPLMChooserDialog(KEPDialog* parent, const KEPString& name);
  ~KEPPLMChooserDialog() override;

  KEPNotification* OKNotification() const { return _pOK; }
  KEPNotification* CancelNotification() const { return _pCancel; }
  /// Shows or hides the window without a journal line: the chooser's own visibility call is the
  /// one journalled.
  void Show(bool shown) { SetShown(shown); }

 private:
  KEPNotification* _pOK;      // owned
  KEPNotification* _pCancel;  // owned
};
