// What the code of a row of the session language (SessionActions.cpp) sees while its step runs:
// the step's words, the session and its host, what the last action showed, and the ways to tell
// what happened. The runner makes one for each step, which lives as long as the step runs and
// borrows everything it gives.
#pragma once

#include "ProductData.h"
#include "SessionAction.h"
#include "SessionScript.h"
#include "Transcript.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class KEPHostSession;

namespace kepnav {

class SessionHost;
class TranscriptRecorder;

/// The data of a step that loads a file: read for the step (`read`), or read and checked before
/// the run and kept by the script (`kept`, borrowed), which the run adds without a copy of its own.
struct StepData {
  StepData(DataResult readNow) : read(std::move(readNow)) {}  // NOLINT: a lookup may give either
  explicit StepData(const ProductData& keptData) : kept(&keptData) {}
  DataResult read;
  const ProductData* kept = nullptr;

  /// The data to add, or null when there is none (read.error then says why).
  const ProductData* Data() const { return kept ? kept : read.value ? &*read.value : nullptr; }
};

/// Gives the data of a step that loads a file (a script's, read and checked before the run).
using DataLookup = std::function<StepData(const SessionStep& step, std::string_view file)>;

class ActionRun {
 public:
  /// `out` gets the events that the code tells; `lastAction` holds the message boxes and hooks of
  /// the last action.
  ActionRun(SessionHost& host, const TranscriptRecorder& recorder, const DataLookup& loads,
            const std::vector<Event>& lastAction, const SessionStep& step, std::string_view file,
            std::vector<Event>& out)
      : _host(host),
        _recorder(recorder),
        _loads(loads),
        _lastAction(lastAction),
        _step(step),
        _file(file),
        _out(out) {}
  ActionRun(const ActionRun&) = delete;
  ActionRun& operator=(const ActionRun&) = delete;

  const SessionStep& Step() const { return _step; }
  /// Word `i` after the action's name, unquoted; the parser has checked its kind and count.
  std::string_view Word(std::size_t i) const { return _step.args[i]; }
  std::string WordString(std::size_t i) const { return std::string(_step.args[i]); }
  std::size_t WordCount() const { return _step.args.size(); }

  SessionHost& Host() const { return _host; }
  KEPHostSession& Session() const;
  const TranscriptRecorder& Recorder() const { return _recorder; }
  /// The message boxes and hooks of the last action (the last step that is a user action).
  const std::vector<Event>& LastAction() const { return _lastAction; }
  /// The data of the file that the step loads.
  StepData LoadData() const { return _loads(_step, _file); }
  /// The file of the step's line (the script's, or the front end's name for its own lines).
  std::string_view File() const { return _file; }

  /// Something kepnav says (a pick that no agent took).
  void Note(const std::string& text);
  /// The action could not be done now, or the expectation does not hold: what was expected and
  /// what is.
  [[nodiscard]] Outcome Fail(const std::string& expected, const std::string& actual);
  /// A script error at this step (a name that does not exist, bad data).
  [[nodiscard]] Outcome Error(const std::string& message);

 private:
  SessionHost& _host;
  const TranscriptRecorder& _recorder;
  const DataLookup& _loads;
  const std::vector<Event>& _lastAction;
  const SessionStep& _step;
  std::string_view _file;
  std::vector<Event>& _out;
};

}  // namespace kepnav
