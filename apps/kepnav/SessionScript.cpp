#include "SessionScript.h"

#include "Quoting.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace kepnav {
namespace {

/// A row as the parser looks it up: by what a line writes after the group's word ("hook" for
/// "expect hook").
struct Entry {
  std::string_view key;
  const SessionAction* row;
};

/// The rows by their group and the first letter of their key, so that a line compares a few keys
/// at most.
class RowIndex {
 public:
  RowIndex() : _buckets((ActionGroups().size() + 1) * 256) {
    for (const SessionAction& row : SessionActions()) {
      const std::string_view name = row.Name();
      const std::size_t blank = name.find(' ');
      const std::size_t group =
          blank == std::string_view::npos ? 0 : GroupOf(name.substr(0, blank));
      const std::string_view key = group == 0 ? name : name.substr(blank + 1);
      _buckets[Bucket(group, key)].push_back({key, &row});
    }
  }
  /// The group whose word begins a line: its place in ActionGroups() plus one, or 0 for none.
  static std::size_t GroupOf(std::string_view first) {
    for (std::size_t g = 0; g < std::size(kActionGroups); ++g)
      if (kActionGroups[g].word == first) return g + 1;
    return 0;
  }
  /// Null when the group has no row of this key.
  const SessionAction* Find(std::size_t group, std::string_view key) const {
    if (key.empty()) return nullptr;
    for (const Entry& e : _buckets[Bucket(group, key)])
      if (e.key == key) return e.row;
    return nullptr;
  }

 private:
  static std::size_t Bucket(std::size_t group, std::string_view key) {
    return group * 256 + static_cast<unsigned char>(key[0]);
  }

  std::vector<std::vector<Entry>> _buckets;
};

const RowIndex& Rows() {
  static const RowIndex index;
  return index;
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

/// The keys of a group's rows, in the table's order: "message, no-message, hook, ...".
std::string GroupKeys(std::size_t group) {
  const std::string_view word = ActionGroups()[group - 1].word;
  std::string list;
  for (const SessionAction& row : SessionActions()) {
    const std::string_view name = row.Name();
    if (!name.starts_with(word) || name.size() <= word.size() || name[word.size()] != ' ') continue;
    if (!list.empty()) list += ", ";
    list += name.substr(word.size() + 1);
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

const SessionAction* FindAction(std::string_view name) {
  const RowIndex& rows = Rows();
  const std::size_t blank = name.find(' ');
  if (blank == std::string_view::npos) return rows.Find(0, name);
  const std::size_t group = rows.GroupOf(name.substr(0, blank));
  return group == 0 ? nullptr : rows.Find(group, name.substr(blank + 1));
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

  const RowIndex& rows = Rows();
  const std::size_t group = rows.GroupOf(words[0]);
  if (group != 0 && words.size() < 2)
    return "expected " + std::string(ActionGroups()[group - 1].ask) + " after " + Quoted(words[0]) +
           ": " + GroupKeys(group);
  const std::size_t nameWords = group != 0 ? 2 : 1;
  const SessionAction* found = rows.Find(group, words[nameWords - 1]);
  if (found == nullptr) {
    if (group != 0)
      return "unknown " + std::string(ActionGroups()[group - 1].noun) + " " + Quoted(words[1]) +
             ": expected one of " + GroupKeys(group);
    return "unknown action " + Quoted(words[0]) + " (\"help\" in the shell lists the actions)";
  }
  const SessionAction& row = *found;
  const std::size_t count = words.size() - nameWords;
  if (count < row.words.Min() || count > row.words.Max())
    return "expected " + std::string(row.usage) + ", got " + std::to_string(count) +
           (count == 1 ? " word" : " words") + " after " + Quoted(row.Name());
  const std::span<const std::string_view> given(words.data() + nameWords, count);
  for (std::size_t i = 0; i < count; ++i)
    if (given[i].empty() && !row.words.MayBeEmptyAt(i))
      return "expected a non-empty word in " + std::string(row.usage);
  if (row.words.ChecksValues())
    for (std::size_t i = 0; i < count; ++i) {
      const WordKind kind = row.WordAt(i)->kind;
      if (kind == WordKind::Number && !IsNumber(given[i]))
        return "expected " + std::string(row.usage) + " with numbers, got " + Quoted(given[i]);
      if (kind == WordKind::Choice && !row.IsChoice(std::min(i, row.words.size() - 1), given[i]))
        return "expected " + std::string(row.usage) + ", got " + Quoted(given[i]);
    }

  const std::size_t first = source.words.size();
  source.words.insert(source.words.end(), words.begin() + static_cast<std::ptrdiff_t>(nameWords),
                      words.end());
  step = SessionStep{.line = lineNumber,
                     .action = &row,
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
