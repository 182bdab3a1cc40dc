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
  if (name == nullptr || viewer == nullptr) {
    status = E_FAIL;
  } else if (KEPFaults::Get().namedViewerFails) {
    status = ViewerLookupFailed;
  } else {
    *viewer = FindViewer(name);
    if (*viewer != nullptr) status = S_OK;
  }
  if (KEPJournal::IsOn()) {
    std::string result = kep_journal::Arg(KEPStatusWord(status));
    if (SUCCEEDED(status)) result += ", " + kep_journal::Arg(*viewer);
    line.Returns(KEPJournalRaw{result});
  }
  return status;
}

void KEPIDataLCLink::AddViewer(KEPViewer* viewer) {
  if (viewer != nullptr) _viewers.push_back(viewer);
}

KEPViewer* KEPIDataLCLink::FindViewer(const char* name) const {
  if (name == nullptr) return nullptr;
  for (KEPViewer* viewer : _viewers)
    if (viewer->Name() == name) return viewer;
  return nullptr;
}

bool KEPIDataLCLink::RemoveViewer(const char* name) {
  KEPViewer* viewer = FindViewer(name);
  if (viewer == nullptr) return false;
  _viewers.erase(std::find(_viewers.begin(), _viewers.end(), viewer));
  viewer->Release();
  return true;
}
