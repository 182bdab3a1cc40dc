/*
 * Forwards line reading to ReadPlainLine; remembered lines and completion words are accepted and
 * dropped.
 */
#include "LineInput.h"

namespace kepnav {

std::optional<std::string> ReadLine(const char* prompt, std::size_t maxBytes) {
  return ReadPlainLine(prompt, maxBytes);
}

void RememberLine(const std::string&) {}

void SetCompletionWords(std::vector<std::string>) {}

}  // namespace kepnav
