/*
 * Renames the selected parts from what is typed in a dialog. TreatASelection stores the parts with
 * a reference each, BuildDialog creates the fields and words its hint by the number of parts, and
 * Finalize reads the fields and renames part by part. The selection must be treated before the
 * dialog is built for the hint to fit, and the destructor releases the parts.
 */
#include "RenamePartsCmd.h"

#include "KEPBaseUnknown_var.h"
#include "KEPDialogField.h"
#include "KEPListValKEPBaseUnknown_var.h"
#include "KEPProductServices.h"
#include "KEPUnicodeString.h"
#include "KEPVidFraDialog.h"

RenamePartsCmd::RenamePartsCmd()
    : KEPVALGenericCmd_MultipleSelAndDlgThenOperation("RenameParts", "Selected", "Part", 0, 0,
                                                      KEPCommandModeExclusive) {}

RenamePartsCmd::~RenamePartsCmd() {
  for (KEPProductObject* part : _parts) part->Release();
}

HRESULT RenamePartsCmd::TreatASelection(KEPListValKEPBaseUnknown_var* objects) {
  for (int i = 1; objects && i <= objects->Size(); ++i) {
    // The objects are only lent for the hook: keep a reference of our own.
    if (auto* part = dynamic_cast<KEPProductObject*>((*objects)[i].Get())) {
      part->AddRef();
      _parts.push_back(part);
    }
  }
  return _parts.empty() ? E_FAIL : S_OK;
}

KEPVidFraDialog* RenamePartsCmd::BuildDialog() {
  // The command takes over the creator's reference; its "Ok" and "Cancel" buttons end it.
  auto* dialog = new KEPVidFraDialog(nullptr, "RenameDialog");
  if (dialog == nullptr) return nullptr;
  dialog->AddLabel("Hint", _parts.size() == 1 ? "New name, or a suffix to add"
                                              : "A suffix to add to every name");
  _pNewName = dialog->AddTextField("NewName");
  _pSuffix = dialog->AddTextField("Suffix", "-RevB");
  dialog->AddButton("Ok");
  dialog->AddButton("Cancel");
  return dialog;
}

HRESULT RenamePartsCmd::Finalize(KEPUnicodeString& message) {
  if (_parts.empty()) {
    message = KEPUnicodeString("Nothing selected: nothing renamed");
    return S_OK;
  }
  // A field pointer still null, as before BuildDialog has run, reads as empty text.
  const std::string newName = _pNewName ? _pNewName->GetText() : std::string();
  const std::string suffix = _pSuffix ? _pSuffix->GetText() : std::string();
  std::string renamed;
  std::string refused;
  int count = 0;
  for (KEPProductObject* part : _parts) {
    const std::string old = KEPProductServices::Name(part);
    // The typed name wins for a single part; otherwise the suffix is added: "Bolt" with "-RevB"
    // becomes "Bolt-RevB". An empty suffix gives the old name, which is skipped and not counted.
    const std::string name = _parts.size() == 1 && !newName.empty() ? newName : old + suffix;
    if (name == old) continue;
    // One refusal does not stop the others; the name that was tried, not the old one, is reported.
    if (FAILED(KEPProductServices::Rename(part, name))) {
      refused += (refused.empty() ? "" : ", ") + name;
      continue;
    }
    renamed += (count++ ? ", " : " ") + old + " -> " + name;
  }
  std::string text = count ? "Renamed " + std::to_string(count) + ":" + renamed : "Nothing renamed";
  if (!refused.empty()) text += "; refused (name taken or invalid): " + refused;
  message = KEPUnicodeString(text);
  return S_OK;
}

HRESULT RenamePartsCmd::Cancel(KEPUnicodeString& message) {
  message = KEPUnicodeString("Nothing renamed");
  return S_OK;
}
