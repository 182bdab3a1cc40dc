#include "LineInput.h"

#include <iostream>

namespace kepnav {

std::optional<std::string> ReadLine(const char* prompt) {
  std::cout << prompt << std::flush;
  std::string line;
  if (!std::getline(std::cin, line)) return std::nullopt;
  // A console or a file written on Windows ends its lines with "\r\n".
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

void RememberLine(const std::string&) {}

void SetCompletionWords(std::vector<std::string>) {}

}  // namespace kepnav
