#include "KEPFaults.h"

namespace {
long g_allocations = 0;
}  // namespace

KEPFaults& KEPFaults::Get() {
  static KEPFaults faults;
  return faults;
}

long KEPAllocationCounter::Count() { return g_allocations; }

bool KEPAllocationCounter::Allow() {
  ++g_allocations;
  KEPFaults& faults = KEPFaults::Get();
  if (faults.failAllocationAt <= 0) return true;
  if (--faults.failAllocationAt == 0) return false;
  return true;
}
