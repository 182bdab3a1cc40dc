#include "SessionScript.h"

#include "Quoting.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <iterator>

namespace kepnav {
namespace {

constexpr int kAny = -1;

struct Grammar {
  ActionUsage usage;
  Action action;
  int minArgs;
  int maxArgs;                            // kAny: no upper bound
  std::vector<std::string> choices = {};  // the only words allowed as the one argument
  bool numbers = false;                   // every argument is a number
};

const std::vector<Grammar>& Grammars() {
  static const std::vector<Grammar> table = {
      {{"load", "load FILE", "adds the product structures and documents of a data file"},
       Action::Load,
       1,
       1},
      {{"select", "select PATH...", "sets the current selection (no path: clears it)"},
       Action::Select,
       0,
       kAny},
      {{"start", "start HEADER", "starts the command of a registered command header"},
       Action::Start,
       1,
       1},
      {{"click-starter", "click-starter NAME", "clicks a starter of the menu and toolbar tree"},
       Action::ClickStarter,
       1,
       1},
      {{"pick", "pick PATH", "picks an object, as a click in the 3D view or the tree"},
       Action::Pick,
       1,
       1},
      {{"pick-nothing", "pick-nothing", "picks in the void (an empty path)"},
       Action::PickNothing,
       0,
       0},
      {{"pick-at", "pick-at X Y Z DX DY DZ",
        "picks what a ray from X Y Z along DX DY DZ meets first (product coordinates)"},
       Action::PickAt,
       6,
       6,
       {},
       true},
      {{"set", "set FIELD VALUE", "sets a field of the dialog shown, as the user would"},
       Action::Set,
       2,
       2},
      {{"ok", "ok", "presses OK in the classic dialog shown"}, Action::Ok, 0, 0},
      {{"cancel", "cancel", "presses Cancel in the classic dialog shown"}, Action::Cancel, 0, 0},
      {{"close", "close", "closes the window of the dialog shown"}, Action::Close, 0, 0},
      {{"click", "click BUTTON", "clicks a named button of the dialog frame shown"},
       Action::Click,
       1,
       1},
      {{"choose", "choose DOC...", "chooses documents by name in the open chooser"},
       Action::Choose,
       1,
       kAny},
      {{"chooser", "chooser ok|cancel", "confirms or cancels the open chooser"},
       Action::Chooser,
       1,
       1,
       {"ok", "cancel"}},
      {{"compare", "compare on|off", "opens or closes the compare viewer"},
       Action::Compare,
       1,
       1,
       {"on", "off"}},
      {{"deactivate", "deactivate", "suspends the running command, as a shared command would"},
       Action::Deactivate,
       0,
       0},
      {{"resume", "resume", "activates the suspended command again"}, Action::Resume, 0, 0},
      {{"escape", "escape", "presses Esc: the engine cancels the running command"},
       Action::Escape,
       0,
       0},
      {{"menu", "menu", "prints the menu and toolbar tree"}, Action::Menu, 0, 0},
      {{"tree", "tree", "prints the product structures, as the tree of the navigator shows them"},
       Action::Tree,
       0,
       0},
      {{"undo", "undo", "takes back what the last command changed (one step of the history)"},
       Action::Undo,
       0,
       0},
      {{"redo", "redo", "makes the step undone last again"}, Action::Redo, 0, 0},
      {{"expect message", "expect message TEXT", "the last action showed a box with this text"},
       Action::ExpectMessage,
       1,
       1},
      {{"expect no-message", "expect no-message", "the last action showed no box"},
       Action::ExpectNoMessage,
       0,
       0},
      {{"expect hook", "expect hook NAME [ARG...]",
        "the last action called this hook (with these arguments, when given)"},
       Action::ExpectHook,
       1,
       kAny},
      {{"expect no-hook", "expect no-hook NAME", "the last action did not call this hook"},
       Action::ExpectNoHook,
       1,
       1},
      {{"expect ended", "expect ended", "no command is running"}, Action::ExpectEnded, 0, 0},
      {{"expect waiting", "expect waiting", "a command is running and waits for the user"},
       Action::ExpectWaiting,
       0,
       0},
      {{"expect dialog", "expect dialog NAME", "a dialog of this name is shown"},
       Action::ExpectDialog,
       1,
       1},
      {{"expect field", "expect field FIELD VALUE", "a field of a dialog shown has this value"},
       Action::ExpectField,
       2,
       2},
      {{"expect object", "expect object PATH", "an object of this path exists"},
       Action::ExpectObject,
       1,
       1},
      {{"expect hidden", "expect hidden PATH", "the object is hidden (it or a father is)"},
       Action::ExpectHidden,
       1,
       1},
      {{"expect visible", "expect visible PATH [yes|no]",
        "the object is seen (it and its fathers are), or with no: is not"},
       Action::ExpectVisible,
       1,
       2},
      {{"expect property", "expect property PATH NAME VALUE",
        "the object's property has this value"},
       Action::ExpectProperty,
       3,
       3},
      {{"expect note", "expect note PATH TEXT", "the object has a note with this text"},
       Action::ExpectNote,
       2,
       2},
      {{"expect name", "expect name PATH NAME",
        "the object that the data loaded at PATH is named NAME now (renames followed)"},
       Action::ExpectName,
       2,
       2},
  };
  return table;
}

/// Splits a line into words; an error text when a quote is not closed or an escape is unknown.
std::optional<std::string> SplitWords(std::string_view line, std::vector<std::string>& words) {
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      std::string word;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        const char d = line[i++];
        if (d == '"') {
          closed = true;
          break;
        }
        if (d == '\\') {
          if (i == line.size() || (line[i] != '"' && line[i] != '\\'))
            return "expected \\\" or \\\\ after a backslash in a quoted word";
          word += line[i++];
        } else {
          word += d;
        }
      }
      if (!closed) return "expected a closing double quote";
      if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
        return "expected a blank after a closing double quote";
      words.push_back(std::move(word));
    } else {
      const std::size_t start = i;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' &&
             line[i] != '#') {
        if (line[i] == '"') return "expected a blank before an opening double quote";
        ++i;
      }
      words.emplace_back(line.substr(start, i - start));
    }
  }
  return std::nullopt;
}

