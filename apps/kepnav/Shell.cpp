// `kepnav shell`: the session language typed at a prompt, with history and completion of action,
// header, starter, object, document and field names where the build has line editing
// (LineInput.h). Message boxes are drawn and wait for Enter.
#include "KEPDlgNotify.h"
#include "KEPHostSession.h"
#include "LineInput.h"
#include "Programs.h"
#include "SessionHost.h"
#include "SessionRunner.h"
#include "SessionScript.h"
#include "Transcript.h"

#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <set>

namespace kepnav {
namespace {

/// Draws a box and waits until the user presses Enter, as a modal box would.
class TerminalBoxes : public KEPMessageBoxPolicy {
 public:
  int Display(KEPDlgNotify&, const KEPUnicodeString& message,
              const KEPUnicodeString& title) override {
    const std::string text = message.Text();
    const std::string head = " " + title.Text() + " ";
    const std::size_t width = std::max(text.size(), head.size()) + 2;
    std::cout << "  +" << head << std::string(width - head.size(), '-') << "+\n"
              << "  | " << text << std::string(width - text.size() - 1, ' ') << "|\n"
              << "  +" << std::string(width, '-') << "+\n";
    (void)ReadLine("  [Enter] ", 0);
    return 1;
  }
};

int RunShellSession(const ProgramOptions& options);

void PrintHelp() {
  std::cout << "actions (one a line, # starts a comment, \"quoted words\" may hold blanks):\n";
  for (const ActionUsage& u : ActionUsages())
    std::cout << "  " << u.usage
              << std::string(
                     u.usage[0] && std::strlen(u.usage) < 28 ? 28 - std::strlen(u.usage) : 1, ' ')
              << u.what << "\n";
  std::cout << "  help                        lists the actions\n"
            << "  quit                        ends the shell (so does Ctrl-D)\n";
}

}  // namespace

int RunShell(const ProgramOptions& options) {
  const long liveBefore = KEPHostSession::LiveObjects();
  const int status = RunShellSession(options);
  // As after a script: the session must have given back every platform object it made.
  const long left = KEPHostSession::LiveObjects() - liveBefore;
  if (left != 0) {
    std::cerr << "kepnav: " << left << " platform objects still alive after the session\n";
    return static_cast<int>(Outcome::Failed);
  }
  return status;
}

namespace {

int RunShellSession(const ProgramOptions& options) {
  SessionHost host(options.Plugins(), options.journal);
  TranscriptPrinter printer(std::cout, std::cerr, false);
  printer.SetShowBoxes(false);
  if (auto problem = host.Open(options.data)) {
    printer.Print({.kind = EventKind::Error, .file = "<shell>", .text = *problem});
    return static_cast<int>(Outcome::Error);
  }
  TerminalBoxes boxes;
  host.Session().SetMessageBoxPolicy(&boxes);
  SessionRunner runner(
      host,
      [&](const SessionStep& step, const std::string&) {
        return LoadProductDataFile(step.args[0], options.limits);
      },
      options.journal);
  std::cout << "kepnav shell: type help for the actions, quit to leave\n";
  for (int lineNumber = 1;; ++lineNumber) {
    std::set<std::string> words;
    for (const ActionUsage& u : ActionUsages()) {
      const std::string w = u.words;
      words.insert(w.substr(0, w.find(' ')));
      if (w.find(' ') != std::string::npos) words.insert(w.substr(w.find(' ') + 1));
    }
    for (const auto& name : host.Names()) words.insert(name);
    words.insert({"help", "quit", "on", "off", "ok", "cancel"});
    SetCompletionWords({words.begin(), words.end()});

    const std::optional<std::string> typed = ReadLine("kepnav> ", options.limits.lineBytes);
    if (!typed) break;
    const std::string& line = *typed;
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    RememberLine(line);
    const std::string trimmed = line.substr(line.find_first_not_of(" \t"));
    if (trimmed == "quit" || trimmed == "exit") break;
    if (trimmed == "help") {
      PrintHelp();
      continue;
    }
    InputResult<SessionStep> parsed = ParseSessionLine(line, "<shell>", lineNumber, options.limits);
    if (parsed.error) {
      printer.Print({.kind = EventKind::Error,
                     .file = "<shell>",
                     .line = lineNumber,
                     .text = parsed.error->Describe()});
      continue;
    }
    if (!parsed.value) continue;
    std::vector<Event> events;
    runner.Run(*parsed.value, "<shell>", events);
    for (const Event& e : events)
      if (e.kind != EventKind::Action) printer.Print(e);
  }
  host.Session().SetMessageBoxPolicy(nullptr);
  std::cout << "\n";
  return 0;
}

}  // namespace

}  // namespace kepnav
