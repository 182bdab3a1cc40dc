/*
 * Turns what a step's code has to tell into events appended to the borrowed output list, each
 * carrying the step's file and line. Error and Fail also return the matching outcome, so a row's
 * code can report and finish in one return statement.
 */
#include "ActionRun.h"

#include "SessionHost.h"

namespace kepnav {

KEPHostSession& ActionRun::Session() const { return _host.Session(); }

void ActionRun::Note(const std::string& text) {
  _out.push_back({.kind = EventKind::Note, .file = _file, .line = _step.line, .text = text});
}

// The text repeats the position, as in `file:12: message`, so it reads complete on its own.
Outcome ActionRun::Error(const std::string& message) {
  _out.push_back({.kind = EventKind::Error,
                  .file = _file,
                  .line = _step.line,
                  .text = std::string(_file)
                              .append(":")
                              .append(std::to_string(_step.line))
                              .append(": ")
                              .append(message)});
  return Outcome::Error;
}

// The expectation travels in `name`, the step's own text in `text` and the actual state in `args`.
Outcome ActionRun::Fail(const std::string& expected, const std::string& actual) {
  _out.push_back({.kind = EventKind::Failed,
                  .file = _file,
                  .line = _step.line,
                  .name = expected,
                  .text = std::string(_step.text),
                  .args = {actual}});
  return Outcome::Failed;
}

}  // namespace kepnav
