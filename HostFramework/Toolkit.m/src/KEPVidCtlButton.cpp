#include "KEPVidCtlButton.h"

#include "KEPFaults.h"
#include "KEPJournal.h"
#include "KEPNotification.h"

KEPImplementPlatformClass(KEPVidCtlButton, KEPVidWidget)

// ::new, not the class allocator: made by the platform itself (see KEPBaseUnknown.h).
KEPVidCtlButton::KEPVidCtlButton(const KEPString& name)
    : KEPVidWidget(name), _pClick(::new KEPNotification("Click")) {
  KEPJournalCall(this, "KEPVidCtlButton", name);
}

KEPVidCtlButton::~KEPVidCtlButton() { _pClick->Release(); }

KEPNotification* KEPVidCtlButton::GetClickNotification() const {
  auto* given = KEPFaults::GivesNull("KEPVidCtlButton::GetClickNotification") ? nullptr : _pClick;
  KEPJournalCall(this, "GetClickNotification").Returns(given);
  return given;
}
