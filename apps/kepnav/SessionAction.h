// A row of the table that defines the session language (SessionActions.cpp): the usage of one
// action as `help` shows it, the kind of each word after its name, its line of documentation and
// the code that carries it out or judges it. Everything that reads a script reads these rows:
// the parser (counts, numbers, choices, non-empty words), the check before the run (the names that
// the kinds say are known beforehand), the runner (the code), the shell's completion and `help`
// (the kinds and usages), the recorders (whether a step is a user action).
//
// A row's code is required: a row without it, or with a null one, does not compile. The table is
// checked when it is compiled as well (SessionActions.cpp), so a malformed row never builds.
// Nothing here knows of sessions: the code takes an ActionRun, which the runner gives.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <type_traits>

namespace kepnav {

/// The worst outcome wins: a script error outweighs a failed expectation.
enum class Outcome { Passed = 0, Failed = 1, Error = 2 };
inline Outcome Worse(Outcome a, Outcome b) { return a > b ? a : b; }

/// What a word after an action's name is, and so what the parser verifies of it, what the check
/// before the run looks up, and what the shell completes it with.
enum class WordKind : std::uint8_t {
  File,        // a data file, read before the run (the first word only); completed with file names
  Path,        // an object that exists at this line (the check looks it up); completed with paths
  MadePath,    // an object that the run looks for, which the check knows from then on (a rename's)
  AnyPath,     // an object that need not exist (the check does not look it up)
  NewName,     // a new name for the object that the word before names (a rename's): the check
               // knows the object, and what lies under it, by its new path from that line on
  Header,      // a registered command header (looked up)
  Starter,     // a starter of the menu tree (looked up)
  Document,    // a document of the catalogue (looked up)
  Field,       // a field of a dialog shown: the run's to tell; completed with the fields shown
  FieldValue,  // a value of the field named by the word before it; may be empty
  Word,        // a non-empty word that only the run can judge (a dialog, a button, a property)
  Text,        // any word, empty too (a message, a hook's argument, a value)
  Number,      // a finite decimal number
  Choice,      // one of the words that the usage writes for it, `on|off`: a sub-word
};

/// How many of a word a line may give. Only the last words of a row may be optional or repeated.
enum class Times : std::uint8_t {
  One,
  Optional,   // [WORD]
  Many,       // none or more: the last word
  OneOrMore,  // the last word
};

struct ActionWord {
  WordKind kind = WordKind::Word;
  Times times = Times::One;
};

/// True when a word of this kind may be an empty word ("").
constexpr bool MayBeEmpty(WordKind kind) {
  return kind == WordKind::Text || kind == WordKind::FieldValue;
}
/// True when the check before the run looks a word of this kind up (or learns it).
constexpr bool IsLookedUp(WordKind kind) {
  return kind == WordKind::Path || kind == WordKind::MadePath || kind == WordKind::NewName ||
         kind == WordKind::Header || kind == WordKind::Starter || kind == WordKind::Document;
}

/// The words after an action's name, held in place so that the table is a constant, with what
/// every line of the action asks of them measured once, as the table is compiled.
class ActionWords {
 public:
  static constexpr std::size_t kMost = 8;
  /// For a last word that repeats.
  static constexpr std::size_t kAnyNumber = static_cast<std::size_t>(-1);

  constexpr ActionWords() = default;
  constexpr ActionWords(std::initializer_list<ActionWord> words) {
    if (words.size() > kMost) {
      TooManyWords();
      return;
    }
    for (const ActionWord& w : words) {
      if (MayBeEmpty(w.kind)) _mayBeEmpty |= 1u << _count;
      _checksValues = _checksValues || w.kind == WordKind::Number || w.kind == WordKind::Choice;
      _looksUp = _looksUp || IsLookedUp(w.kind);
      _min += w.times == Times::One || w.times == Times::OneOrMore;
      _words[_count++] = w;
    }
    const Times last = _count == 0 ? Times::One : _words[_count - 1].times;
    _repeats = last == Times::Many || last == Times::OneOrMore;
  }
  constexpr std::size_t size() const { return _count; }
  constexpr bool empty() const { return _count == 0; }
  constexpr const ActionWord& operator[](std::size_t i) const { return _words[i]; }
  constexpr const ActionWord* begin() const { return _words.data(); }
  constexpr const ActionWord* end() const { return _words.data() + _count; }

  /// What says what word `i` of a line is, the last one repeated; null beyond the last.
  constexpr const ActionWord* At(std::size_t i) const {
    if (i < _count) return &_words[i];
    return _repeats ? &_words[_count - 1] : nullptr;
  }
  constexpr std::size_t Min() const { return _min; }
  constexpr std::size_t Max() const { return _repeats ? kAnyNumber : _count; }
  /// True when word `i` of a line may be empty.
  constexpr bool MayBeEmptyAt(std::size_t i) const {
    return (_mayBeEmpty >> (i < _count ? i : _count - 1)) & 1u;
  }
  /// True when a word is a number or a choice, which the parser verifies.
  constexpr bool ChecksValues() const { return _checksValues; }
  /// True when a word names something that the check before the run looks up.
  constexpr bool LooksUp() const { return _looksUp; }

