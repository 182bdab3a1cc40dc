#include "KEPSessionCompare.h"

#include "KEPEditedHook.h"
#include "KEPIDataLCLink.h"
#include "KEPISACManager.h"
#include "KEPSessionObservers.h"
#include "KEPTQVPersistencyServices.h"
#include "KEPViewer.h"

namespace {
constexpr const char* kCompareViewerName = "NAVCompareViewer";
}  // namespace

// ::new, not the class allocator: made by the platform itself (see KEPBaseUnknown.h).
KEPSessionCompare::KEPSessionCompare(const KEPSessionObservers& observers)
    : _observers(observers), _pHook(::new KEPEditedHook) {
  KEPTQVPersistencyServices::Install(_pHook);
}

void KEPSessionCompare::End() {
  KEPTQVPersistencyServices::Install(nullptr);
  _pHook->Release();  // with its manager, data link and viewers
  _pHook = nullptr;
}

void KEPSessionCompare::Set(bool on) {
  const bool was = IsOn();
  KEPIDataLCLink* link = _pHook->Manager()->DataLink();
  if (!on) {
    link->RemoveViewer(kCompareViewerName);
  } else if (link->FindViewer(kCompareViewerName) == nullptr) {
    // ::new, not the class allocator: made by the platform itself (see KEPBaseUnknown.h).
    link->AddViewer(::new KEPViewer(kCompareViewerName));
  }
  if (IsOn() != was)
    _observers.Publish(&KEPSessionObserver::OnCompareChanged, KEPCompareEvent{.on = on});
}

bool KEPSessionCompare::IsOn() const {
  return _pHook->Manager()->DataLink()->FindViewer(kCompareViewerName) != nullptr;
}
