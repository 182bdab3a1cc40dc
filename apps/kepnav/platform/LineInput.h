// The lines a user types at kepnav's prompt. With a line-editing library (libedit) and a terminal,
// lines can be edited, recalled from the history and completed from the shell's words; from a
// pipe or a file, or without such a library (the Windows build, where none is at hand), they are
// read plainly from standard input. Which one a build has is chosen by its build rules:
// LineInputEdit.cpp or LineInputPlain.cpp; both read plain lines with ReadPlainLine.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace kepnav {

/// Shows `prompt` and reads one line, without its line end; nothing at the end of the input. A
/// line is kept to `maxBytes` + 1 bytes, so that a line past the limit is told as such without
/// being held.
std::optional<std::string> ReadLine(const char* prompt, std::size_t maxBytes);
/// Keeps `line` for recall (a no-op without line editing).
void RememberLine(const std::string& line);
/// The words that completion offers from now on (ignored without line editing).
void SetCompletionWords(std::vector<std::string> words);

/// ReadLine without line editing: the line read whole from standard input, NUL bytes included
/// (a line editor would cut the line at the first one unseen).
std::optional<std::string> ReadPlainLine(const char* prompt, std::size_t maxBytes);

}  // namespace kepnav
