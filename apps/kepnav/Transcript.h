// The transcript of a session: what a user would have seen, told as events. The events of one
// action are read from the platform journal lines the action wrote (the session keeps the journal
// on; --journal only decides whether its lines are printed too), so their order is the order in
// which things happened.
#pragma once

#include <iosfwd>
#include <set>
#include <string>
#include <vector>

namespace kepnav {

enum class EventKind {
  Action,       // text: the line of the script
  Started,      // subject: the command
  Hook,         // subject: the command, name: the hook, args: what it received
  Box,          // name: title, text: the message
  DialogShown,  // subject: the dialog or chooser
  DialogHidden,
  Ended,    // subject: the command
  Journal,  // text: the platform journal line
  Note,     // text: something the host program says (a pick no agent took, a menu)
  Passed,   // text: the expectation
  Failed,   // text: the expectation, name: what was expected, args[0]: what happened
  Error,    // text: a script or data error
};

struct Event {
  EventKind kind;
  std::string file;
  int line = 0;
  std::string subject;
  std::string name;
  std::string text;
  std::vector<std::string> args;
};

/// One journal line taken apart: `Subject#7::Operation(arg, "text, with comma") -> result`.
struct JournalCall {
  std::string subject;  // "Notif#17", or a class name for static calls
  std::string operation;
  std::vector<std::string> args;  // as written: strings keep their quotes
  std::string result;
};
bool ParseJournalLine(const std::string& line, JournalCall& call);

/// "Notif#17" -> "Notif"; a quoted journal argument -> its text.
std::string WithoutSerial(const std::string& subject);
std::string Unquoted(const std::string& arg);

/// The names of the hooks that client commands override.
const std::set<std::string>& HookNames();

/// True for the operations whose journal lines EventReader turns into events; a session whose
/// journal lines are not printed writes only those (KEPJournal::SetFilter).
bool TranscriptReads(const char* operation);

/// Turns the journal lines of one action into events. It remembers which dialogs are shown, so a
/// dialog shown twice in a row is told once.
class EventReader {
 public:
  void Read(const std::vector<std::string>& lines, std::size_t from, const std::string& file,
            int line, bool withJournal, std::vector<Event>& out);
  const std::set<std::string>& ShownDialogs() const { return _shown; }

 private:
  std::set<std::string> _shown;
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
};

}  // namespace kepnav
