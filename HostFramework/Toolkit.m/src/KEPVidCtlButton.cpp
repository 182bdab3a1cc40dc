#include "KEPVidCtlButton.h"

#include "KEPFaults.h"
#include "KEPJournal.h"
#include "KEPNotification.h"

KEPImplementPlatformClass(KEPVidCtlButton, KEPVidWidget)

// Made by the platform itself, out of reach of the allocation switch (see KEPBaseUnknown.h).
KEPVidCtlButton::KEPVidCtlButton(const KEPString& name)
    : KEPVidWidget(name), _pClick(KEPNotification::Make("Click")) {
  KEPJournalCall(this, "KEPVidCtlButton", name);
}

KEPVidCtlButton::~KEPVidCtlButton() { _pClick->Release(); }

KEPNotification* KEPVidCtlButton::GetClickNotification() const {
  auto* given = KEPFaults::GivesNull("KEPVidCtlButton::GetClickNotification") ? nullptr : _pClick;
  KEPJournalCall(this, "GetClickNotification").Returns(given);
  return given;
}
