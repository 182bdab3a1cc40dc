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
  TranscriptPrinter(const TranscriptPrinter&) = delete;
  TranscriptPrinter& operator=(const TranscriptPrinter&) = delete;
  ~TranscriptPrinter() { Flush(); }

  /// Writes the event at once, or while holding, keeps it for the next Flush. An error written to
  /// `err` writes what was kept first.
  void Print(const Event& event);
  /// While on, the lines printed are kept and written to `out` as one piece at each Flush: a run
  /// flushes before each action, so that what client code writes to the same stream while it runs
  /// still comes after the lines before it.
  void SetHolding(bool on) { _holding = on; }
  /// Writes what is kept.
  void Flush();
  /// Writes what is kept and flushes the streams, so that the system has it all: what client
  /// code does next, were it to kill the program, loses nothing of it.
  void WriteOut();
  /// Leaves out message boxes (the shell has drawn them already).
  void SetShowBoxes(bool show) { _showBoxes = show; }

 private:
  /// Appends the event's text for `out` to `line`; writes one for `err` there.
  void PrintInto(std::string& line, const Event& event);

  /// The file name as a line shows it: escaped when it holds a line end or another control.
  std::string_view PrintableFile(std::string_view file);

  std::ostream& _out;
  std::ostream& _err;
  std::string_view _fileSeen;  // the file of the last line, and how it was shown
  std::string _filePrinted;
  bool _json;
  bool _showBoxes = true;
  bool _holding = false;
  std::string _line;  // what is not written yet; kept for its capacity
};

}  // namespace kepnav
