// What kepnav says when client code kills it: a plugin's hook that dereferences null, a
// destructor that throws (std::terminate), a failed assertion of the debug build. The transcript
// of every line played before is already written (the front ends write each action's lines out
// before the next runs); the report adds the line that was running, named as the one that
// crashed, with the signal or the reason of std::terminate, on standard output (as a transcript
// line, plain or JSON) and on standard errors. It is written with calls that are safe in a signal
// handler alone, from what the running scope points at; the program then dies as it would have.
#pragma once

#include <string_view>

namespace kepnav {

/// How the report reads on standard output: a line of the plain transcript, or a JSON line.
enum class CrashForm { Plain, Json };

/// Installs the handlers of faults and of std::terminate; a later call only changes the form.
void InstallCrashReport(CrashForm form);

/// What runs now, for as long as the scope lives; the one it replaced runs again when it ends.
/// It views its texts: they must outlive it. Scopes nest, on the thread that runs sessions.
class RunningNow {
 public:
  enum class Kind {
    Line,          // `file`:`line`: `text`, a line of a script or of the shell
    Registration,  // the registration of the plugin `file`
    Session,       // the start or the end of the session of the script `file`
  };
  RunningNow(Kind kind, std::string_view file, int line = 0, std::string_view text = {});
  RunningNow(const RunningNow&) = delete;
  RunningNow& operator=(const RunningNow&) = delete;
  ~RunningNow();

  Kind kind;
  std::string_view file;
  int line;
  std::string_view text;

 private:
  const RunningNow* _before;
};

}  // namespace kepnav
