/*
 * Keeps one counted reference to an object, or null, taken on construction or assignment and given
 * back on destruction.
 */
#include "KEPBaseUnknown_var.h"

KEPBaseUnknown_var::KEPBaseUnknown_var(KEPBaseUnknown* object) : _p(object) {
  if (_p) _p->AddRef();
}

KEPBaseUnknown_var::KEPBaseUnknown_var(const KEPBaseUnknown_var& other) : _p(other._p) {
  if (_p) _p->AddRef();
}

KEPBaseUnknown_var& KEPBaseUnknown_var::operator=(const KEPBaseUnknown_var& other) {
  // Added before the release: self-assignment at count 1 goes 1, 2, 1, never 0.
  if (other._p) other._p->AddRef();
  if (_p) _p->Release();
  _p = other._p;
  return *this;
}

KEPBaseUnknown_var& KEPBaseUnknown_var::operator=(KEPBaseUnknown_var&& other) noexcept {
  if (this != &other) {
    if (_p) _p->Release();
    // The count moves over unchanged; `other`, now null, releases nothing later.
    _p = std::exchange(other._p, nullptr);
  }
  return *this;
}

KEPBaseUnknown_var::~KEPBaseUnknown_var() {
  if (_p) _p->Release();
}
