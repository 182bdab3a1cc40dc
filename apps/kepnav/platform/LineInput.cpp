/*
 * Reads standard input byte by byte up to a newline or the end.
 */
#include "LineInput.h"

#include <iostream>

namespace kepnav {

std::optional<std::string> ReadPlainLine(const char* prompt, std::size_t maxBytes) {
  std::cout << prompt << std::flush;
  std::string line;
  bool any = false;
  for (int c; (c = std::cin.get()) != std::char_traits<char>::eof();) {
    any = true;
    if (c == '\n') return line;
    // Bytes past the limit are still consumed, so the next call starts on a new line.
    if (line.size() <= maxBytes) line.push_back(static_cast<char>(c));
  }
  if (!any) return std::nullopt;
  return line;
}

}  // namespace kepnav
