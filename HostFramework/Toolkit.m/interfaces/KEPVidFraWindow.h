// KEPVidFraWindow: a modern dialog frame. It is shown and hidden by its visible flag (1 shows, 0
// hides) and sends its close notification when the user closes it (KEPSessionDialogs::CloseFrame).
// It is a KEPDialog, so the toolkit's list of live dialogs and the session's record of what is on
// screen see it like a classic window.
#pragma once

#include "KEPDialog.h"
#include "KEPHostFramework_export.h"

class KEPNotification;

class KEPHOST_API KEPVidFraWindow : public KEPDialog {
  KEPDeclareClass;

 public:
  /// `parent` may be null.
  KEPVidFraWindow(KEPDialog* parent, const KEPString& name);
  ~KEPVidFraWindow() override;

  /// 1 shows the frame, 0 hides it (any other non-zero value shows it too).
  void SetVisibleFlag(int flag);
  int GetVisibleFlag() const { return IsShown() ? 1 : 0; }
  KEPNotification* GetCloseNotification() const;

 private:
  KEPNotification* _pClose;  // owned
};
