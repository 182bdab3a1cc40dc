/*
 * Describes one picked part in a line of text. TreatASelection builds the whole text while it has
 * the object and keeps it in _properties, so no reference to the part is needed when Finalize
 * hands the text on.
 */
#include "ShowPropertiesCmd.h"

#include "KEPProductServices.h"
#include "KEPUnicodeString.h"

ShowPropertiesCmd::ShowPropertiesCmd()
    : KEPVALGenericCmd_OneSelThenOperation("ShowProperties", "PickPart", "Part", 0, 0,
                                           KEPCommandModeExclusive) {}

HRESULT ShowPropertiesCmd::TreatASelection(KEPBaseUnknown* object) {
  auto* part = dynamic_cast<KEPProductObject*>(object);
  if (part == nullptr) return E_FAIL;
  _properties = KEPProductServices::Name(part) + ": " + KEPProductServices::Type(part);
  // An object without a father gets no "in" piece.
  if (const KEPProductObject* father = KEPProductServices::Father(part))
    _properties += ", in " + KEPProductServices::Name(father);
  for (const auto& [name, value] : KEPProductServices::Properties(part))
    _properties += "; " + name + " " + value;
  if (!KEPProductServices::IsSeen(part)) _properties += " (hidden)";
  return S_OK;
}

HRESULT ShowPropertiesCmd::Finalize(KEPUnicodeString& message) {
  message = KEPUnicodeString(_properties);
  return S_OK;
}
