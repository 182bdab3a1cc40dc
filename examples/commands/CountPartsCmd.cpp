#include "CountPartsCmd.h"

#include "KEPHostSession.h"
#include "KEPProductObject.h"
#include "KEPUnicodeString.h"
#include "KepnavPlugin.h"

namespace {
int CountParts(const KEPProductObject* object) {
  int count = object->IsAKindOf("Part") ? 1 : 0;
  for (const KEPProductObject* child : object->Children()) count += CountParts(child);
  return count;
}
}  // namespace

CountPartsCmd::CountPartsCmd()
    : KEPVALGenericCmd_OnlyOperation("CountParts", KEPCommandModeExclusive) {}

HRESULT CountPartsCmd::Finalize(KEPUnicodeString& message) {
  KepnavNoteHook(this, "Finalize");
  KEPHostSession* session = KEPHostSession::Current();
  if (session == nullptr || session->Products().empty()) return E_FAIL;
  const KEPProductObject* context = session->Products().front();
  message = KEPUnicodeString(std::to_string(CountParts(context)) + " parts in " + context->Name());
  return S_OK;
}
