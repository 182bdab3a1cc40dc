#include "KEPPLMChooserDialog.h"

#include "KEPNotification.h"

KEPImplementPlatformClass(KEPPLMChooserDialog, KEPDialog)

// ::new, not the class allocator: made by the platform itself (see KEPBaseUnknown.h).
KEPPLMChooserDialog::KEPPLMChooserDialog(KEPDialog* parent, const KEPString& name)
    : KEPDialog(parent, name),
      _pOK(::new KEPNotification("PLMChooserOK")),
      _pCancel(::new KEPNotification("PLMChooserCancel")) {}

KEPPLMChooserDialog::~KEPPLMChooserDialog() {
  _pCancel->Release();
  _pOK->Release();
}
