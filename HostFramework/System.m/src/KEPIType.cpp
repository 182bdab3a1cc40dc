#include "KEPIType.h"

#include "KEPIType_var.h"
#include "KEPJournal.h"

KEPIType::KEPIType(const KEPString& name) : _name(name) {}
KEPIType::~KEPIType() = default;

KEPIType_var KEPIType::Named(const KEPString& name) {
  // ::new, not the class allocator: made by the platform itself (see KEPBaseUnknown.h).
  // ::new, not the class allocator: made by the platform itself (see KEPBaseUnknown.h).
  auto* type = ::new KEPIType(name);
  KEPIType_var handle(type);
  type->Release();  // the handle's reference is the only one
  KEPJournalCall("KEPIType", "Named", name).Returns(handle.Get());
  return handle;
}

KEPIType_var::KEPIType_var(KEPIType* type) : _p(type) {
  if (_p) _p->AddRef();
}

KEPIType_var::KEPIType_var(const KEPIType_var& other) : _p(other._p) {
  if (_p) _p->AddRef();
}

KEPIType_var& KEPIType_var::operator=(const KEPIType_var& other) {
  if (other._p) other._p->AddRef();
  if (_p) _p->Release();
  _p = other._p;
  return *this;
}

KEPIType_var& KEPIType_var::operator=(KEPIType_var&& other) noexcept {
  if (this != &other) {
    if (_p) _p->Release();
    _p = std::exchange(other._p, nullptr);
  }
  return *this;
}

KEPIType_var::~KEPIType_var() {
  if (_p) _p->Release();
}
