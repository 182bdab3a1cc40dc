// ShowPropertiesCmd: waits for the pick of one part and shows its properties: its name, its type,
// the assembly it belongs to, the properties set on it, and whether it is hidden.
#pragma once

#include "KEPVALGenericCmd_OneSelThenOperation.h"

#include <string>

class ShowPropertiesCmd : public KEPVALGenericCmd_OneSelThenOperation {
 public:
  ShowPropertiesCmd();

 protected:
  HRESULT TreatASelection(KEPBaseUnknown* object) override;
  HRESULT Finalize(KEPUnicodeString& message) override;

 private:
  std::string _properties;
};
