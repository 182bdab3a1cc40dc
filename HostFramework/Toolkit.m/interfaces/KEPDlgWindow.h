// KEPDlgWindow: a classic toolkit window; it sends its close notification when the user closes it.
#pragma once

#include "KEPDialog.h"
#include "KEPHostFramework_export.h"

class KEPNotification;

class KEPHOST_API KEPDlgWindow : public KEPDialog {
  KEPDeclareClass;

 public:
  KEPDlgWindow(KEPDialog* parent, const KEPString& name, KEPDlgStyle style = 0);
  ~KEPDlgWindow() override;

  KEPNotification* GetWindCloseNotification() const;

 private:
  KEPNotification* _pClose;  // owned
};
