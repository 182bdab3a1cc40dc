#include "KEPPLMChooserDialog.h"

#include "KEPNotification.h"

KEPImplementPlatformClass(KEPPLMChooserDialog, KEPDialog)

// Made by the platform itself, out of reach of the allocation switch (see KEPBaseUnknown.h).
KEPPLMChooserDialog::KEPPLMChooserDialog(KEPDialog* parent, const KEPString& name)
    : KEPDialog(parent, name),
      _pOK(KEPNotification::Make("PLMChooserOK")),
      _pCancel(KEPNotification::Make("PLMChooserCancel")) {}

KEPPLMChooserDialog::~KEPPLMChooserDialog() {
  _pCancel->Release();
  _pOK->Release();
}
