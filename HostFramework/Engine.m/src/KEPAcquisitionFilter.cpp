/*
 * Lets a method of an agent judge candidate picks: the filter holds a counted reference on that
 * agent and calls the method on it, with the stored data, when its status is asked.
 */
#include "KEPAcquisitionFilter.h"

#include "KEPDialogAgent.h"
#include "KEPJournal.h"
#include "KEPPathElementAgent.h"

KEPImplementPlatformClass(KEPAcquisitionFilter, KEPBaseUnknown)

KEPAcquisitionFilter::KEPAcquisitionFilter() = default;

KEPAcquisitionFilter::KEPAcquisitionFilter(const KEPAcquisitionFilter& other)
    : KEPBaseUnknown(other), _method(other._method), _pData(other._pData) {
  Hold(other._pAgent);
}

KEPAcquisitionFilter::KEPAcquisitionFilter(KEPDialogAgent* agent, KEPAcquisitionFilterMethod method,
                                           void* data)
    : _method(method), _pData(data) {
  KEPJournalCall(this, "KEPAcquisitionFilter", agent, data);
  Hold(agent);
}

// The agent that asks this filter (_pSetOn) is left as it was: assignment changes what is called,
// not where the filter is set.
KEPAcquisitionFilter& KEPAcquisitionFilter::operator=(const KEPAcquisitionFilter& other) {
  KEPBaseUnknown::operator=(other);
  Hold(other._pAgent);
  _method = other._method;
  _pData = other._pData;
  return *this;
}

KEPAcquisitionFilter::~KEPAcquisitionFilter() {
  // Told first, because the release below may end that same agent.
  if (_pSetOn != nullptr) _pSetOn->ForgetFilter(this);
  Hold(nullptr);
}

void KEPAcquisitionFilter::Hold(KEPDialogAgent* agent) {
  // The new reference first: assigning a filter of the same agent keeps the agent alive.
  if (agent != nullptr) agent->AddRef();
  if (_pAgent != nullptr) _pAgent->Release();
  _pAgent = agent;
}

KEPDialogAgent* KEPAcquisitionFilter::GetCommand() const {
  KEPJournalCall(this, "GetCommand").Returns(_pAgent);
  return _pAgent;
}

unsigned char KEPAcquisitionFilter::GetStatus() {
  KEPJournalCall(this, "GetStatus");
  // Without an agent or a method the answer is 1 and nothing is called.
  if (_pAgent == nullptr || _method == nullptr) return 1;
  return (_pAgent->*_method)(_pAgent, _pData);
}
