#include "KEPISACManager.h"

#include "KEPError.h"
#include "KEPFaults.h"
#include "KEPHandOut.h"
#include "KEPIDataLCLink.h"
#include "KEPJournal.h"

KEPImplementPlatformClass(KEPISACManager, KEPBaseUnknown)

namespace {
// What the manager gives out under dataLinkFault 3: an object of the document that is no data
// link.
class KEPSACDataObject final : public KEPBaseUnknown {
 public:
  std::string JournalName() const override { return "SACDataObject"; }
};
}  // namespace

// ::new, not the class allocator: made by the platform itself (see KEPBaseUnknown.h).
KEPISACManager::KEPISACManager()
    : _pDataLink(::new KEPIDataLCLink), _pOther(::new KEPSACDataObject) {}

KEPISACManager::~KEPISACManager() {
  _pDataLink->Release();
  _pOther->Release();
}

HRESULT KEPISACManager::GetDataLinkObject(KEPBaseUnknown** object) {
  KEPJournalCall line(this, "GetDataLinkObject");
  HRESULT status = S_OK;
  KEPBaseUnknown* given = nullptr;
  const int shorthand = KEPFaults::Get().dataLinkFault;
  if (object == nullptr) {
    status = E_FAIL;
  } else if (const KEPFailure* failure = KEPFaults::StepFailure("KEPISACManager::GetDataLinkObject",
                                                                shorthand, DataLinkFailed)) {
    status = failure->status;
    if (failure->result == KEPFailure::Result::Object)
      given = _pDataLink;
    else if (SUCCEEDED(status))
      *object = nullptr;
  } else {
    given = shorthand == 3 ? _pOther : _pDataLink;
  }
  return KEPHandOut(line, status, given, object);
}
