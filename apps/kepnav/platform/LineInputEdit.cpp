#include "LineInput.h"

#include <editline/readline.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace kepnav {
namespace {

Completer g_completer;
std::vector<std::string> g_words;  // what the completion offers for the word being typed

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

char** Complete(const char* text, int start, int) {
  std::optional<std::vector<std::string>> words;
  if (g_completer)
    words = g_completer(std::string_view(rl_line_buffer, static_cast<std::size_t>(start)));
  else
    words.emplace();
  if (!words) {
    rl_attempted_completion_over = 0;  // the line editor's own: file names
    return nullptr;
  }
  g_words = std::move(*words);
  rl_attempted_completion_over = 1;  // the shell's words only
  char** matches = rl_completion_matches(text, NextCandidate);
  // A word that goes on, as the path of an object with children does after its `/`, takes no blank
  // after it when it is the only match, as a folder's name does not.
  const bool goesOn = matches != nullptr && matches[1] == nullptr && matches[0][0] != '\0' &&
                      matches[0][std::strlen(matches[0]) - 1] == '/';
  rl_completion_append_character = goesOn ? '\0' : ' ';
  rl_completion_suppress_append = goesOn ? 1 : 0;
  return matches;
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

void SetCompleter(Completer completer) { g_completer = std::move(completer); }

}  // namespace kepnav
