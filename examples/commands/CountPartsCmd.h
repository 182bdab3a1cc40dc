// CountPartsCmd: counts the parts of the edited product and says how many there are. The whole
// work runs when the command starts: no dialog, no pick.
#pragma once

#include "KEPVALGenericCmd_OnlyOperation.h"

class CountPartsCmd : public KEPVALGenericCmd_OnlyOperation {
 public:
  CountPartsCmd();

 protected:
  HRESULT Finalize(KEPUnicodeString& message) override;
};
