/*
 * Tells whether a selection path starts at the context object, which is fetched afresh through a
 * callback set with SetContextSource. The fault switches can replace the real answer or the
 * status, and the journal line opened on entry receives both at the end.
 */
#include "KEPNavServices.h"

#include "KEPError.h"
#include "KEPFaults.h"
#include "KEPJournal.h"
#include "KEPPathElement.h"

namespace {
KEPNavServices::ContextSource g_contextSource = nullptr;

bool FromContext(const KEPPathElement& path) {
  // With no source set, or a source giving null, the answer is false even for a path that has
  // elements.
  KEPBaseUnknown* context = g_contextSource ? g_contextSource() : nullptr;
  return context != nullptr && path.GetSize() > 0 && path[0] == context;
}
}  // namespace

void KEPNavServices::SetContextSource(ContextSource source) { g_contextSource = source; }

HRESULT KEPNavServices::IsSelectionFromContext(KEPPathElement* path, unsigned char& fromContext) {
  KEPJournalCall line("KEPNavServices", "IsSelectionFromContext", path);
  HRESULT status = S_OK;
  const KEPFailure* failure = KEPFaults::Failure("KEPNavServices::IsSelectionFromContext");
  const int shorthand = failure != nullptr ? 4 : KEPFaults::Get().contextAnswer;
  // A null path takes case 3 whatever is armed, so the cases that dereference it are not reached.
  switch (path == nullptr ? 3 : shorthand) {
    case 1:
      fromContext = 1;
      break;
    case 2:
      fromContext = 0;
      break;
    case 3:
      // The caller's flag keeps its earlier value here.
      status = E_FAIL;
      break;
    case 4:  // a failure armed for this call
      status = failure->status;
      if (failure->result == KEPFailure::Result::Object) fromContext = FromContext(*path) ? 1 : 0;
      break;
    default:
      fromContext = FromContext(*path) ? 1 : 0;
      break;
  }
  line.ReturnsStatus(status, static_cast<int>(fromContext));
  return status;
}
