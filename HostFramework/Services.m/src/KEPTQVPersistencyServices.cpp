#include "KEPTQVPersistencyServices.h"

#include "KEPBaseUnknown.h"
#include "KEPError.h"
#include "KEPFaults.h"
#include "KEPJournal.h"

namespace {
KEPBaseUnknown* g_hook = nullptr;
}  // namespace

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
  if (hook == nullptr) {
    status = E_FAIL;
  } else if (KEPFaults::Get().editedHookFault == 1 || g_hook == nullptr || document != nullptr ||
             !(interfaceId == CLSID_KEPBaseUnknown)) {
    status = HookFailed;
  } else if (KEPFaults::Get().editedHookFault == 2) {
    status = S_FALSE;
    *hook = nullptr;
  } else {
    given = g_hook;
    given->AddRef();
    *hook = given;
  }
  if (KEPJournal::IsOn()) {
    std::string result = kep_journal::Arg(KEPStatusWord(status));
    if (SUCCEEDED(status)) result += ", " + kep_journal::Arg(given);
    line.Returns(KEPJournalRaw{result});
  }
  return status;
}
