// Turns what a person does into a session script: each action as its line, and after it the
// expectations of what the action did (the hooks it called with their arguments, the message boxes
// it showed, whether a command still waits). Played back by `kepnav run`, the script holds as long
// as the commands behave as they did while it was recorded.
#pragma once

#include "SessionScript.h"
#include "Transcript.h"

#include <string>
#include <vector>

namespace kepnav {

class SessionRecorder {
 public:
  /// Records one action that was carried out, with the events it caused and whether a command
  /// runs after it. Only what its row calls a user action is recorded: not the expectations nor the
  /// aids such as `menu` (they judge or print; the recorder writes its own expectations).
  void Add(const SessionStep& step, const std::vector<Event>& events, bool running);
  /// Records a line of its own: a comment or a `load` that set the session up.
  void AddLine(const std::string& line) { _lines.push_back(line); }
  bool Empty() const { return _lines.empty(); }
  /// The script so far, one line each, with a final newline.
  std::string Text() const;

 private:
  std::vector<std::string> _lines;
};

}  // namespace kepnav
