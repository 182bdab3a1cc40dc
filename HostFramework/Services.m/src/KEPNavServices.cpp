#include "KEPNavServices.h"

#include "KEPError.h"
#include "KEPFaults.h"
#include "KEPJournal.h"
#include "KEPPathElement.h"

namespace {
KEPNavServices::ContextSource g_contextSource = nullptr;

bool FromContext(const KEPPathElement& path) {
  KEPBaseUnknown* context = g_contextSource ? g_contextSource() : nullptr;
  return context != nullptr && path.GetSize() > 0 && path[0] == context;
}
}  // namespace

void KEPNavServices::SetContextSource(ContextSource source) { g_contextSource = source; }

HRESULT KEPNavServices::IsSelectionFromContext(KEPPathElement* path, unsigned char& fromContext) {
  KEPJournalCall line("KEPNavServices", "IsSelectionFromContext", path);
  HRESULT status = S_OK;
  switch (path == nullptr ? 3 : KEPFaults::Get().contextAnswer) {
    case 1:
      fromContext = 1;
      break;
    case 2:
      fromContext = 0;
      break;
    case 3:
      status = E_FAIL;
      break;
    default:
      fromContext = FromContext(*path) ? 1 : 0;
      break;
  }
  if (KEPJournal::IsOn()) {
    std::string result = kep_journal::Arg(KEPStatusWord(status));
    if (SUCCEEDED(status)) result += ", " + std::to_string(fromContext);
    line.Returns(KEPJournalRaw{result});
  }
  return status;
}
