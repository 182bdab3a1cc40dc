/*
 * Walks the tree of the edited product recursively and reports the number of objects of type
 * "Part" in it.
 */
#include "CountPartsCmd.h"

#include "KEPProductServices.h"
#include "KEPUnicodeString.h"

namespace {
// The object itself counts too, and children are visited even below a Part: a Part holding two
// Parts gives 1 + 1 + 1 = 3.
int CountParts(const KEPProductObject* object) {
  int count = object->IsAKindOf("Part") ? 1 : 0;
  for (const KEPProductObject* child : KEPProductServices::Children(object))
    count += CountParts(child);
  return count;
}
}  // namespace

CountPartsCmd::CountPartsCmd()
    : KEPVALGenericCmd_OnlyOperation("CountParts", KEPCommandModeExclusive) {}

HRESULT CountPartsCmd::Finalize(KEPUnicodeString& message) {
  const KEPProductObject* context = KEPProductServices::Context();
  if (context == nullptr) return E_FAIL;
  message = KEPUnicodeString(std::to_string(CountParts(context)) + " parts in " +
                             KEPProductServices::Name(context));
  return S_OK;
}
