#include "HideSelectionCmd.h"

#include "KEPBaseUnknown_var.h"
#include "KEPListValKEPBaseUnknown_var.h"
#include "KEPUnicodeString.h"
#include "KepnavPlugin.h"

#include <vector>

HideSelectionCmd::HideSelectionCmd()
    : KEPVALGenericCmd_MultipleSelAndOperation("HideSelection", "Selected", "Part", 0, 0,
                                               KEPCommandModeExclusive) {}

HRESULT HideSelectionCmd::TreatASelection(KEPListValKEPBaseUnknown_var* objects) {
  std::vector<std::string> names;
  // Positions of platform lists start at 1.
  for (int i = 1; objects && i <= objects->Size(); ++i)
    names.push_back(KepnavName((*objects)[i].Get()));
  KepnavNoteHook(this, "TreatASelection", names);
  if (names.empty()) return E_FAIL;
  _hidden.clear();
  for (std::size_t i = 0; i < names.size(); ++i) _hidden += (i ? ", " : "") + names[i];
  _count = static_cast<int>(names.size());
  return S_OK;
}

HRESULT HideSelectionCmd::Finalize(KEPUnicodeString& message) {
  KepnavNoteHook(this, "Finalize");
  message = KEPUnicodeString(_count == 0 ? std::string("Nothing selected: nothing hidden")
                                         : "Hidden " + std::to_string(_count) + ": " + _hidden);
  return S_OK;
}
