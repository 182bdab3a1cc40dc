#include "KEPAcquisitionFilter.h"

#include "KEPDialogAgent.h"
#include "KEPJournal.h"

KEPImplementPlatformClass(KEPAcquisitionFilter, KEPBaseUnknown)

KEPAcquisitionFilter::KEPAcquisitionFilter() = default;

KEPAcquisitionFilter::KEPAcquisitionFilter(const KEPAcquisitionFilter& other)
    : KEPBaseUnknown(other), _pAgent(other._pAgent), _method(other._method), _pData(other._pData) {}

KEPAcquisitionFilter::KEPAcquisitionFilter(KEPDialogAgent* agent, KEPAcquisitionFilterMethod method,
                                           void* data)
    : _pAgent(agent), _method(method), _pData(data) {
  KEPJournalCall(this, "KEPAcquisitionFilter", agent, data);
}

KEPAcquisitionFilter& KEPAcquisitionFilter::operator=(const KEPAcquisitionFilter& other) {
  KEPBaseUnknown::operator=(other);
  _pAgent = other._pAgent;
  _method = other._method;
  _pData = other._pData;
  return *this;
}

KEPAcquisitionFilter::~KEPAcquisitionFilter() = default;

KEPDialogAgent* KEPAcquisitionFilter::GetCommand() const {
  KEPJournalCall(this, "GetCommand").Returns(_pAgent);
  return _pAgent;
}

unsigned char KEPAcquisitionFilter::GetStatus() {
  KEPJournalCall(this, "GetStatus");
  if (_pAgent == nullptr || _method == nullptr) return 1;
  return (_pAgent->*_method)(_pAgent, _pData);
}
