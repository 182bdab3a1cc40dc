// SettingsCmd: a settings dialog. OK keeps the settings, Cancel or closing the window leaves them
// as they were; either way the user is told which.
#pragma once

#include "KEPVALGenericCmd_DlgThenOperation.h"

class SettingsCmd : public KEPVALGenericCmd_DlgThenOperation {
 public:
  SettingsCmd();

 protected:
  KEPDlgDialog* BuildDialog(KEPDialog* parent) override;
  HRESULT Finalize(KEPUnicodeString& message) override;
  HRESULT Cancel(KEPUnicodeString& message) override;
  using KEPVALGenericCmd_DlgThenOperation::Cancel;  // the engine's cancellation stays as it is
};
