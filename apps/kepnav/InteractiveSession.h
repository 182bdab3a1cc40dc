// One session worked by a person through a front end that is not a script: every user action is a
// line of the session language, carried out by the same runner as `kepnav run`, so that what the
// person did can be recorded as a script and played back headless with the same outcome. It also
// plays a given script step by step. It knows nothing of widgets.
//
// An action is refused while another one is under way (a modal box is up inside it): the session's
// evaluation is never re-entered.
#pragma once

#include "PreparedScript.h"
#include "Programs.h"
#include "SessionHost.h"
#include "SessionRecorder.h"
#include "SessionRunner.h"

#include "KEPProductChange.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kepnav {

class InteractiveSession {
 public:
  /// `options` (borrowed) gives the plugin and the data; `script` (may be empty) is the script to
  /// play, read by Open.
  InteractiveSession(const ProgramOptions& options, std::string script);
  InteractiveSession(const InteractiveSession&) = delete;
  InteractiveSession& operator=(const InteractiveSession&) = delete;
  ~InteractiveSession();

  /// Reads the script (if any), registers the plugin's commands and loads the data: the options'
  /// data, unless the script loads its own. An error text (with file and line) when one fails.
  std::optional<std::string> Open();

  SessionHost& Host() { return *_host; }
  KEPHostSession& Session() { return _host->Session(); }

  struct Result {
    Outcome outcome = Outcome::Passed;
    std::vector<Event> events;
    bool refused = false;  // another action was under way: nothing was done
  };
  /// Carries out what the person did, given as the words of a line of the session language.
  Result Do(const std::vector<std::string>& words);
  /// The same, given as the line itself (a line that a recovery file kept).
  Result DoLine(const std::string& line);
  bool Busy() const { return _busy; }

  // --- The script given at the start -----------------------------------------------------------
  bool HasScript() const { return _script.has_value(); }
  const PreparedScript* Script() const { return _script ? &*_script : nullptr; }
  /// The index of the next step to play; the number of steps once all have been played.
  std::size_t NextStep() const { return _next; }
  bool ScriptDone() const { return !_script || _next >= _script->script.steps.size() || _stopped; }
  /// Plays the next step; a failed expectation or an error stops the play (ScriptDone).
  Result Step();
  /// Plays the steps left, up to the end or the first failure.
  Result RunToEnd();

  // --- Recording ---------------------------------------------------------------------------------
  /// On: every action done from now on goes into the recording with its expectations, after what
  /// was recorded before. A recording begun after some actions starts with them (without
  /// expectations), so that playing it back reaches the same state first.
  void SetRecording(bool on);
  bool Recording() const { return _recording; }
  const SessionRecorder& Recorded() const { return _recorder; }
  const ProgramOptions& Options() const { return _options; }

  /// Called with the events of every action and step, as they come (the transcript).
  std::function<void(const std::vector<Event>&)> onEvents;
  /// Called as an action or a step (not an expectation, not `menu`) is about to run, with its line
  /// as a script would hold it: should client code kill the process during it, what was told
  /// here is the action that was running (the recovery file).
  std::function<void(const std::string& line)> onStarting;
  /// Called once an action or a step has been carried out (not an expectation, not `menu`), with
  /// its line as a script would hold it and the changes it made in the product, before the next
  /// one runs (the recovery file).
  std::function<void(const std::string& line, const std::vector<KEPProductChange>& changes)> onDone;

 private:
  Result Run(const SessionStep& step, std::string_view file);

  const ProgramOptions& _options;
  std::string _scriptFile;
  std::optional<PreparedScript> _script;
  std::size_t _next = 0;
  bool _stopped = false;
  std::unique_ptr<SessionHost> _host;
  std::unique_ptr<SessionRunner> _runner;
  SessionRecorder _recorder;
  bool _recording = false;
  std::vector<std::string> _done;  // every action carried out, as a line a script would hold
  bool _busy = false;
  int _line = 0;  // the line numbers of the person's actions, as in the shell
};

}  // namespace kepnav
