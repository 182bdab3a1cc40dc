// The lines a user types at kepnav's prompt. With a line-editing library (libedit), lines can be
// edited, recalled from the history and completed from the shell's words; without one (the
// Windows build, where no such library is at hand) they are read plainly from standard input.
// Which one a build has is chosen by its build rules: LineInputEdit.cpp or LineInputPlain.cpp.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kepnav {

/// Shows `prompt` and reads one line, without its end; nothing at the end of the input.
std::optional<std::string> ReadLine(const char* prompt);
/// Keeps `line` for recall (a no-op without line editing).
void RememberLine(const std::string& line);
/// The words that completion offers from now on (ignored without line editing).
void SetCompletionWords(std::vector<std::string> words);

}  // namespace kepnav
