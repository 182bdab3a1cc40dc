/*
 * Carries out session lines one at a time, from a person or from a script, and keeps those that
 * ran for recording. Words become a line and the line a step; a script's steps join them in Run,
 * which keeps actions from nesting, calls the runner and tells the callbacks. Open has to succeed
 * before anything is run, since it makes the host and the runner that the rest dereferences.
 */
#include "InteractiveSession.h"

#include "Platform.h"

#include "ActionLine.h"

#include "KEPHostSession.h"

#include <filesystem>

namespace kepnav {
namespace {

constexpr const char* kPerson = "<window>";

}  // namespace

InteractiveSession::InteractiveSession(const ProgramOptions& options, std::string script)
    : _options(options), _scriptFile(std::move(script)) {}

InteractiveSession::~InteractiveSession() {
  // The runner reads the host: it goes first.
  _runner.reset();
  _host.reset();
}

std::optional<std::string> InteractiveSession::Open() {
  // The script is prepared first, because whether it loads data decides what the host is opened
  // with.
  if (!_scriptFile.empty()) {
    PreparedScript prepared;
    if (auto problem = PrepareScript(_scriptFile, _options, prepared)) return problem->text;
    _script = std::move(prepared);
  }
  _host = std::make_unique<SessionHost>(_options.Plugins(), _options.journal);
  if (auto problem = _host->Open(_script && _script->loadsData ? nullptr : _options.data))
    return problem;
  // A `load` typed by the person is read from where they are; a script's, from its own folder.
  SessionRunner::DataLookup lookup = [this](const SessionStep& step, std::string_view file) {
    if (_script && file == _script->script.file) return _script->Lookup()(step, file);
    return StepData(LoadProductDataFile(std::string(step.args[0]), _options.limits));
  };
  _runner = std::make_unique<SessionRunner>(*_host, std::move(lookup), _options.journal);
  return std::nullopt;
}

InteractiveSession::Result InteractiveSession::Run(const SessionStep& step, std::string_view file) {
  Result result;
  if (_busy) {
    result.refused = true;
    return result;
  }
  _busy = true;
  // The step as given is what runs; this copy, whose text may be replaced, is what gets recorded
  // and reported. The string below sits outside the branch so that it lasts until then.
  SessionStep done = step;
  // A script's `load` names its file relative to the script; the recording may be saved anywhere.
  std::string absoluteLoad;
  if (step.action->LoadsData() && _script && file == _script->script.file) {
    const std::string resolved = ResolveLoad(std::string(file), std::string(step.args[0]));
    std::vector<std::string> words = {std::string(step.action->Name())};
    words.push_back(
        Utf8FromPath(std::filesystem::absolute(PathFromUtf8(resolved)).lexically_normal()));
    words.insert(words.end(), step.args.begin() + 1, step.args.end());
    absoluteLoad = ScriptLine(words);
    done.text = absoluteLoad;
  }
  if (onStarting && step.action->Recorded()) onStarting(std::string(done.text));
  // The step's own changes are those past this index: with 5 before and 7 after, the slice holds
  // the sixth and the seventh.
  const std::size_t changesBefore = Session().Model().Changes().size();
  result.outcome = _runner->Run(step, file, result.events);
  // Cleared before onDone and onEvents, which may therefore start another action; onStarting,
  // called above, may not.
  _busy = false;
  // Only an error keeps a recordable step out of _done; any other outcome, even one that stops a
  // script, counts as done.
  if (result.outcome != Outcome::Error && step.action->Recorded()) {
    _done.emplace_back(done.text);
    if (_recording || onDone) {
      const auto& all = Session().Model().Changes();
      const std::vector<KEPProductChange> changes(
          all.begin() + static_cast<std::ptrdiff_t>(changesBefore), all.end());
      if (_recording) _recorder.Add(done, result.events, Session().Running() != nullptr, changes);
      if (onDone) onDone(_done.back(), changes);
    }
  }
  if (onEvents) onEvents(result.events);
  return result;
}

void InteractiveSession::SetRecording(bool on) {
  if (on && !_recording && _recorder.Empty()) {
    _recorder.AddLine("# Recorded in kepnav gui; play it with kepnav run.");
    // The window's data, unless the script it played loads its own (as the recording then does).
    if (!_options.dataFile.empty() && !(_script && _script->loadsData))
      _recorder.AddLine(ScriptLine(Words<BuiltLine::Load>(Utf8FromPath(
          std::filesystem::absolute(PathFromUtf8(_options.dataFile)).lexically_normal()))));
    if (!_done.empty()) _recorder.AddLine("# What was done before the recording began:");
    for (const auto& line : _done) _recorder.AddLine(line);
  }
  _recording = on;
}

InteractiveSession::Result InteractiveSession::Do(const std::vector<std::string>& words) {
  return DoLine(ScriptLine(words));
}

InteractiveSession::Result InteractiveSession::DoLine(const std::string& line) {
  // The number is used up even when the line fails to parse or is refused, so two attempts never
  // share one.
  InputResult<SessionLine> parsed = ParseSessionLine(line, kPerson, ++_line, _options.limits);
  if (parsed.error || !parsed.value) {
    // The front end built a line the language does not take: its own fault, told as an error.
    Result result;
    result.outcome = Outcome::Error;
    result.events.push_back({.kind = EventKind::Error,
                             .file = kPerson,
                             .line = _line,
                             .text = parsed.error ? parsed.error->Describe() : "an empty action"});
    if (onEvents) onEvents(result.events);
    return result;
  }
  return Run(parsed.value->step, kPerson);
}

InteractiveSession::Result InteractiveSession::Step() {
  if (ScriptDone()) return {};
  const SessionStep& step = _script->script.steps[_next];
  Result result = Run(step, _script->script.file);
  // A refused step has not run, so _next stays and it can be played later. A failing one is
  // passed: if the second of three fails, _next becomes 2 and _stopped ends the play before the
  // third.
  if (result.refused) return result;
  ++_next;
  if (result.outcome != Outcome::Passed) _stopped = true;
  return result;
}

InteractiveSession::Result InteractiveSession::RunToEnd() {
  Result all;
  // Ends because each step that is not refused moves _next; a refusal has to leave the loop, which
  // would otherwise spin.
  while (!ScriptDone()) {
    Result one = Step();
    if (one.refused) return one;
    all.outcome = Worse(all.outcome, one.outcome);
    all.events.insert(all.events.end(), one.events.begin(), one.events.end());
  }
  return all;
}

}  // namespace kepnav
