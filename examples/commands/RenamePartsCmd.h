// RenamePartsCmd: takes the parts of the current selection and opens a dialog with two text
// fields: "NewName", the new name when one part is selected, and "Suffix" (at first "-RevB"),
// added to each name otherwise or when no new name is typed. "Ok" renames the parts through the
// product services; a name that a sibling already has is refused and told.
#pragma once

#include "KEPVALGenericCmd_MultipleSelAndDlgThenOperation.h"

#include <string>
#include <vector>

class KEPDialogField;
class KEPProductObject;

class RenamePartsCmd : public KEPVALGenericCmd_MultipleSelAndDlgThenOperation {
 public:
  RenamePartsCmd();
  ~RenamePartsCmd() override;

 protected:
  HRESULT TreatASelection(KEPListValKEPBaseUnknown_var* objects) override;
  KEPVidFraDialog* BuildDialog() override;
  HRESULT Finalize(KEPUnicodeString& message) override;
  HRESULT Cancel(KEPUnicodeString& message) override;
  using KEPVALGenericCmd_MultipleSelAndDlgThenOperation::Cancel;

 private:
  std::vector<KEPProductObject*> _parts;  // one reference each, taken at the selection
  // Borrowed: the dialog holds them, and the command holds the dialog until it is destroyed.
  KEPDialogField* _pNewName = nullptr;
  KEPDialogField* _pSuffix = nullptr;
};
