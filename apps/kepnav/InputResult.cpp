/*
 * Turns an input error into the one line a person reads.
 */
#include "InputResult.h"

#include "Quoting.h"

namespace kepnav {

std::string InputError::Describe() const {
  if (line <= 0) return message;
  return Printable(file) + ":" + std::to_string(line) + ": " + message;
}

}  // namespace kepnav
