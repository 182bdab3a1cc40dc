// CollectPartsCmd: opens a dialog and collects every part the user picks while it is open. OK
// reports the collection; Cancel or closing the dialog abandons it.
#pragma once

#include "KEPVALGenericCmd_OneSelAndDlgThenOperation.h"

#include <string>
#include <vector>

class CollectPartsCmd : public KEPVALGenericCmd_OneSelAndDlgThenOperation {
 public:
  CollectPartsCmd();

 protected:
  KEPDlgDialog* BuildDialog(KEPDialog* parent) override;
  HRESULT TreatASelection(KEPBaseUnknown* object) override;
  HRESULT Finalize(KEPUnicodeString& message) override;
  HRESULT Cancel(KEPUnicodeString& message) override;
  using KEPVALGenericCmd_OneSelAndDlgThenOperation::Cancel;

 private:
  std::vector<std::string> _collected;
};