std::string Trimmed(std::string_view line) {
  // The text shown in transcripts: the line up to its comment, blanks at both ends removed.
  bool quoted = false;
  std::size_t end = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\\' && quoted) {
      ++i;
      continue;
    }
    if (line[i] == '"') quoted = !quoted;
    if (line[i] == '#' && !quoted) break;
    end = i + 1;
  }
  std::string_view kept = line.substr(0, end);
  const auto first = kept.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = kept.find_last_not_of(" \t\r");
  return std::string(kept.substr(first, last - first + 1));
}

/// A finite decimal number, written whole ("12", "-0.5", "1e3").
bool IsNumber(const std::string& word) {
  if (word.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(word.c_str(), &end);
  return end == word.c_str() + word.size() && errno != ERANGE && std::isfinite(value) &&
         word.find_first_of(" \t") == std::string::npos;
}

std::string ExpectationWords() {
  std::string list;
  for (const Grammar& g : Grammars()) {
    const std::string words = g.usage.words;
    if (words.rfind("expect ", 0) != 0) continue;
    if (!list.empty()) list += ", ";
    list += words.substr(7);
  }
  return list;
}

}  // namespace

std::string ScriptWord(const std::string& word) {
  if (!word.empty() && word.find_first_of(" \t\r\"#\\") == std::string::npos) return word;
  return Quoted(word);
}

std::string ScriptLine(const std::vector<std::string>& words) {
  std::string line;
  for (const auto& w : words) line += (line.empty() ? "" : " ") + ScriptWord(w);
  return line;
}

bool IsExpectation(Action action) {
  switch (action) {
    case Action::ExpectMessage:
    case Action::ExpectNoMessage:
    case Action::ExpectHook:
    case Action::ExpectNoHook:
    case Action::ExpectEnded:
    case Action::ExpectWaiting:
    case Action::ExpectDialog:
    case Action::ExpectField:
    case Action::ExpectObject:
    case Action::ExpectHidden:
    case Action::ExpectVisible:
    case Action::ExpectProperty:
    case Action::ExpectNote:
    case Action::ExpectName:
      return true;
    default:
      return false;
  }
}

const std::vector<ActionUsage>& ActionUsages() {
  static const std::vector<ActionUsage> usages = [] {
    std::vector<ActionUsage> list;
    for (const Grammar& g : Grammars()) list.push_back(g.usage);
    return list;
  }();
  return usages;
}

