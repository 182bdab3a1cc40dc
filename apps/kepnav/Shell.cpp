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
#include "ShellCompletion.h"
#include "Transcript.h"

#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <string_view>

namespace kepnav {
namespace {

/// Draws a box and waits until the user presses Enter, as a modal box would. A line typed at its
/// prompt closes the box as Enter does and is kept, to be the shell's next line: a user who typed
/// on without seeing the box loses nothing.
class TerminalBoxes : public KEPMessageBoxPolicy {
 public:
  /// `lineBytes`: the longest line the shell takes, for one typed at the box's prompt too.
  explicit TerminalBoxes(std::size_t lineBytes) : _lineBytes(lineBytes) {}
  int Display(KEPDlgNotify&, const KEPUnicodeString& message,
              const KEPUnicodeString& title) override {
    const std::string text = message.Text();
    const std::string head = " " + title.Text() + " ";
    const std::size_t width = std::max(text.size(), head.size()) + 2;
    std::cout << "  +" << head << std::string(width - head.size(), '-') << "+\n"
              << "  | " << text << std::string(width - text.size() - 1, ' ') << "|\n"
              << "  +" << std::string(width, '-') << "+\n";
    std::optional<std::string> line = ReadLine("  [Enter] ", _lineBytes);
    if (line && line->find_first_not_of(" \t") != std::string::npos) _typed.push_back(*line);
    return 1;
  }
  /// The line typed at a box's prompt, if any, taken out.
  std::optional<std::string> TakeTyped() {
    if (_typed.empty()) return std::nullopt;
    std::string line = std::move(_typed.front());
    _typed.erase(_typed.begin());
    return line;
  }

 private:
  std::size_t _lineBytes;
  std::vector<std::string> _typed;  // in the order typed (one action may show several boxes)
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
  const unsigned long firstSerial = KEPHostSession::NextSerial();
  const int status = RunShellSession(options);
  // As after a script: the session must have given back every platform object it made.
  if (auto leak = LeakReport(liveBefore, firstSerial)) {
    std::cerr << "kepnav: platform objects left after the session: " << *leak << "\n";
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
  TerminalBoxes boxes(options.limits.lineBytes);
  host.Session().Observers().SetMessageBoxPolicy(&boxes);
  SessionRunner runner(
      host,
      [&](const SessionStep& step, std::string_view) {
        return LoadProductDataFile(std::string(step.args[0]), options.limits);
      },
      options.journal);
  // What an action causes is shown as it happens: hooks come before the box they lead to.
  runner.SetEcho([&](const Event& e) {
    if (e.kind != EventKind::Action) printer.Print(e);
  });
  // What may be typed depends on the words before it (after `start`, a header).
  SetCompleter([&host](std::string_view before) { return CompletionCandidates(before, host); });
  std::cout << "kepnav shell: type help for the actions, quit to leave\n";
  for (int lineNumber = 1;; ++lineNumber) {
    std::string line;
    if (std::optional<std::string> ahead = boxes.TakeTyped()) {
      line = std::move(*ahead);
      std::cout << "kepnav> " << line << "\n";  // as if typed at the prompt
    } else {
      std::optional<std::string> typed = ReadLine("kepnav> ", options.limits.lineBytes);
      if (!typed) break;
      line = std::move(*typed);
    }
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    RememberLine(line);
    const std::string trimmed = line.substr(line.find_first_not_of(" \t"));
    if (trimmed == "quit" || trimmed == "exit") break;
    if (trimmed == "help") {
      PrintHelp();
      continue;
    }
    InputResult<SessionLine> parsed = ParseSessionLine(line, "<shell>", lineNumber, options.limits);
    if (parsed.error) {
      printer.Print({.kind = EventKind::Error,
                     .file = "<shell>",
                     .line = lineNumber,
                     .text = parsed.error->Describe()});
      continue;
    }
    if (!parsed.value) continue;
    std::vector<Event> events;
    runner.Run(parsed.value->step, "<shell>", events);
  }
  SetCompleter({});
  host.Session().Observers().SetMessageBoxPolicy(nullptr);
  std::cout << "\n";
  return 0;
}

}  // namespace

}  // namespace kepnav
