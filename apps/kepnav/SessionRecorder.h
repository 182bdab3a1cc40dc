// Turns what a person does into a session script: each action as its line, and after it the
// expectations of what the action did (the hooks it called with their arguments, the message boxes
// it showed, the objects it renamed under their new paths, whether a command still waits). Played
// back by `kepnav run`, the script holds as long as the commands behave as they did while it was
// recorded.
#pragma once

#include "KEPProductChange.h"
#include "SessionScript.h"
#include "Transcript.h"

#include <string>
#include <vector>

namespace kepnav {

class SessionRecorder {
 public:
  /// Records one action that was carried out, with the events it caused, the changes it made in the
  /// product and whether a command runs after it. Only what its row calls a user action is
  /// recorded: not the expectations nor the aids such as `menu` (they judge or print; the recorder
  /// writes its own expectations). An object renamed gets an `expect object` line with its path
  /// after the action: the check before a run learns a path that no data holds from such a line,
  /// so the lines after it may name the object by its new name.
  void Add(const SessionStep& step, const std::vector<Event>& events, bool running,
           const std::vector<KEPProductChange>& changes = {});
  /// Records a line of its own: a comment or a `load` that set the session up.
  void AddLine(const std::string& line) { _lines.push_back(line); }
  bool Empty() const { return _lines.empty(); }
  /// The script so far, one line each, with a final newline.
  std::string Text() const;

 private:
  std::vector<std::string> _lines;
};

}  // namespace kepnav
