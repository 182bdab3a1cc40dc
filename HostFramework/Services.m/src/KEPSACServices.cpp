/*
 * Leads from an edited hook to its manager, with the fault switches able to replace the status,
 * the result or both; every outcome leaves through KEPHandOut.
 */
#include "KEPSACServices.h"

#include "KEPEditedHook.h"
#include "KEPError.h"
#include "KEPFaults.h"
#include "KEPHandOut.h"
#include "KEPISACManager.h"
#include "KEPJournal.h"

HRESULT KEPSACServices::GetManager(KEPBaseUnknown* hook, KEPISACManager** manager) {
  KEPJournalCall line("KEPSACServices", "GetManager", hook);
  HRESULT status = S_OK;
  KEPISACManager* given = nullptr;
  // Gives null both for a null hook and for an object of another class, so either ends in
  // ManagerFailed.
  auto* edited = dynamic_cast<KEPEditedHook*>(hook);
  if (manager == nullptr) {
    status = E_FAIL;
  } else if (edited == nullptr) {
    status = ManagerFailed;
  } else if (const KEPFailure* failure = KEPFaults::StepFailure(
                 "KEPSACServices::GetManager", KEPFaults::Get().sacManagerFault, ManagerFailed)) {
    status = failure->status;
    // An Object failure hands out the manager along with the armed status. A success status
    // without an object clears the caller's pointer instead, so the call succeeds with null.
    if (failure->result == KEPFailure::Result::Object)
      given = edited->Manager();
    else if (SUCCEEDED(status))
      *manager = nullptr;
  } else {
    given = edited->Manager();
  }
  return KEPHandOut(line, status, given, manager);
}
