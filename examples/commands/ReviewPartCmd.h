// ReviewPartCmd: picks one part to put on the review list. Only parts of the edited product are
// accepted, unless a compare is open: then parts of the compared product are accepted too. The
// library's selection filter makes that decision.
#pragma once

#include "KEPVALGenericCmd_OneSelThenOperation.h"

#include <string>

class ReviewPartCmd : public KEPVALGenericCmd_OneSelThenOperation {
 public:
  ReviewPartCmd();

 protected:
  unsigned char IsSelectionValid(void* data) override;
  HRESULT TreatASelection(KEPBaseUnknown* object) override;
  HRESULT Finalize(KEPUnicodeString& message) override;

 private:
  std::string _part;
};
