// Where used: the user picks a part and reads which assemblies of the product hold a part of that
// name.
#pragma once

#include "KEPVALGenericCmd_OneSelThenOperation.h"

#include <string>

class WhereUsedCmd : public KEPVALGenericCmd_OneSelThenOperation {
 public:
  WhereUsedCmd()
      : KEPVALGenericCmd_OneSelThenOperation("WhereUsed", "PickPart", "Part", 0, 0,
                                             KEPCommandModeExclusive) {}

 protected:
  HRESULT TreatASelection(KEPBaseUnknown* object) override;
  HRESULT Finalize(KEPUnicodeString& message) override;

 private:
  std::string _answer;
};
