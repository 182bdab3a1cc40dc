#include "KEPSACServices.h"

#include "KEPEditedHook.h"
#include "KEPError.h"
#include "KEPFaults.h"
#include "KEPISACManager.h"
#include "KEPJournal.h"

HRESULT KEPSACServices::GetManager(KEPBaseUnknown* hook, KEPISACManager** manager) {
  KEPJournalCall line("KEPSACServices", "GetManager", hook);
  HRESULT status = S_OK;
  KEPISACManager* given = nullptr;
  auto* edited = dynamic_cast<KEPEditedHook*>(hook);
  if (manager == nullptr) {
    status = E_FAIL;
  } else if (KEPFaults::Get().sacManagerFault == 1 || edited == nullptr) {
    status = ManagerFailed;
  } else if (KEPFaults::Get().sacManagerFault == 2) {
    status = S_FALSE;
    *manager = nullptr;
  } else {
    given = edited->Manager();
    given->AddRef();
    *manager = given;
  }
  if (KEPJournal::IsOn()) {
    std::string result = kep_journal::Arg(KEPStatusWord(status));
    if (SUCCEEDED(status)) result += ", " + kep_journal::Arg(given);
    line.Returns(KEPJournalRaw{result});
  }
  return status;
}
