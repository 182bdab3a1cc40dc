/*
 * Formats an error, adding its place only when a line is known.
 */
#include "InputResult.h"

namespace kepnav {

std::string InputError::Describe() const {
  if (line <= 0) return message;
  return file + ":" + std::to_string(line) + ": " + message;
}

}  // namespace kepnav
