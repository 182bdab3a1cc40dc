// `kepnav shell`: the session language typed at a prompt, with history and completion of action,
// header, starter, object, document and field names. Message boxes are drawn and wait for Enter.
#include "KEPDlgNotify.h"
#include "KEPHostSession.h"
#include "Programs.h"
#include "SessionHost.h"
#include "SessionRunner.h"
#include "SessionScript.h"
#include "Transcript.h"

#include <editline/readline.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <set>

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

char** Complete(const char* text, int, int) {
  rl_attempted_completion_over = 1;  // no file names: the shell's words only
  return rl_completion_matches(text, NextCandidate);
}

/// One line typed, without its line end; nothing at the end of the input. At a terminal the line
/// editor reads it; from a pipe or a file the line is read here, whole, NUL bytes included (the
/// line editor would cut the line at the first one unseen), and kept to `maxBytes` + 1 bytes so
/// that a line past the limit is told as such without being held.
std::optional<std::string> ReadLine(const char* prompt, std::size_t maxBytes) {
  if (isatty(STDIN_FILENO)) {
    char* raw = readline(prompt);
    if (raw == nullptr) return std::nullopt;
    std::string line = raw;
    std::free(raw);
    return line;
  }
  std::cout << prompt << std::flush;
  std::string line;
  bool any = false;
  for (int c; (c = std::cin.get()) != std::char_traits<char>::eof();) {
    any = true;
    if (c == '\n') return line;
    if (line.size() <= maxBytes) line.push_back(static_cast<char>(c));
  }
  if (!any) return std::nullopt;
  return line;
}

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
  SessionHost host(options.plugin ? &*options.plugin : nullptr, options.journal);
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
  rl_attempted_completion_function = Complete;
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
    g_candidates.assign(words.begin(), words.end());

    const std::optional<std::string> typed = ReadLine("kepnav> ", options.limits.lineBytes);
    if (!typed) break;
    const std::string& line = *typed;
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    add_history(line.c_str());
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
