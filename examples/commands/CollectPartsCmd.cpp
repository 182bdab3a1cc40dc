/*
 * Gathers the names of the parts picked while the dialog is open. TreatASelection takes one picked
 * object and adds its name to _collected; Finalize turns that list into the message, while Cancel
 * leaves it unread. Because names are stored, no reference to a picked object is needed
 * afterwards.
 */
#include "CollectPartsCmd.h"

#include "KEPDlgDialog.h"
#include "KEPProductServices.h"
#include "KEPUnicodeString.h"

#include <algorithm>

CollectPartsCmd::CollectPartsCmd()
    : KEPVALGenericCmd_OneSelAndDlgThenOperation("CollectParts", "Collecting", "Part", 0, 0,
                                                 KEPCommandModeExclusive) {}

KEPDlgDialog* CollectPartsCmd::BuildDialog(KEPDialog* parent) {
  return new KEPDlgDialog(parent, "CollectDialog");
}

HRESULT CollectPartsCmd::TreatASelection(KEPBaseUnknown* object) {
  auto* part = dynamic_cast<KEPProductObject*>(object);
  if (part == nullptr) return E_FAIL;
  // A part picked twice is collected once.
  const std::string name = KEPProductServices::Name(part);
  if (std::find(_collected.begin(), _collected.end(), name) == _collected.end())
    _collected.push_back(name);
  return S_OK;
}

HRESULT CollectPartsCmd::Finalize(KEPUnicodeString& message) {
  std::string text = std::to_string(_collected.size()) + " parts collected";
  // The first name follows a colon and later ones a comma: two names give "2 parts collected: A,
  // B", none gives "0 parts collected".
  for (std::size_t i = 0; i < _collected.size(); ++i) text += (i ? ", " : ": ") + _collected[i];
  message = KEPUnicodeString(text);
  return S_OK;
}

HRESULT CollectPartsCmd::Cancel(KEPUnicodeString& message) {
  message = KEPUnicodeString("Collection abandoned");
  return S_OK;
}
