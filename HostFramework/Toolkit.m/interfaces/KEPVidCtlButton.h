// KEPVidCtlButton: a push button of a modern dialog frame; it sends its click notification when the
// user clicks it (KEPSessionDialogs::ClickButton).
#pragma once

#include "KEPHostFramework_export.h"
#include "KEPVidWidget.h"

class KEPNotification;

class KEPHOST_API KEPVidCtlButton : public KEPVidWidget {
  KEPDeclareClass;

 public:
  explicit KEPVidCtlButton(const KEPString& name);
  ~KEPVidCtlButton() override;

  KEPNotification* GetClickNotification() const;

 private:
  KEPNotification* _pClick;  // owned
};
