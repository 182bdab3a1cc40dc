// `kepnav shell`: the session language typed at a prompt, with history and completion of action,
// header, starter, object, document and field names where the build has line editing
// (LineInput.h). Message boxes are drawn and wait for Enter.
#include "KEPDlgNotify.h"
#include "KEPHostSession.h"
#include "KEPProductServices.h"
#include "LineInput.h"
#include "ProductData.h"
#include "Programs.h"
#include "PythonPlugin.h"
#include "SessionHost.h"
#include "SessionRunner.h"
#include "SessionScript.h"
#include "ShellCompletion.h"
#include "Transcript.h"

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
/// `shell --python`: the console of the Python bridge over a session of kepnav's.
int RunPythonShell(const ProgramOptions& options);

void PrintHelp() {
  std::cout << "actions (one a line, # starts a comment, \"quoted words\" may hold blanks):\n";
  for (const SessionAction& row : SessionActions())
    std::cout << "  " << row.usage
              << std::string(row.usage.size() < 28 ? 28 - row.usage.size() : 1, ' ') << row.what
              << "\n";
  std::cout << "  load --replace FILE         starts the session over on the data file alone, its "
               "first product the context\n"
            << "  help                        lists the actions\n"
            << "  quit                        ends the shell (so does Ctrl-D)\n";
}

}  // namespace

int RunShell(const ProgramOptions& options) {
  const long liveBefore = KEPHostSession::LiveObjects();
  const unsigned long firstSerial = KEPHostSession::NextSerial();
  const int status = options.python ? RunPythonShell(options) : RunShellSession(options);
  // As after a script: the session must have given back every platform object it made.
  if (auto leak = LeakReport(liveBefore, firstSerial)) {
    std::cerr << "kepnav: platform objects left after the session: " << *leak << "\n";
    return static_cast<int>(Outcome::Failed);
  }
  return status;
}

namespace {

/// The words after `load --replace` when the line is one ("load --replace FILE"), else nullopt.
std::optional<std::string> ReplacingLoad(std::string_view line) {
  const auto word = [&line]() {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos) return std::string_view();
    const std::size_t end = line.find_first_of(" \t", start);
    const std::string_view w = line.substr(start, end - start);
    line.remove_prefix(end == std::string_view::npos ? line.size() : end);
    return w;
  };
  if (word() != "load" || word() != "--replace") return std::nullopt;
  return std::string(line);
}

/// The shell's session and what acts on it: made anew by `load --replace`.
struct ShellSession {
  std::unique_ptr<SessionHost> host;
  std::unique_ptr<SessionRunner> runner;
};

int RunPythonShell(const ProgramOptions& options) {
  int status = static_cast<int>(Outcome::Passed);
  {
    SessionHost host(options.Plugins(), options.journal);
    std::optional<std::string> problem = host.Open(options.data);
    if (!problem) problem = RunPythonConsole(host.Session());
    if (problem) {
      std::cerr << "kepnav: " << *problem << "\n";
      status = static_cast<int>(Outcome::Error);
    }
  }
  return status;
}

int RunShellSession(const ProgramOptions& options) {
  TranscriptPrinter printer(std::cout, std::cerr, false);
  printer.SetShowBoxes(false);
  TerminalBoxes boxes(options.limits.lineBytes);
  ShellSession shell;
  std::vector<Plugin> plugins = options.Plugins();  // those registered last (`reload`)
  const auto close = [&shell] {
    if (!shell.host) return;
    shell.host->Session().Observers().SetMessageBoxPolicy(nullptr);
    shell.runner.reset();  // it observes the session: it goes first
    shell.host.reset();
  };
  const auto open = [&](const ProductData* data) -> std::optional<std::string> {
    // The session that starts over registers the code that the last `reload` loaded.
    if (shell.host) plugins = shell.host->LoadedPlugins();
    close();
    shell.host = std::make_unique<SessionHost>(plugins, options.journal);
    if (auto problem = shell.host->Open(data)) return problem;
    shell.host->Session().Observers().SetMessageBoxPolicy(&boxes);
    shell.runner = std::make_unique<SessionRunner>(
        *shell.host,
        [&](const SessionStep& step, std::string_view) {
          return LoadProductDataFile(std::string(step.args[0]), options.limits);
        },
        options.journal);
    // What an action causes is shown as it happens: hooks come before the box they lead to.
    shell.runner->SetEcho([&](const Event& e) {
      if (e.kind != EventKind::Action) printer.Print(e);
    });
    return std::nullopt;
  };
  if (auto problem = open(options.data)) {
    close();
    printer.Print({.kind = EventKind::Error, .file = "<shell>", .text = *problem});
    return static_cast<int>(Outcome::Error);
  }
  // What may be typed depends on the words before it (after `start`, a header).
  SetCompleter(
      [&shell](std::string_view before) { return CompletionCandidates(before, *shell.host); });
  std::cout << "kepnav shell: type help for the actions, quit to leave\n";
  int status = 0;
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
    const std::optional<std::string> replacing = ReplacingLoad(line);
    InputResult<SessionLine> parsed = ParseSessionLine(replacing ? "load " + *replacing : line,
                                                       "<shell>", lineNumber, options.limits);
    if (parsed.error) {
      printer.Print({.kind = EventKind::Error,
                     .file = "<shell>",
                     .line = lineNumber,
                     .text = parsed.error->Describe()});
      continue;
    }
    if (!parsed.value) continue;
    const SessionStep& step = parsed.value->step;
    const std::size_t productsBefore = shell.host->Session().Model().Products().size();
    if (replacing) {
      // The data is read first: a file that cannot be read leaves the session as it was.
      const std::string file(step.args[0]);
      DataResult data = LoadProductDataFile(file, options.limits);
      if (data.error) {
        printer.Print(
            {.kind = EventKind::Error,
             .file = "<shell>",
             .line = lineNumber,
             .text = "<shell>:" + std::to_string(lineNumber) + ": " + data.error->Describe()});
        continue;
      }
      if (auto problem = open(&*data.value)) {
        // The plugins registered before; a failure now leaves no session to go on with.
        close();
        printer.Print({.kind = EventKind::Error, .file = "<shell>", .text = *problem});
        status = static_cast<int>(Outcome::Error);
        break;
      }
      const auto& products = shell.host->Session().Model().Products();
      printer.Print({.kind = EventKind::Note,
                     .file = "<shell>",
                     .line = lineNumber,
                     .text = "the session starts over on " + file +
                             " alone (what the one before held and did is gone)" +
                             (products.empty() ? std::string(": it has no product structure")
                                               : ": the context is " +
                                                     KEPProductServices::Name(products.front()))});
      continue;
    }
    std::vector<Event> events;
    // All that is shown so far reaches the system first: the line may crash the program.
    std::cout.flush();
    const Outcome outcome = shell.runner->Run(step, "<shell>", events);
    const auto& products = shell.host->Session().Model().Products();
    if (step.action->LoadsData() && outcome != Outcome::Error && productsBefore > 0 &&
        products.size() > productsBefore)
      printer.Print({.kind = EventKind::Note,
                     .file = "<shell>",
                     .line = lineNumber,
                     .text = "added beside " + KEPProductServices::Name(products.front()) +
                             ", which stays the context: load --replace " +
                             ScriptWord(std::string(step.args[0])) +
                             " starts the session over on that file alone"});
  }
  SetCompleter({});
  close();
  std::cout << "\n";
  return status;
}

}  // namespace

}  // namespace kepnav
