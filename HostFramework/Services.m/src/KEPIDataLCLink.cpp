/*
 * Owns the viewers and finds them by name. AddViewer takes over the caller's reference, which
 * RemoveViewer or the destructor later releases. Lookups add no reference, so a caller that keeps
 * a viewer beyond its removal needs one of its own.
 */
#include "KEPIDataLCLink.h"

#include "KEPError.h"
#include "KEPFaults.h"
#include "KEPJournal.h"
#include "KEPViewer.h"

#include <algorithm>
#include <cstring>

KEPImplementPlatformClass(KEPIDataLCLink, KEPBaseUnknown)

KEPIDataLCLink::KEPIDataLCLink() = default;

KEPIDataLCLink::~KEPIDataLCLink() {
  for (KEPViewer* viewer : _viewers) viewer->Release();
}

HRESULT KEPIDataLCLink::GetNamedViewer(const char* name, KEPViewer** viewer) {
  KEPJournalCall line(this, "GetNamedViewer", name);
  HRESULT status = S_FALSE;
  KEPViewer* found = nullptr;
  // With a null argument nothing is written.
  if (name == nullptr || viewer == nullptr) {
    status = E_FAIL;
  } else if (const KEPFailure* failure = KEPFaults::StepFailure(
                 "KEPIDataLCLink::GetNamedViewer", KEPFaults::Get().namedViewerFails ? 1 : 0,
                 ViewerLookupFailed)) {
    status = failure->status;
    if (failure->result == KEPFailure::Result::Object) found = FindViewer(name);
    // A failure with an object result still looks the viewer up. With a null result the
    // out-pointer is cleared only when the status is a success such as S_FALSE; a failing status
    // leaves it untouched.
    if (failure->result == KEPFailure::Result::Object || SUCCEEDED(status)) *viewer = found;
  } else {
    *viewer = found = FindViewer(name);
    // An unknown name is no failure: the status stays S_FALSE and the out-pointer is null.
    if (found != nullptr) status = S_OK;
  }
  line.ReturnsStatus(status, found);
  return status;
}

void KEPIDataLCLink::AddViewer(KEPViewer* viewer) {
  if (viewer != nullptr) _viewers.push_back(viewer);
}

KEPViewer* KEPIDataLCLink::FindViewer(const char* name) const {
  if (name == nullptr) return nullptr;
  // If two viewers share a name, the one added first is found.
  for (KEPViewer* viewer : _viewers)
    if (viewer->Name() == name) return viewer;
  return nullptr;
}

bool KEPIDataLCLink::RemoveViewer(const char* name) {
  KEPViewer* viewer = FindViewer(name);
  if (viewer == nullptr) return false;
  // The entry leaves the list before the release, which may destroy the viewer.
  _viewers.erase(std::find(_viewers.begin(), _viewers.end(), viewer));
  viewer->Release();
  return true;
}
