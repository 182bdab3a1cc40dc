/*
 * Reads a terminal's lines through the editing library and any other input through ReadPlainLine.
 * SetCompletionWords replaces the shared word list, which NextCandidate searches whenever the
 * library asks Complete for matches.
 */
#include "LineInput.h"

#include <editline/readline.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace kepnav {
namespace {

std::vector<std::string> g_words;  // what the completion offers for the line being typed

// Called repeatedly for one completion: state 0 restarts the search, and the static index resumes
// it after the previous match until null ends the list.
char* NextCandidate(const char* text, int state) {
  static std::size_t index = 0;
  if (state == 0) index = 0;
  const std::size_t length = std::strlen(text);
  while (index < g_words.size()) {
    const std::string& c = g_words[index++];
    // A heap copy, because the library frees each match.
    if (c.compare(0, length, text) == 0) return strdup(c.c_str());
  }
  return nullptr;
}

char** Complete(const char* text, int, int) {
  rl_attempted_completion_over = 1;  // no file names: the shell's words only
  return rl_completion_matches(text, NextCandidate);
}

}  // namespace

std::optional<std::string> ReadLine(const char* prompt, std::size_t maxBytes) {
  if (!isatty(STDIN_FILENO)) return ReadPlainLine(prompt, maxBytes);
  rl_attempted_completion_function = Complete;
  char* raw = readline(prompt);
  if (raw == nullptr) return std::nullopt;
  std::string line = raw;
  // The library allocates the line with malloc and leaves freeing it to the caller.
  std::free(raw);
  return line;
}

void RememberLine(const std::string& line) { add_history(line.c_str()); }

void SetCompletionWords(std::vector<std::string> words) { g_words = std::move(words); }

}  // namespace kepnav
