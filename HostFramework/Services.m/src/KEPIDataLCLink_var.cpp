#include "KEPIDataLCLink_var.h"

#include "KEPJournal.h"

KEPIDataLCLink_var::KEPIDataLCLink_var(KEPBaseUnknown* object)
    : _p(dynamic_cast<KEPIDataLCLink*>(object)) {
  KEPJournalCall("KEPIDataLCLink_var", "", object).Returns(_p);
  if (_p) _p->AddRef();
}

KEPIDataLCLink_var::KEPIDataLCLink_var(const KEPIDataLCLink_var& other) : _p(other._p) {
  if (_p) _p->AddRef();
}

KEPIDataLCLink_var& KEPIDataLCLink_var::operator=(const KEPIDataLCLink_var& other) {
  if (other._p) other._p->AddRef();
  if (_p) _p->Release();
  _p = other._p;
  return *this;
}

KEPIDataLCLink_var::~KEPIDataLCLink_var() {
  if (_p) _p->Release();
}
