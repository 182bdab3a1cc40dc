// The transcript of a session: what a user would have seen, told as events, in the order in which
// things happened. The events of the session come from its typed events (TranscriptRecorder); the
// host program adds its own (the action, notes, expectations, errors).
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace kepnav {

enum class EventKind {
  Action,       // text: the line of the script
  Started,      // subject: the command
  Hook,         // subject: the command, name: the hook, args: what it received
  Box,          // name: title, text: the message
  DialogShown,  // subject: the dialog or chooser
  DialogHidden,
  Suspended,  // subject: the command (a shared command took over, or `deactivate`)
  Resumed,    // subject: the command
  Ended,      // subject: the command
  Changed,    // text: what changed (an object of the product, a field of a dialog)
  // The history of changes moved. name: "step" (a command's step committed), "rollback" (an
  // engine cancellation took its changes back), "undone", "redone" or "dropped"; text: the step;
  // args: the steps that undo and redo would now take (empty when none).
  History,
  Journal,  // text: the platform journal line
  Note,     // text: something the host program says (a pick no agent took, a menu)
  Passed,   // text: the expectation
  Failed,   // text: the expectation, name: what was expected, args[0]: what happened
  Error,    // text: a script or data error
  // An exception from client code, a failure of the run (the session goes on). subject: the
  // command it came from, or the header whose factory threw; name: "ended" when the command was
  // ended for it; text: what the exception said.
  Exception,
};

/// Built with named fields: `Event{.kind = EventKind::Note, .text = "..."}`.
struct Event {
  EventKind kind = EventKind::Note;
  // Every field has an initialiser, so that named-field initialisers may leave any of them out.
  /// Viewed, not copied: whoever tells the event keeps the name alive as long as the event (a
  /// script's name lives with the script; "<shell>" is a constant).
  std::string_view file{};
  int line = 0;
  std::string subject{};
  std::string name{};
  std::string text{};
  std::vector<std::string> args{};
};

/// Prints events as a user reads them, or as JSON lines for tools. Errors go to `err` in the plain
/// form, and are one more JSON line in the other.
class TranscriptPrinter {
 public:
  TranscriptPrinter(std::ostream& out, std::ostream& err, bool json)
      : _out(out), _err(err), _json(json) {}
  void Print(const Event& event);
  /// Leaves out message boxes (the shell has drawn them already).
  void SetShowBoxes(bool show) { _showBoxes = show; }

 private:
  std::ostream& _out;
  std::ostream& _err;
  bool _json;
  bool _showBoxes = true;
  std::string _line;  // the line being made, kept for its capacity
};

}  // namespace kepnav
