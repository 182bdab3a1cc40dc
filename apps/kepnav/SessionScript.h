// The session language: one action per line, `#` starts a comment, words are separated by blanks
// and a word with blanks is written in double quotes (`\"`, `\\`, `\n`, `\r`, `\t` and `\xHH`
// inside, as Quoting.h writes them). The parser checks the whole script before anything runs, as
// the rows of the language say (SessionAction.h): every action name, its number of words, its
// sub-words (`on`/`off`, `ok`/`cancel`), its numbers (the ray of `pick-at`) and which words may be
// empty. It knows nothing of sessions, data or commands.
//
// A line ends at LF, CR LF or a lone CR; a UTF-8 byte-order mark at the start is skipped. A NUL
// byte is refused wherever it is, and so is a line longer than the limit.
#pragma once

#include "InputLimits.h"
#include "InputResult.h"
#include "SessionAction.h"

#include <forward_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kepnav {

/// One line of a script, as written. A step is a view: its words and text point into the text that
/// was parsed, which the SessionScript or SessionLine that gave the step owns, so a step is good
/// for as long as its owner lives and costs nothing to copy.
struct SessionStep {
  int line = 0;
  const SessionAction* action = nullptr;  // its row of the table: never null in a parsed step
  /// The words after the action name (after `expect X` for expectations), unquoted.
  std::span<const std::string_view> args;
  std::string_view text;  // the line without its comment, trimmed: for transcripts

  /// The words as strings of their own, for what takes a list of names.
  std::vector<std::string> ArgStrings() const { return {args.begin(), args.end()}; }
};

/// What the steps of a script or a line view: the text as read, and the words of every step in
/// order (those quoted with escapes are kept unescaped beside it). Its owner holds it on the heap,
/// so that moving the owner leaves every view where it was.
struct ScriptText {
  std::string text;
  std::vector<std::string_view> words;
  std::forward_list<std::string> unescaped;  // a node per escaped word: never moves
};

/// A whole script, read and parsed; move-only, as its steps view what it owns.
struct SessionScript {
  std::string file;
  std::vector<SessionStep> steps;
  std::unique_ptr<const ScriptText> source;
};

/// One line parsed on its own (the shell's input, an action of the window), and what it views.
struct SessionLine {
  SessionStep step;
  std::unique_ptr<const ScriptText> source;
};

/// Parses a whole script, which it takes over. On an error nothing of the script is given back.
InputResult<SessionScript> ParseSession(std::string text, const std::string& file,
                                        const InputLimits& limits = {});

/// Parses one line (the shell's input), which holds no line end. Neither a line nor an error for a
/// blank or comment-only line.
InputResult<SessionLine> ParseSessionLine(std::string_view line, const std::string& file,
                                          int lineNumber, const InputLimits& limits = {});

/// A word as a script writes it: quoted when it is empty or holds a blank, a quote, a `#`, a
/// backslash, a control byte (a line end among them) or a byte that is not part of UTF-8 text,
/// so that the parser reads back exactly `word`, whatever bytes it holds.
std::string ScriptWord(const std::string& word);
/// The words as one line of a script.
std::string ScriptLine(const std::vector<std::string>& words);

}  // namespace kepnav
