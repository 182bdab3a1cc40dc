// `kepnav shell`: the session language typed at a prompt, with history and completion of action,
// header, starter, object and document names. Message boxes are drawn and wait for Enter.
#include "KEPDlgNotify.h"
#include "KEPHostSession.h"
#include "Programs.h"
#include "SessionHost.h"
#include "SessionRunner.h"
#include "SessionScript.h"
#include "ShellCompletion.h"
#include "Transcript.h"

#include <editline/readline.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <string_view>

namespace kepnav {
namespace {

std::vector<std::string> g_candidates;  // what the completion offers for the line being typed

char* NextCandidate(const char* text, int state) {
  static std::size_t index = 0;
  if (state == 0) index = 0;
  const std::size_t length = std::strlen(text);
  while (index < g_candidates.size()) {
    const std::string& c = g_candidates[index++];
    if (c.compare(0, length, text) == 0) return strdup(c.c_str());
  }
  return nullptr;
}

const SessionHost* g_pHost = nullptr;  // the session whose names are completed

char** Complete(const char* text, int start, int) {
  // What the word being typed is depends on the words before it (after `start`, a header).
  const auto candidates = CompletionCandidates(
      std::string_view(rl_line_buffer, static_cast<std::size_t>(start)), *g_pHost);
  if (!candidates) {
    rl_attempted_completion_over = 0;  // the line editor's own: file names
    return nullptr;
  }
  g_candidates = *candidates;
  rl_attempted_completion_over = 1;  // the shell's words only
  return rl_completion_matches(text, NextCandidate);
}

/// Draws a box and waits until the user presses Enter, as a modal box would. A line typed at its
/// prompt closes the box as Enter does and is kept, to be the shell's next line: a user who typed
/// on without seeing the box loses nothing.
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
    char* line = readline("  [Enter] ");
    if (line != nullptr && std::string_view(line).find_first_not_of(" \t") != std::string::npos)
      _typed.emplace_back(line);
    std::free(line);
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
  SessionHost host(options.plugins);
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
      [](const SessionStep& step, const std::string&) { return LoadProductDataFile(step.args[0]); },
      options.journal);
  // What an action causes is shown as it happens: hooks come before the box they lead to.
  runner.SetEcho([&](const Event& e) {
    if (e.kind != EventKind::Action) printer.Print(e);
  });
  g_pHost = &host;
  rl_attempted_completion_function = Complete;
  std::cout << "kepnav shell: type help for the actions, quit to leave\n";
  for (int lineNumber = 1;; ++lineNumber) {
    std::string line;
    if (std::optional<std::string> typed = boxes.TakeTyped()) {
      line = std::move(*typed);
      std::cout << "kepnav> " << line << "\n";  // as if typed at the prompt
    } else {
      char* raw = readline("kepnav> ");
      if (raw == nullptr) break;
      line = raw;
      std::free(raw);
    }
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    add_history(line.c_str());
    const std::string trimmed = line.substr(line.find_first_not_of(" \t"));
    if (trimmed == "quit" || trimmed == "exit") break;
    if (trimmed == "help") {
      PrintHelp();
      continue;
    }
    LineResult parsed = ParseSessionLine(line, "<shell>", lineNumber);
    if (parsed.error) {
      printer.Print({.kind = EventKind::Error,
                     .file = "<shell>",
                     .line = lineNumber,
                     .text = parsed.error->Describe()});
      continue;
    }
    if (!parsed.step) continue;
    std::vector<Event> events;
    runner.Run(*parsed.step, "<shell>", events);
  }
  g_pHost = nullptr;
  host.Session().SetMessageBoxPolicy(nullptr);
  std::cout << "\n";
  return 0;
}

}  // namespace

}  // namespace kepnav
