#include "SessionRecorder.h"

#include "ActionLine.h"
#include "KEPProductObject.h"

#include <algorithm>

namespace kepnav {

void SessionRecorder::Add(const SessionStep& step, const std::vector<Event>& events, bool running,
                          const std::vector<KEPProductChange>& changes) {
  if (!step.action->Recorded()) return;
  _lines.emplace_back(step.text);
  bool boxed = false;
  for (const Event& e : events) {
    if (e.kind == EventKind::Hook) {
      std::vector<std::string> hook = {e.name};
      hook.insert(hook.end(), e.args.begin(), e.args.end());
      _lines.push_back(ScriptLine(Words<BuiltLine::ExpectHook>(hook)));
    } else if (e.kind == EventKind::Box) {
      _lines.push_back(ScriptLine(Words<BuiltLine::ExpectMessage>(e.text)));
      boxed = true;
    }
  }
  // A box that did not come is as much part of what the person saw as one that did.
  if (!boxed) _lines.push_back(ScriptLine(Words<BuiltLine::ExpectNoMessage>()));
  // Each renamed object once, by the path it has now that the action is over.
  std::vector<const KEPProductObject*> renamed;
  for (const KEPProductChange& change : changes)
    if (change.kind == KEPProductChange::Kind::Name && change.object != nullptr &&
        std::find(renamed.begin(), renamed.end(), change.object) == renamed.end()) {
      renamed.push_back(change.object);
      _lines.push_back(ScriptLine(Words<BuiltLine::ExpectObject>(change.object->Path())));
    }
  _lines.push_back(
      ScriptLine(running ? Words<BuiltLine::ExpectWaiting>() : Words<BuiltLine::ExpectEnded>()));
}

std::string SessionRecorder::Text() const {
  std::string text;
  for (const auto& line : _lines) text += line + "\n";
  return text;
}

}  // namespace kepnav
