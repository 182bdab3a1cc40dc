/*
 * Hands out the one installed hook to callers that ask for the base interface and name no
 * document. Refusals, armed failures and successes all meet in KEPHandOut with the journal line,
 * the status and the object to give.
 */
#include "KEPTQVPersistencyServices.h"

#include "KEPBaseUnknown.h"
#include "KEPError.h"
#include "KEPFaults.h"
#include "KEPHandOut.h"
#include "KEPJournal.h"

namespace {
KEPBaseUnknown* g_hook = nullptr;
}  // namespace

// Stores the pointer without adding a reference, so the installer must keep the hook alive until
// it installs another or null.
void KEPTQVPersistencyServices::Install(KEPBaseUnknown* hook) { g_hook = hook; }
KEPBaseUnknown* KEPTQVPersistencyServices::Installed() { return g_hook; }

HRESULT KEPTQVPersistencyServices::GetEditedHook(const CLSID& interfaceId, KEPBaseUnknown** hook,
                                                 KEPBaseUnknown* document) {
  KEPJournalCall line("KEPTQVPersistencyServices", "GetEditedHook",
                      KEPJournalRaw{interfaceId == CLSID_KEPBaseUnknown ? "CLSID_KEPBaseUnknown"
                                                                        : "another interface"},
                      document);
  HRESULT status = S_OK;
  KEPBaseUnknown* given = nullptr;
  // Checked first because a later branch writes through this pointer.
  if (hook == nullptr) {
    status = E_FAIL;
  } else if (g_hook == nullptr || document != nullptr || !(interfaceId == CLSID_KEPBaseUnknown)) {
    // A hook request naming a document is refused just like one for another interface, and before
    // the fault switches are consulted.
    status = HookFailed;
  } else if (const KEPFailure* failure =
                 KEPFaults::StepFailure("KEPTQVPersistencyServices::GetEditedHook",
                                        KEPFaults::Get().editedHookFault, HookFailed)) {
    status = failure->status;
    // The armed failure decides whether the hook accompanies its status; a success without an
    // object sets the caller's pointer to null.
    if (failure->result == KEPFailure::Result::Object)
      given = g_hook;
    else if (SUCCEEDED(status))
      *hook = nullptr;
  } else {
    given = g_hook;
  }
  return KEPHandOut(line, status, given, hook);
}