 private:
  // Not constexpr: a row of too many words fails to compile.
  static void TooManyWords() {}

  std::array<ActionWord, kMost> _words{};
  std::size_t _count = 0;
  std::size_t _min = 0;
  unsigned _mayBeEmpty = 0;  // a bit for each word
  bool _repeats = false;
  bool _checksValues = false;
  bool _looksUp = false;
};

class ActionRun;

/// The code of a row. It has no default and refuses a null function while the table is compiled,
/// so that a row cannot be without it.
class ActionCode {
 public:
  using Function = Outcome (*)(ActionRun& run);

  /// A function, or a lambda without captures.
  template <typename Code>
  requires std::is_convertible_v<Code, Function>
  consteval ActionCode(Code code)  // NOLINT: rows give their lambda as it is
      : _function(code) {
    if (_function == nullptr) NullCode();
  }
  Outcome operator()(ActionRun& run) const { return _function(run); }

 private:
  static void NullCode() {}  // not constexpr: a null code fails to compile

  Function _function;
};

/// One action of the session language.
struct SessionAction {
  /// As `help` shows it and the parser's errors quote it: the name ("click-starter", or two words
  /// for a group: "expect hook"), then a token for each word (`PATH`, `[ARG...]`, `on|off`).
  std::string_view usage;
  ActionWords words = {};
  /// One line on what it does: `help`'s, and what the language page says at more length.
  std::string_view what;
  /// An aid, not a user action (it prints): not the last action that expectations judge, and
  /// not recorded.
  bool aid = false;
  ActionCode run;

  /// The words of the name: the usage without its last tokens, one for each word.
  constexpr std::string_view Name() const {
    std::size_t end = usage.size();
    for (std::size_t i = 0; i < words.size(); ++i) end = usage.rfind(' ', end - 1);
    return usage.substr(0, end);
  }
  /// The token that the usage writes for word `i`.
  constexpr std::string_view Token(std::size_t i) const {
    std::size_t start = Name().size() + 1;
    for (std::size_t k = 0; k < i; ++k) start = usage.find(' ', start) + 1;
    const std::size_t end = usage.find(' ', start);
    return usage.substr(start, end == std::string_view::npos ? usage.size() - start : end - start);
  }
  /// What says what word `i` of a line is, the last one repeated; null beyond the last.
  constexpr const ActionWord* WordAt(std::size_t i) const { return words.At(i); }
  constexpr std::size_t MinWords() const { return words.Min(); }
  /// ActionWords::kAnyNumber when the last word repeats.
  constexpr std::size_t MaxWords() const { return words.Max(); }
  /// True for the expectations: they judge what the last action did, they do not act.
  constexpr bool IsExpectation() const { return usage.starts_with("expect "); }
  /// True when the step loads the data file that its first word names (read before a script runs).
  constexpr bool LoadsData() const { return !words.empty() && words[0].kind == WordKind::File; }
  /// True for what a person does (not an expectation nor an aid): what a recording holds.
  constexpr bool Recorded() const { return !IsExpectation() && !aid; }
  /// Calls `f` with each sub-word that the token of word `i` writes (`ok|cancel`: ok, then cancel).
  template <typename F>
  constexpr void EachChoice(std::size_t i, F f) const {
    std::string_view token = Token(i);
    if (token.starts_with('[')) token = token.substr(1, token.size() - 2);
    for (std::size_t from = 0; from <= token.size();) {
      const std::size_t bar = std::min(token.find('|', from), token.size());
      f(token.substr(from, bar - from));
      from = bar + 1;
    }
  }
  /// True when `word` is one of the sub-words of word `i`.
  constexpr bool IsChoice(std::size_t i, std::string_view word) const {
    bool found = false;
    EachChoice(i, [&](std::string_view choice) { found = found || choice == word; });
    return found;
  }
};

/// A first word that begins a group of two-word names ("expect hook", "expect ended"), and how the
/// parser speaks of what follows it.
struct ActionGroup {
  std::string_view word;  // "expect"
  std::string_view ask;   // "what to expect": `expect` alone is "expected what to expect after..."
  std::string_view noun;  // "expectation": "unknown expectation "x": ..."
};

/// The groups. Here rather than beside the table, so that the parser compares a line's first word
/// with constants.
inline constexpr ActionGroup kActionGroups[] = {
    {.word = "expect", .ask = "what to expect", .noun = "expectation"},
    {.word = "view", .ask = "what to do with the 3D view", .noun = "view action"},
};
constexpr std::span<const ActionGroup> ActionGroups() { return kActionGroups; }

/// The table: every action, in the order `help` lists them.
std::span<const SessionAction> SessionActions();

/// The row of a name as a line writes it ("pick", "expect hook"); null when there is none.
const SessionAction* FindAction(std::string_view name);

}  // namespace kepnav
