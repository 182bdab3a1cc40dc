#include "ReviewPartCmd.h"

#include "KEPDialogField.h"
#include "KEPDlgDialog.h"
#include "KEPPathElementAgent.h"
#include "KEPProductServices.h"
#include "KEPUnicodeString.h"
#include "KEPVALGenericSelectionFilter.h"

ReviewPartCmd::ReviewPartCmd()
    : KEPVALGenericCmd_OneSelAndDlgThenOperation("ReviewPart", "PickForReview", "Part", 0, 0,
                                                 KEPCommandModeExclusive) {}

// Gives back the reference to the last part picked.
ReviewPartCmd::~ReviewPartCmd() {
  if (_pPart) _pPart->Release();
}

KEPDlgDialog* ReviewPartCmd::BuildDialog(KEPDialog* parent) {
  auto* dialog = new KEPDlgDialog(parent, "ReviewDialog");
  if (dialog == nullptr) return nullptr;
  dialog->AddLabel("Hint", "Pick the part to review and type the note");
  _pNote = dialog->AddTextField("Note");
  return dialog;
}

unsigned char ReviewPartCmd::IsSelectionValid(void*) {
  // The filter looks at the path the agent holds; a refusal leaves the command waiting. Like
  // every platform object it is reference counted: made with new, given back with Release.
  auto* filter = new KEPVALGenericSelectionFilter(_pAgent, nullptr);
  if (filter == nullptr) return 0;
  const unsigned char accepted = filter->GetFilterStatus();
  filter->Release();
  return accepted;
}

HRESULT ReviewPartCmd::TreatASelection(KEPBaseUnknown* object) {
  auto* part = dynamic_cast<KEPProductObject*>(object);
  if (part == nullptr) return E_FAIL;
  // The picked object is only lent for the hook: keep a reference of our own.
  part->AddRef();
  if (_pPart) _pPart->Release();
  _pPart = part;
  return S_OK;
}

HRESULT ReviewPartCmd::Finalize(KEPUnicodeString& message) {
  if (_pPart == nullptr) {
    message = KEPUnicodeString("No part picked: nothing to review");
    return S_OK;
  }
  const KEPProductObject* root = _pPart;
  while (KEPProductServices::Father(root)) root = KEPProductServices::Father(root);
  const std::string part =
      KEPProductServices::Name(_pPart) + " of " + KEPProductServices::Name(root);
  const std::string note = _pNote ? _pNote->GetText() : std::string();
  if (note.empty()) {
    message = KEPUnicodeString("On the review list: " + part + " (no note)");
    return S_OK;
  }
  if (FAILED(KEPProductServices::AddNote(_pPart, note))) return E_FAIL;
  message = KEPUnicodeString("On the review list: " + part + ", noted \"" + note + "\"");
  return S_OK;
}

HRESULT ReviewPartCmd::Cancel(KEPUnicodeString& message) {
  message = KEPUnicodeString("Review abandoned");
  return S_OK;
}
