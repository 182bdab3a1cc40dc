#include "KEPISACManager.h"

#include "KEPError.h"
#include "KEPFaults.h"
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

// The manager's own bookkeeping: never hit by the allocation switch.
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
  switch (object == nullptr ? -1 : KEPFaults::Get().dataLinkFault) {
    case -1:
      status = E_FAIL;
      break;
    case 1:
      status = DataLinkFailed;
      break;
    case 2:
      status = S_FALSE;
      *object = nullptr;
      break;
    case 3:
      given = _pOther;
      break;
    default:
      given = _pDataLink;
      break;
  }
  if (given != nullptr) {
    given->AddRef();
    *object = given;
  }
  if (KEPJournal::IsOn()) {
    std::string result = kep_journal::Arg(KEPStatusWord(status));
    if (SUCCEEDED(status)) result += ", " + kep_journal::Arg(given);
    line.Returns(KEPJournalRaw{result});
  }
  return status;
}
