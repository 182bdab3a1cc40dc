#include "KEPVidCtlButton.h"

#include "KEPJournal.h"
#include "KEPNotification.h"

KEPImplementPlatformClass(KEPVidCtlButton, KEPVidWidget)

KEPVidCtlButton::KEPVidCtlButton(const KEPString& name)
    : KEPVidWidget(name), _pClick(::new KEPNotification("Click")) {
  KEPJournalCall(this, "KEPVidCtlButton", name);
}

KEPVidCtlButton::~KEPVidCtlButton() { _pClick->Release(); }

KEPNotification* KEPVidCtlButton::GetClickNotification() const {
  KEPJournalCall(this, "GetClickNotification").Returns(_pClick);
  return _pClick;
}
