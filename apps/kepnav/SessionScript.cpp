#include "SessionScript.h"

#include "Quoting.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>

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
  std::string_view name = {};             // usage.words, measured once
  std::string_view key = {};              // what a line writes it as: after "expect " for those
  bool expectation = false;
};

const std::vector<Grammar>& Grammars() {
  static const std::vector<Grammar> table = [] {
    std::vector<Grammar> rows = {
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
    for (Grammar& g : rows) {
      g.name = g.usage.words;
      g.expectation = g.name.starts_with("expect ");
      g.key = g.expectation ? g.name.substr(7) : g.name;
    }
    return rows;
  }();
  return table;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

/// The characters that end a word written without quotes: a blank, a comment, a quote (an error).
constexpr std::array<bool, 256> kEndsBareWord = [] {
  std::array<bool, 256> ends{};
  for (const unsigned char c : {' ', '\t', '\r', '#', '"'}) ends[c] = true;
  return ends;
}();

/// The value of a hexadecimal digit, or -1.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

/// The length of the escape that starts `text` (at a backslash): \", \\, \n, \r, \t, or \x and
/// two hexadecimal digits, as Escaped writes them; 0 when it is none of these.
std::size_t EscapeLength(std::string_view text) {
  if (text.size() < 2) return 0;
  switch (text[1]) {
    case '"':
    case '\\':
    case 'n':
    case 'r':
    case 't':
      return 2;
    case 'x':
      return text.size() >= 4 && HexDigit(text[2]) >= 0 && HexDigit(text[3]) >= 0 ? 4 : 0;
    default:
      return 0;
  }
}

/// Splits a line into `words`: views of `line`, or for a quoted word with escapes, of its unescaped
/// copy in `unescaped`; `written` gets the line from its first word to the end of its last (without
/// the blanks around nor the comment: what transcripts show). An error text when a quote is not
/// closed or an escape is unknown.
std::optional<std::string> SplitWords(std::string_view line, std::vector<std::string_view>& words,
                                      std::forward_list<std::string>& unescaped,
                                      std::string_view& written) {
  std::size_t first = std::string_view::npos;
  std::size_t last = 0;
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (IsBlank(c)) {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      first = std::min(first, i);
      const std::size_t start = ++i;
      bool escaped = false;
      while (i < line.size() && line[i] != '"') {
        if (line[i] == '\\') {
          const std::size_t length = EscapeLength(line.substr(i));
          if (length == 0)
            return "expected \\\", \\\\, \\n, \\r, \\t or \\x and two hex digits after a "
                   "backslash in a quoted word";
          escaped = true;
          i += length;
        } else {
          ++i;
        }
      }
      if (i == line.size()) return "expected a closing double quote";
      const std::string_view raw = line.substr(start, i - start);
      ++i;
      if (i < line.size() && !IsBlank(line[i]))
        return "expected a blank after a closing double quote";
      last = i;
      if (!escaped) {
        words.push_back(raw);
        continue;
      }
      std::string& word = unescaped.emplace_front();
      word.reserve(raw.size());
      for (std::size_t k = 0; k < raw.size(); ++k) {
        if (raw[k] != '\\') {
          word += raw[k];
          continue;
        }
        // The checks above leave a known escape after every backslash.
        const char what = raw[++k];
        if (what == 'x') {
          word += static_cast<char>(HexDigit(raw[k + 1]) * 16 + HexDigit(raw[k + 2]));
          k += 2;
        } else {
          word += what == 'n' ? '\n' : what == 'r' ? '\r' : what == 't' ? '\t' : what;
        }
      }
      words.emplace_back(word);
    } else {
      const std::size_t start = i;
      first = std::min(first, i);
      while (i < line.size() && !kEndsBareWord[static_cast<unsigned char>(line[i])]) ++i;
      if (i < line.size() && line[i] == '"')
        return "expected a blank before an opening double quote";
      words.push_back(line.substr(start, i - start));
      last = i;
    }
  }
  written = words.empty() ? std::string_view() : line.substr(first, last - first);
  return std::nullopt;
}

/// A finite decimal number, written whole ("12", "-0.5", "1e3").
bool IsNumber(std::string_view view) {
  if (view.empty()) return false;
  const std::string word(view);  // strtod reads up to a NUL
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(word.c_str(), &end);
  return end == word.c_str() + word.size() && errno != ERANGE && std::isfinite(value) &&
         word.find_first_of(" \t") == std::string::npos;
}

/// The row of an action ("pick") or, with `expectation`, of what follows "expect" ("hook"); null
/// when there is none. Rows are kept by their first letter, so a line compares a few keys at most.
const Grammar* FindGrammar(bool expectation, std::string_view key) {
  using Rows = std::vector<const Grammar*>;
  static const std::array<Rows, 2 * 256> byFirstLetter = [] {
    std::array<Rows, 2 * 256> rows;
    for (const Grammar& g : Grammars())
      rows[(g.expectation ? 256 : 0) + static_cast<unsigned char>(g.key[0])].push_back(&g);
    return rows;
  }();
  if (key.empty()) return nullptr;
  for (const Grammar* g :
       byFirstLetter[(expectation ? 256 : 0) + static_cast<unsigned char>(key[0])])
    if (g->key == key) return g;
  return nullptr;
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
  if (!word.empty() && word.find_first_of(" \"#\\") == std::string::npos && !HoldsUnprintable(word))
    return word;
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

namespace {

/// Parses `line` into `step`, appending its words to `source.words`; `step.args` views them there
/// until `source.words` grows (Repoint). An error text, or nothing with `step` left empty for a
/// blank or comment-only line. `words` is room for the line's words, kept from line to line.
std::optional<std::string> ReadLine(std::string_view line, int lineNumber,
                                    const InputLimits& limits, ScriptText& source,
                                    std::vector<std::string_view>& words,
                                    std::optional<SessionStep>& step) {
  if (line.size() > limits.lineBytes)
    return "the line is longer than " + DescribeSize(limits.lineBytes) +
           ", the limit (set it with --max-line-length)";
  if (line.find('\0') != std::string_view::npos)
    return "expected text, found a NUL byte (is this a binary file?)";
  words.clear();
  std::string_view written;
  if (auto problem = SplitWords(line, words, source.unescaped, written)) return problem;
  if (words.empty()) return std::nullopt;

  const bool expectation = words[0] == "expect";
  if (expectation && words.size() < 2)
    return "expected what to expect after \"expect\": " + ExpectationWords();
  const std::size_t nameWords = expectation ? 2 : 1;
  const Grammar* found = FindGrammar(expectation, words[nameWords - 1]);
  if (found == nullptr) {
    if (expectation)
      return "unknown expectation " + Quoted(words[1]) + ": expected one of " + ExpectationWords();
    return "unknown action " + Quoted(words[0]) + " (\"help\" in the shell lists the actions)";
  }
  const int count = static_cast<int>(words.size() - nameWords);
  if (count < found->minArgs || (found->maxArgs != kAny && count > found->maxArgs))
    return "expected " + std::string(found->usage.usage) + ", got " + std::to_string(count) +
           (count == 1 ? " word" : " words") + " after " + Quoted(found->name);
  // Values may be empty: a message, a hook's argument, a field's text, a property's value.
  const auto mayBeEmpty = [&](std::size_t i) {
    const Action a = found->action;
    const bool last = i + 1 == words.size();
    return a == Action::ExpectMessage || a == Action::ExpectHook ||
           (last && (a == Action::Set || a == Action::ExpectField || a == Action::ExpectProperty));
  };
  for (std::size_t i = nameWords; i < words.size(); ++i)
    if (words[i].empty() && !mayBeEmpty(i))
      return "expected a non-empty word in " + std::string(found->usage.usage);
  if (found->numbers)
    for (std::size_t i = nameWords; i < words.size(); ++i)
      if (!IsNumber(words[i]))
        return "expected " + std::string(found->usage.usage) + " with numbers, got " +
               Quoted(words[i]);
  if (found->action == Action::ExpectVisible && count == 2 && words.back() != "yes" &&
      words.back() != "no")
    return "expected " + std::string(found->usage.usage) + ", got " + Quoted(words.back());
  if (!found->choices.empty() && std::find(found->choices.begin(), found->choices.end(),
                                           words[nameWords]) == found->choices.end())
    return "expected " + std::string(found->usage.usage) + ", got " + Quoted(words[nameWords]);

  const std::size_t first = source.words.size();
  source.words.insert(source.words.end(), words.begin() + static_cast<std::ptrdiff_t>(nameWords),
                      words.end());
  step = SessionStep{.line = lineNumber,
                     .action = found->action,
                     .args = {source.words.data() + first, source.words.size() - first},
                     .text = written};
  return std::nullopt;
}

/// Points the steps' args at their words, which `words` holds in the order of the steps, now that
/// it has stopped growing.
void Repoint(std::vector<SessionStep>& steps, const std::vector<std::string_view>& words) {
  const std::string_view* at = words.data();
  for (SessionStep& step : steps) {
    step.args = {at, step.args.size()};
    at += step.args.size();
  }
}

}  // namespace

InputResult<SessionLine> ParseSessionLine(std::string_view line, const std::string& file,
                                          int lineNumber, const InputLimits& limits) {
  auto source = std::make_unique<ScriptText>();
  source->text = line;
  std::vector<std::string_view> words;
  std::optional<SessionStep> step;
  if (auto problem = ReadLine(source->text, lineNumber, limits, *source, words, step))
    return InputResult<SessionLine>::Failed({file, lineNumber, std::move(*problem)});
  if (!step) return {};
  return {SessionLine{*step, std::move(source)}, std::nullopt};
}

InputResult<SessionScript> ParseSession(std::string text, const std::string& file,
                                        const InputLimits& limits) {
  auto source = std::make_unique<ScriptText>();
  source->text = std::move(text);
  std::string_view rest = source->text;
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (rest.starts_with(kByteOrderMark)) rest.remove_prefix(kByteOrderMark.size());
  SessionScript script;
  script.file = file;
  // At most a step a line: one allocation, of which the pages that blank lines leave are not used.
  script.steps.reserve(static_cast<std::size_t>(std::count(rest.begin(), rest.end(), '\n')) + 1);
  std::vector<std::string_view> words;
  int lineNumber = 0;
  std::size_t start = 0;
  // The next LF from `start` on (the end of the text when none is left).
  std::size_t lf = std::min(rest.find('\n'), rest.size());
  while (start <= rest.size()) {
    // The line ends at the next LF, or before it at a CR; that LF is looked for again only once it
    // has been passed, so that a file of CR line ends is not searched to its end at every line.
    if (lf < start) lf = std::min(rest.find('\n', start), rest.size());
    const std::size_t end = std::min(rest.substr(0, lf).find('\r', start), lf);
    ++lineNumber;
    std::optional<SessionStep> step;
    if (auto problem =
            ReadLine(rest.substr(start, end - start), lineNumber, limits, *source, words, step))
      return InputResult<SessionScript>::Failed({file, lineNumber, std::move(*problem)});
    if (step) script.steps.push_back(*step);
    // CR LF is one line end; a lone CR (old Macintosh files) is one too.
    start = end + (rest.substr(end, 2) == "\r\n" ? 2 : 1);
  }
  Repoint(script.steps, source->words);
  script.source = std::move(source);
  return {std::move(script), std::nullopt};
}

}  // namespace kepnav
