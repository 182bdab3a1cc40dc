#include "KEPIType.h"

#include "KEPIType_var.h"
#include "KEPJournal.h"

KEPIType::KEPIType(const KEPString& name) : _name(name) {}
KEPIType::~KEPIType() = default;

KEPIType_var KEPIType::Named(const KEPString& name) {
  // Made by the platform for the caller, not by a client's new-expression: the allocation fault
  // switch does not apply.
  auto* type = ::new KEPIType(name);
  KEPIType_var handle(type);
  type->Release();  // the handle's reference is the only one
  KEPJournalCall("KEPIType", "Named", name).Returns(handle.Get());
  return handle;
}
