// SettingsCmd: a settings dialog: the units (a choice), highlighting, and whether fasteners and
// bearings are shown (check boxes). OK applies them to the edited product through the product
// services (units and highlighting as its properties, the check boxes by showing or hiding every
// part of that type); Cancel or closing the window leaves everything as it was. Either way the
// user is told which.
#pragma once

#include "KEPVALGenericCmd_DlgThenOperation.h"

class KEPDialogField;

class SettingsCmd : public KEPVALGenericCmd_DlgThenOperation {
 public:
  SettingsCmd();

 protected:
  KEPDlgDialog* BuildDialog(KEPDialog* parent) override;
  HRESULT Finalize(KEPUnicodeString& message) override;
  HRESULT Cancel(KEPUnicodeString& message) override;
  using KEPVALGenericCmd_DlgThenOperation::Cancel;  // the engine's cancellation stays as it is

 private:
  // Borrowed: the dialog holds them, and the command holds the dialog until it is destroyed.
  KEPDialogField* _pUnits = nullptr;
  KEPDialogField* _pHighlight = nullptr;
  KEPDialogField* _pFasteners = nullptr;
  KEPDialogField* _pBearings = nullptr;
};
