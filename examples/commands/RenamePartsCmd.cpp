#include "RenamePartsCmd.h"

#include "KEPBaseUnknown_var.h"
#include "KEPListValKEPBaseUnknown_var.h"
#include "KEPUnicodeString.h"
#include "KEPVidFraDialog.h"
#include "KepnavPlugin.h"

RenamePartsCmd::RenamePartsCmd()
    : KEPVALGenericCmd_MultipleSelAndDlgThenOperation("RenameParts", "Selected", "Part", 0, 0,
                                                      KEPCommandModeExclusive) {}

HRESULT RenamePartsCmd::TreatASelection(KEPListValKEPBaseUnknown_var* objects) {
  _names.clear();
  for (int i = 1; objects && i <= objects->Size(); ++i)
    _names.push_back(KepnavName((*objects)[i].Get()));
  KepnavNoteHook(this, "TreatASelection", _names);
  return _names.empty() ? E_FAIL : S_OK;
}

KEPVidFraDialog* RenamePartsCmd::BuildDialog() {
  KepnavNoteHook(this, "BuildDialog");
  // The command takes over the creator's reference; its "Ok" and "Cancel" buttons end it.
  auto* dialog = new KEPVidFraDialog(nullptr, "RenameDialog");
  if (dialog == nullptr) return nullptr;
  dialog->AddButton("Ok");
  dialog->AddButton("Cancel");
  return dialog;
}

HRESULT RenamePartsCmd::Finalize(KEPUnicodeString& message) {
  KepnavNoteHook(this, "Finalize");
  if (_names.empty()) {
    message = KEPUnicodeString("Nothing selected: nothing renamed");
    return S_OK;
  }
  std::string text = "Renamed " + std::to_string(_names.size()) + ":";
  for (std::size_t i = 0; i < _names.size(); ++i)
    text += (i ? ", " : " ") + _names[i] + " -> " + _names[i] + "-RevB";
  message = KEPUnicodeString(text);
  return S_OK;
}

HRESULT RenamePartsCmd::Cancel(KEPUnicodeString& message) {
  KepnavNoteHook(this, "Cancel");
  message = KEPUnicodeString("Nothing renamed");
  return S_OK;
}
