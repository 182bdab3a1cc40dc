#include "ShowPropertiesCmd.h"

#include "KEPProductObject.h"
#include "KEPUnicodeString.h"
#include "KepnavPlugin.h"

ShowPropertiesCmd::ShowPropertiesCmd()
    : KEPVALGenericCmd_OneSelThenOperation("ShowProperties", "PickPart", "Part", 0, 0,
                                           KEPCommandModeExclusive) {}

HRESULT ShowPropertiesCmd::TreatASelection(KEPBaseUnknown* object) {
  KepnavNoteHook(this, "TreatASelection", {KepnavName(object)});
  auto* part = dynamic_cast<KEPProductObject*>(object);
  if (part == nullptr) return E_FAIL;
  _properties = part->Name() + ": " + part->Type();
  if (part->Parent()) _properties += ", in " + part->Parent()->Name();
  return S_OK;
}

HRESULT ShowPropertiesCmd::Finalize(KEPUnicodeString& message) {
  KepnavNoteHook(this, "Finalize");
  message = KEPUnicodeString(_properties);
  return S_OK;
}
