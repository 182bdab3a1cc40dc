// HideSelectionCmd: hides every part of the current selection at once and says which.
#pragma once

#include "KEPVALGenericCmd_MultipleSelAndOperation.h"

#include <string>

class HideSelectionCmd : public KEPVALGenericCmd_MultipleSelAndOperation {
 public:
  HideSelectionCmd();

 protected:
  HRESULT TreatASelection(KEPListValKEPBaseUnknown_var* objects) override;
  HRESULT Finalize(KEPUnicodeString& message) override;

 private:
  std::string _hidden;
  int _count = 0;
};
