/*
 * Hides the selected parts in one pass and reports them by name. TreatASelection does the hiding
 * and fills _hidden and _count, from which Finalize words its message, so the two fields must
 * change together.
 */
#include "HideSelectionCmd.h"

#include "KEPBaseUnknown_var.h"
#include "KEPListValKEPBaseUnknown_var.h"
#include "KEPProductServices.h"
#include "KEPUnicodeString.h"

HideSelectionCmd::HideSelectionCmd()
    : KEPVALGenericCmd_MultipleSelAndOperation("HideSelection", "Selected", "Part", 0, 0,
                                               KEPCommandModeExclusive) {}

HRESULT HideSelectionCmd::TreatASelection(KEPListValKEPBaseUnknown_var* objects) {
  // Starting afresh keeps names from an earlier selection out of the message.
  _hidden.clear();
  _count = 0;
  // Positions of platform lists start at 1.
  for (int i = 1; objects && i <= objects->Size(); ++i) {
    auto* part = dynamic_cast<KEPProductObject*>((*objects)[i].Get());
    if (FAILED(KEPProductServices::SetVisible(part, false))) continue;
    // The old value of _count decides the separator: none before the first name, a comma before
    // later ones.
    _hidden += (_count++ ? ", " : "") + KEPProductServices::Name(part);
  }
  return _count ? S_OK : E_FAIL;
}

HRESULT HideSelectionCmd::Finalize(KEPUnicodeString& message) {
  message = KEPUnicodeString(_count == 0 ? std::string("Nothing selected: nothing hidden")
                                         : "Hidden " + std::to_string(_count) + ": " + _hidden);
  return S_OK;
}