InputResult<SessionStep> ParseSessionLine(std::string_view line, const std::string& file,
                                          int lineNumber, const InputLimits& limits) {
  InputResult<SessionStep> result;
  const auto fail = [&](std::string message) {
    result.error = InputError{file, lineNumber, std::move(message)};
    return result;
  };
  if (line.size() > limits.lineBytes)
    return fail("the line is longer than " + DescribeSize(limits.lineBytes) +
                ", the limit (set it with --max-line-length)");
  if (line.find('\0') != std::string_view::npos)
    return fail("expected text, found a NUL byte (is this a binary file?)");
  std::vector<std::string> words;
  words.reserve(8);  // one allocation for the words of a line, not one per doubling
  if (auto problem = SplitWords(line, words)) return fail(*problem);
  if (words.empty()) return result;

  std::size_t nameWords = 1;
  std::string name = words[0];
  if (name == "expect") {
    if (words.size() < 2)
      return fail("expected what to expect after \"expect\": " + ExpectationWords());
    name.append(" ").append(words[1]);
    nameWords = 2;
  }
  const auto& table = Grammars();
  const auto found = std::find_if(table.begin(), table.end(), [&](const Grammar& g) {
    // The first letter first: most rows differ there.
    return g.usage.words[0] == name[0] && name == g.usage.words;
  });
  if (found == table.end()) {
    if (nameWords == 2)
      return fail("unknown expectation " + Quoted(words[1]) + ": expected one of " +
                  ExpectationWords());
    return fail("unknown action " + Quoted(words[0]) +
                " (\"help\" in the shell lists the actions)");
  }
  const int count = static_cast<int>(words.size() - nameWords);
  if (count < found->minArgs || (found->maxArgs != kAny && count > found->maxArgs))
    return fail("expected " + std::string(found->usage.usage) + ", got " + std::to_string(count) +
                (count == 1 ? " word" : " words") + " after " + Quoted(name));
  // Values may be empty: a message, a hook's argument, a field's text, a property's value.
  const auto mayBeEmpty = [&](std::size_t i) {
    const Action a = found->action;
    const bool last = i + 1 == words.size();
    return a == Action::ExpectMessage || a == Action::ExpectHook ||
           (last && (a == Action::Set || a == Action::ExpectField || a == Action::ExpectProperty));
  };
  for (std::size_t i = nameWords; i < words.size(); ++i)
    if (words[i].empty() && !mayBeEmpty(i))
      return fail("expected a non-empty word in " + std::string(found->usage.usage));
  if (found->numbers)
    for (std::size_t i = nameWords; i < words.size(); ++i)
      if (!IsNumber(words[i]))
        return fail("expected " + std::string(found->usage.usage) + " with numbers, got " +
                    Quoted(words[i]));
  if (found->action == Action::ExpectVisible && count == 2 && words.back() != "yes" &&
      words.back() != "no")
    return fail("expected " + std::string(found->usage.usage) + ", got " + Quoted(words.back()));
  if (!found->choices.empty() && std::find(found->choices.begin(), found->choices.end(),
                                           words[nameWords]) == found->choices.end())
    return fail("expected " + std::string(found->usage.usage) + ", got " +
                Quoted(words[nameWords]));

  SessionStep step;
  step.line = lineNumber;
  step.action = found->action;
  step.args.assign(std::make_move_iterator(words.begin() + static_cast<std::ptrdiff_t>(nameWords)),
                   std::make_move_iterator(words.end()));
  step.text = Trimmed(line);
  result.value = std::move(step);
  return result;
}

InputResult<SessionScript> ParseSession(std::string_view text, const std::string& file,
                                        const InputLimits& limits) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
    text.remove_prefix(kByteOrderMark.size());
  SessionScript script;
  script.file = file;
  int lineNumber = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
    ++lineNumber;
    InputResult<SessionStep> line =
        ParseSessionLine(text.substr(start, end - start), file, lineNumber, limits);
    if (line.error) return InputResult<SessionScript>::Failed(std::move(*line.error));
    if (line.value) script.steps.push_back(std::move(*line.value));
    // CR LF is one line end; a lone CR (old Macintosh files) is one too.
    start = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
  }
  return {std::move(script), std::nullopt};
}

}  // namespace kepnav
