#include "KEPFaults.h"

#include <cstring>
#include <utility>

bool KEPFaults::_watching = false;

namespace {
long g_allocations = 0;

/// True when `armed` ("Class::Op" or "Op") names the operation `called` ("Class::Op").
bool Names(const std::string& armed, const char* called) {
  if (armed == called) return true;
  if (armed.find("::") != std::string::npos) return false;
  const char* op = std::strrchr(called, ':');
  return op != nullptr && armed == op + 1;
}
}  // namespace

KEPFaults& KEPFaults::Get() {
  static KEPFaults faults;
  return faults;
}

void KEPFaults::Reset() {
  *this = KEPFaults{};
  Watch();
}

void KEPFaults::FailCall(std::string operation, long k, KEPFailure failure) {
  if (k <= 0) return;
  _armed.push_back({std::move(operation), k, failure});
  Watch();
}

void KEPFaults::ListFailableCalls(bool on) {
  _listing = on;
  if (on) _listed.clear();
  Watch();
}

void KEPFaults::Suspend(bool on) {
  if (on)
    ++_suspended;
  else if (_suspended > 0)
    --_suspended;
  Watch();
}

const KEPFailure* KEPFaults::Consume(const char* operation) {
  if (_listing) _listed.emplace_back(operation);
  const KEPFailure* given = nullptr;
  for (auto it = _armed.begin(); it != _armed.end();) {
    if (Names(it->operation, operation) && --it->callsLeft == 0) {
      // Two calls armed on the same one: the first armed gives its failure; both are used up.
      if (given == nullptr) {
        _given = it->failure;
        given = &_given;
      }
      it = _armed.erase(it);
    } else {
      ++it;
    }
  }
  Watch();
  return given;
}

const KEPFailure* KEPFaults::StepFailure(const char* operation, int shorthand, HRESULT failed) {
  if (const KEPFailure* armed = Failure(operation)) return armed;
  KEPFaults& faults = Get();
  if (shorthand == 1)
    faults._given = {failed, KEPFailure::Result::Null};
  else if (shorthand == 2)
    faults._given = {S_FALSE, KEPFailure::Result::Null};
  else
    return nullptr;
  return &faults._given;
}

long KEPAllocationCounter::Count() { return g_allocations; }

bool KEPAllocationCounter::Allow() {
  ++g_allocations;
  KEPFaults& faults = KEPFaults::Get();
  if (faults.failAllocationAt <= 0) return true;
  if (--faults.failAllocationAt == 0) return false;
  return true;
}
