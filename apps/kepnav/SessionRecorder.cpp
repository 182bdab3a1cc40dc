#include "SessionRecorder.h"

namespace kepnav {

void SessionRecorder::Add(const SessionStep& step, const std::vector<Event>& events, bool running) {
  if (!step.action->Recorded()) return;
  _lines.emplace_back(step.text);
  bool boxed = false;
  for (const Event& e : events) {
    if (e.kind == EventKind::Hook) {
      std::vector<std::string> words = {"expect", "hook", e.name};
      words.insert(words.end(), e.args.begin(), e.args.end());
      _lines.push_back(ScriptLine(words));
    } else if (e.kind == EventKind::Box) {
      _lines.push_back(ScriptLine({"expect", "message", e.text}));
      boxed = true;
    }
  }
  // A box that did not come is as much part of what the person saw as one that did.
  if (!boxed) _lines.push_back("expect no-message");
  _lines.push_back(running ? "expect waiting" : "expect ended");
}

std::string SessionRecorder::Text() const {
  std::string text;
  for (const auto& line : _lines) text += line + "\n";
  return text;
}

}  // namespace kepnav
