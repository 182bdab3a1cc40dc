#include "KEPVALGenericSelectionFilter.h"

#include "KEPNavServices.h"
#include "KEPPathElement.h"
#include "KEPPathElementAgent.h"
#include "KEPVALGenericCmdServices.h"
#include "KEPViewer.h"

KEPVALGenericSelectionFilter::KEPVALGenericSelectionFilter() = default;

KEPVALGenericSelectionFilter::KEPVALGenericSelectionFilter(
    const KEPVALGenericSelectionFilter& other)
    : KEPAcquisitionFilter(other) {}

KEPVALGenericSelectionFilter::KEPVALGenericSelectionFilter(KEPDialogAgent* agent,
                                                           KEPAcquisitionFilterMethod method)
    : KEPAcquisitionFilter(agent, method, nullptr) {}

KEPVALGenericSelectionFilter& KEPVALGenericSelectionFilter::operator=(
    const KEPVALGenericSelectionFilter& other) {
  KEPAcquisitionFilter::operator=(other);
  return *this;
}

KEPVALGenericSelectionFilter::~KEPVALGenericSelectionFilter() = default;

unsigned char KEPVALGenericSelectionFilter::GetFilterStatus() {
  unsigned char answer = 0;
  // Only a path-element agent holds a path: any other agent is refused rather than misread.
  auto* agent = dynamic_cast<KEPPathElementAgent*>(GetCommand());
  if (agent == nullptr) return answer;
  KEPPathElement* path = agent->GetValue();
  if (path == nullptr) return answer;

  answer = 1;
  KEPViewer* viewer = nullptr;  // not used: the status alone tells
  if (SUCCEEDED(KEPVALGenericCmdServices::IsCompareActive(viewer))) return answer;

  KEPNavServices::IsSelectionFromContext(path, answer);  // a failure leaves the answer as it is
  return answer;
}
