#include "KEPSessionClaim.h"

#include <cassert>
#include <mutex>
#include <thread>

namespace {
// Constant-initialised: no code runs when the module is loaded, and the claim can be taken from
// any thread at any time.
std::mutex g_claimLock;
bool g_held = false;
std::thread::id g_holder;  // meaningful while g_held
}  // namespace

KEPSessionClaim::Status KEPSessionClaim::Claim() {
  const std::lock_guard<std::mutex> lock(g_claimLock);
  if (g_held)
    return g_holder == std::this_thread::get_id() ? Status::OpenInThisThread
                                                  : Status::OpenInAnotherThread;
  g_held = true;
  g_holder = std::this_thread::get_id();
  return Status::Claimed;
}

void KEPSessionClaim::GiveBack() {
  const std::lock_guard<std::mutex> lock(g_claimLock);
  assert(g_held && g_holder == std::this_thread::get_id() &&
         "the claim is given back by the thread that holds it");
  g_held = false;
  g_holder = std::thread::id();
}

bool KEPSessionClaim::IsHeldHere() {
  const std::lock_guard<std::mutex> lock(g_claimLock);
  return g_held && g_holder == std::this_thread::get_id();
}

const char* KEPSessionClaim::Describe(Status status) {
  switch (status) {
    case Status::Claimed:
      return "the session is open";
    case Status::OpenInThisThread:
      return "a session is open already in this thread: one session at a time; end it first";
    case Status::OpenInAnotherThread:
      return "a session is open in another thread: the platform's state is process-wide, so one "
             "session lives at a time in the whole process, used by the thread that opened it";
  }
  return "unknown status";
}
