#include "SessionRunner.h"

#include "CrashReport.h"
#include "KEPCommandEngine.h"
#include "KEPHostSession.h"
#include "SessionHost.h"

#include <iterator>

namespace kepnav {

// A SessionHost cannot be copied, so the runner works on the caller's own host, which must outlive
// it. The recorder is tied to that host's session from the start.
SessionRunner::SessionRunner(SessionHost& host, DataLookup loads, bool withJournal)
    : _host(host), _loads(std::move(loads)), _recorder(host.Session(), withJournal) {}

// Both need the callback: the recorder echoes the events of the session as they come, the runner
// those it adds itself. The copy must be made first, since the move leaves `echo` without a
// dependable value.
void SessionRunner::SetEcho(std::function<void(const Event&)> echo) {
  _echo = echo;
  _recorder.SetEcho(std::move(echo));
}

Outcome SessionRunner::Run(const SessionStep& step, std::string_view file,
                           std::vector<Event>& out) {
  // Should client code kill the program during the step, the report names this line.
  const RunningNow running(RunningNow::Kind::Line, file, step.line, step.text);
  const auto echoFrom = [&](std::size_t from) {
    if (_echo)
      for (std::size_t i = from; i < out.size(); ++i) _echo(out[i]);
  };
  const SessionAction& row = *step.action;
  if (row.IsExpectation()) {
    const std::size_t first = out.size();
    ActionRun run(_host, _recorder, _loads, _lastAction, step, file, out);
    const Outcome outcome = row.run(run);
    if (outcome == Outcome::Passed)
      out.push_back({.kind = EventKind::Passed,
                     .file = file,
                     .line = step.line,
                     .text = std::string(step.text)});
    echoFrom(first);
    return outcome;
  }
  out.push_back(
      {.kind = EventKind::Action, .file = file, .line = step.line, .text = std::string(step.text)});
  echoFrom(out.size() - 1);
  const std::size_t first = out.size();
  std::vector<Event>& caused = _caused;  // echoed as they come
  caused.clear();
  _recorder.Begin(file, step.line, caused);
  Outcome outcome = Outcome::Passed;
  {
    ActionRun run(_host, _recorder, _loads, _lastAction, step, file, out);
    outcome = row.run(run);
  }
  _recorder.End();
  // The engine caught what client code threw during the action and ended its command.
  for (KEPClientException& thrown : _host.Session().Engine().TakeClientExceptions()) {
    out.push_back({.kind = EventKind::Exception,
                   .file = file,
                   .line = step.line,
                   .subject = thrown.command,
                   .name = thrown.ended ? "ended" : "",
                   .text = thrown.what});
    outcome = Worse(outcome, Outcome::Failed);
  }
  // The events the action caused come before the notes the action made of itself.
  out.insert(out.begin() + static_cast<std::ptrdiff_t>(first),
             std::make_move_iterator(caused.begin()), std::make_move_iterator(caused.end()));
  echoFrom(first + caused.size());
  if (!row.aid) {
    // Expectations judge the message boxes and the hooks of the last action: only those are kept.
    _lastAction.clear();
    for (auto e = out.begin() + static_cast<std::ptrdiff_t>(first); e != out.end(); ++e)
      if (e->kind == EventKind::Box || e->kind == EventKind::Hook) _lastAction.push_back(*e);
  }
  return outcome;
}

}  // namespace kepnav
