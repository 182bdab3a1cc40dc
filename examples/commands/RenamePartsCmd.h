// RenamePartsCmd: takes the parts of the current selection, opens a dialog that proposes new names
// (each with the suffix "-RevB"), and renames them when the user clicks "Ok".
#pragma once

#include "KEPVALGenericCmd_MultipleSelAndDlgThenOperation.h"

#include <string>
#include <vector>

class RenamePartsCmd : public KEPVALGenericCmd_MultipleSelAndDlgThenOperation {
 public:
  RenamePartsCmd();

 protected:
  HRESULT TreatASelection(KEPListValKEPBaseUnknown_var* objects) override;
  KEPVidFraDialog* BuildDialog() override;
  HRESULT Finalize(KEPUnicodeString& message) override;
  HRESULT Cancel(KEPUnicodeString& message) override;
  using KEPVALGenericCmd_MultipleSelAndDlgThenOperation::Cancel;

 private:
  std::vector<std::string> _names;
};
