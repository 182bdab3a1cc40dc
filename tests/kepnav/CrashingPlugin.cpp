// A plugin that kills kepnav where a test tells it to, as client code may: at a hook of any command
// (when the hook notes itself, from inside the hook), or in its own registration; by a null
// dereference, by an abort, or by an exception out of a destructor (std::terminate). Told by the
// environment: KEPNAV_TEST_CRASH_AT="Command::Hook" or "registration", KEPNAV_TEST_CRASH_BY=null,
// abort or destructor (default null), or hang: then it writes a file named after its process into
// the folder KEPNAV_TEST_HANG_MARKS and waits until it is killed. It registers no command of its
// own: the sample commands beside it are those it kills.
#include "KEPSessionObserver.h"
#include "KepnavPlugin.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

#if defined(_WIN32)
#include <process.h>
#define ProcessId _getpid
#else
#include <unistd.h>
#define ProcessId getpid
#endif

namespace {

[[gnu::noinline]] void ThrowCorruption() { throw std::runtime_error("the part cache is corrupt"); }

struct ThrowsWhenDestroyed {
  // A destructor may not throw: what leaves it ends the program through std::terminate.
  ~ThrowsWhenDestroyed() { ThrowCorruption(); }
};

// The null dereference is meant: the undefined-behaviour sanitizer would otherwise end the
// program first, by its own report instead of by the fault.
#if defined(__GNUC__)
__attribute__((no_sanitize_undefined))
#endif
void Crash() {
  const char* by = std::getenv("KEPNAV_TEST_CRASH_BY");
  const std::string way = by ? by : "null";
  if (way == "abort") std::abort();
  if (way == "destructor") {
    ThrowsWhenDestroyed dying;
    return;
  }
  if (way == "hang") {
    const char* marks = std::getenv("KEPNAV_TEST_HANG_MARKS");
    std::ofstream(std::string(marks ? marks : ".") + "/hanging-" + std::to_string(ProcessId()));
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
  }
  volatile int* nothing = nullptr;
  *nothing = 1;
}

bool IsTheTarget(const std::string& what) {
  const char* at = std::getenv("KEPNAV_TEST_CRASH_AT");
  return at != nullptr && what == at;
}

class CrashAtHook : public KEPSessionObserver {
 public:
  void OnHookNoted(const KEPHookEvent& event) override {
    if (IsTheTarget(event.commandName + "::" + event.hook)) Crash();
  }
};

// The plugin stays loaded until the program ends, and so does its observer.
CrashAtHook g_crashAtHook;

}  // namespace

KEPNAV_PLUGIN_EXPORT int KepnavRegisterCommands(KEPHostSession& session) {
  if (IsTheTarget("registration")) Crash();
  session.AddObserver(&g_crashAtHook);
  return 0;
}
