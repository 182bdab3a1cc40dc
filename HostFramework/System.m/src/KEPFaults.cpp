/*
 * Makes chosen calls fail on demand. FailCall arms a failure for the k-th matching call, and
 * Consume counts the armed entries down as operations are reported, handing out the failure of one
 * that reaches zero. Armed entries, the listing and the suspend depth share one function-local
 * static; what changes them ends in Watch, which works out _watching again and passes it to
 * KEPFastPath. Allocation failures are counted apart, in KEPAllocationCounter.
 */
#include "KEPFaults.h"

#include "KEPFastPath.h"

#include <cstring>
#include <utility>

bool KEPFaults::_watching = false;

namespace {
long g_allocations = 0;

struct Armed {
  std::string operation;
  long callsLeft;
  KEPFailure failure;
};

struct CallFaults {
  std::vector<Armed> armed;
  std::vector<std::string> listed;
  bool listing = false;
  int suspended = 0;
  KEPFailure given;  // the failure handed out by the last Consume that gave one
};

CallFaults& Calls() {
  static CallFaults calls;
  return calls;
}

/// True when `armed` ("Class::Op" or "Op") names the operation `called` ("Class::Op").
bool Names(const std::string& armed, const char* called) {
  if (armed == called) return true;
  // A qualified name has to match in full; only a bare one goes on to the comparison below.
  if (armed.find("::") != std::string::npos) return false;
  // The last colon is the second of "::", so "KEPDialog::Show" gives ":Show" and op + 1 is "Show".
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
  Calls() = CallFaults{};
  Watch();
}

void KEPFaults::Watch() {
  const CallFaults& calls = Calls();
  _watching = calls.suspended == 0 && (calls.listing || !calls.armed.empty());
  KEPFastPath::Watch(KEPFastPath::Faults, _watching);
}

void KEPFaults::FailCall(std::string operation, long k, KEPFailure failure) {
  // k counts from 1, the next matching call; zero or less arms nothing.
  if (k <= 0) return;
  Calls().armed.push_back({std::move(operation), k, failure});
  Watch();
}

std::size_t KEPFaults::PendingFailures() const { return Calls().armed.size(); }

void KEPFaults::ListFailableCalls(bool on) {
  Calls().listing = on;
  // Only switching on empties the list, so it can still be read after listing is switched off.
  if (on) Calls().listed.clear();
  Watch();
}

const std::vector<std::string>& KEPFaults::FailableCalls() const { return Calls().listed; }

void KEPFaults::Suspend(bool on) {
  // A depth, not a flag: nested suspensions end only with the outermost one, and a surplus resume
  // is ignored.
  int& suspended = Calls().suspended;
  if (on)
    ++suspended;
  else if (suspended > 0)
    --suspended;
  Watch();
}

const KEPFailure* KEPFaults::Consume(const char* operation) {
  CallFaults& calls = Calls();
  if (calls.listing) calls.listed.emplace_back(operation);
  const KEPFailure* given = nullptr;
  for (auto it = calls.armed.begin(); it != calls.armed.end();) {
    // The short-circuit counts matching calls only: armed with k = 2, the first match leaves 1 and
    // the second fires.
    if (Names(it->operation, operation) && --it->callsLeft == 0) {
      // Two calls armed on the same one: the first armed gives its failure; both are used up.
      if (given == nullptr) {
        // Copied out because the erase below destroys the entry; the pointer handed out holds its
        // value until the next failure is given.
        calls.given = it->failure;
        given = &calls.given;
      }
      it = calls.armed.erase(it);
    } else {
      ++it;
    }
  }
  // Using up the last armed entry can end the watching.
  Watch();
  return given;
}

// An armed failure wins over the shorthand: 1 gives `failed`, 2 gives S_FALSE, both with a null
// result, and other values give no failure.
const KEPFailure* KEPFaults::StepFailure(const char* operation, int shorthand, HRESULT failed) {
  if (const KEPFailure* armed = Failure(operation)) return armed;
  KEPFailure& given = Calls().given;
  if (shorthand == 1)
    given = {failed, KEPFailure::Result::Null};
  else if (shorthand == 2)
    given = {S_FALSE, KEPFailure::Result::Null};
  else
    return nullptr;
  return &given;
}

long KEPAllocationCounter::Count() { return g_allocations; }

bool KEPAllocationCounter::Allow() {
  ++g_allocations;
  KEPFaults& faults = KEPFaults::Get();
  if (faults.failAllocationAt <= 0) return true;
  // Starting at 3, two allocations pass and the third is refused; the counter then rests at 0, so
  // later ones pass again.
  if (--faults.failAllocationAt == 0) return false;
  return true;
}
