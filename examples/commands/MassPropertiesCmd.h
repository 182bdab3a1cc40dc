// MassPropertiesCmd: the volume, area and centre of mass of the parts selected, together, at a
// uniform density, in the model's units; a part whose surface is open (so that its volume is not
// a solid's) is named.
#pragma once

#include "KEPVALGenericCmd_MultipleSelAndOperation.h"

#include <string>

class MassPropertiesCmd : public KEPVALGenericCmd_MultipleSelAndOperation {
 public:
  MassPropertiesCmd();

 protected:
  HRESULT TreatASelection(KEPListValKEPBaseUnknown_var* objects) override;
  HRESULT Finalize(KEPUnicodeString& message) override;

 private:
  std::string _message;
};
