/*
 * Puts file and line before the message when the line is positive.
 */
#include "KEPModelResult.h"

#include "KEPText.h"

std::string KEPModelError::Describe() const {
  if (line <= 0) return message;
  return KEPText::Printable(file) + ":" + std::to_string(line) + ": " + message;
}
