// KEPDlgDialog: a classic dialog with OK and Cancel; it sends the matching notification when the
// user presses one (and its window's close notification when the user closes it).
#pragma once

#include "KEPDlgWindow.h"
#include "KEPHostFramework_export.h"

class KEPHOST_API KEPDlgDialog : public KEPDlgWindow {
  KEPDeclareClass;

 public:
  KEPDlgDialog(KEPDialog* parent, const KEPString& name, KEPDlgStyle style = 0);
  ~KEPDlgDialog() override;

  KEPNotification* GetDiaOKNotification() const;
  KEPNotification* GetDiaCANCELNotification() const;

 private:
  KEPNotification* _pOK;      // owned
  KEPNotification* _pCancel;  // owned
};
