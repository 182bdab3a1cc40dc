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
