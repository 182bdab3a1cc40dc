#include "ReviewPartCmd.h"

#include "KEPPathElementAgent.h"
#include "KEPProductObject.h"
#include "KEPUnicodeString.h"
#include "KEPVALGenericSelectionFilter.h"
#include "KepnavPlugin.h"

ReviewPartCmd::ReviewPartCmd()
    : KEPVALGenericCmd_OneSelThenOperation("ReviewPart", "PickForReview", "Part", 0, 0,
                                           KEPCommandModeExclusive) {}

unsigned char ReviewPartCmd::IsSelectionValid(void*) {
  // The filter looks at the path the agent holds; a refusal leaves the command waiting. Like
  // every platform object it is reference counted: made with new, given back with Release.
  auto* filter = new KEPVALGenericSelectionFilter(_pAgent, nullptr);
  if (filter == nullptr) return 0;
  const unsigned char accepted = filter->GetFilterStatus();
  filter->Release();
  KepnavNoteHook(this, "IsSelectionValid", {accepted ? "accepted" : "refused"});
  return accepted;
}

HRESULT ReviewPartCmd::TreatASelection(KEPBaseUnknown* object) {
  KepnavNoteHook(this, "TreatASelection", {KepnavName(object)});
  auto* part = dynamic_cast<KEPProductObject*>(object);
  if (part == nullptr) return E_FAIL;
  const KEPProductObject* root = part;
  while (root->Parent()) root = root->Parent();
  _part = part->Name() + " of " + root->Name();
  return S_OK;
}

HRESULT ReviewPartCmd::Finalize(KEPUnicodeString& message) {
  KepnavNoteHook(this, "Finalize");
  message = KEPUnicodeString("On the review list: " + _part);
  return S_OK;
}
