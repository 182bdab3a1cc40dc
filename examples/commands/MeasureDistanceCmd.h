// MeasureDistanceCmd: asks for two parts in turn and tells how far apart they are: the minimum
// distance between their shapes and the nearest point of each, in the model's units.
#pragma once

#include "KEPVALGenericCmd_TwoSelThenOperation.h"

class KEPProductObject;

class MeasureDistanceCmd : public KEPVALGenericCmd_TwoSelThenOperation {
 public:
  MeasureDistanceCmd();
  ~MeasureDistanceCmd() override;

 protected:
  HRESULT TreatASelection(KEPBaseUnknown* object) override;
  HRESULT TreatASecondSelection(KEPBaseUnknown* object) override;
  HRESULT Finalize(KEPUnicodeString& message) override;

 private:
  KEPProductObject* _pFirst = nullptr;   // one reference, taken at the first pick
  KEPProductObject* _pSecond = nullptr;  // one reference, taken at the second pick
};
