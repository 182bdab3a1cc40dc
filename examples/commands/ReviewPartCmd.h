// ReviewPartCmd: opens a review dialog with a text field "Note"; the user picks the part to review
// (the last pick counts) and types the note; OK adds the note to the part through the product
// services. Only parts of the edited product are accepted, unless a compare is open: then parts of
// the compared product are accepted too. The library's selection filter makes that decision.
#pragma once

#include "KEPVALGenericCmd_OneSelAndDlgThenOperation.h"

class KEPDialogField;
class KEPProductObject;

class ReviewPartCmd : public KEPVALGenericCmd_OneSelAndDlgThenOperation {
 public:
  ReviewPartCmd();
  ~ReviewPartCmd() override;

 protected:
  KEPDlgDialog* BuildDialog(KEPDialog* parent) override;
  unsigned char IsSelectionValid(void* data) override;
  HRESULT TreatASelection(KEPBaseUnknown* object) override;
  HRESULT Finalize(KEPUnicodeString& message) override;
  HRESULT Cancel(KEPUnicodeString& message) override;
  using KEPVALGenericCmd_OneSelAndDlgThenOperation::Cancel;

 private:
  KEPProductObject* _pPart = nullptr;  // one reference, taken at the pick
  // Borrowed: the dialog holds it, and the command holds the dialog until it is destroyed.
  KEPDialogField* _pNote = nullptr;
};
