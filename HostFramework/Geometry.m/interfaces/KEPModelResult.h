// What a model reader gives back: the model read, or the one error that stopped it, never both.
// An error names the file and the line of the input it concerns, so that a person can go and look.
#pragma once

#include "KEPHostFramework_export.h"
#include "KEPModelData.h"

#include <optional>
#include <string>

struct KEPHOST_API KEPModelError {
  std::string file;
  /// The line of the input (from 1); 0 when the error concerns the file as a whole (its format
  /// cannot be read by this build, say), whose message then names the file itself.
  int line = 0;
  std::string message;
  /// "file:line: message", or the message alone for an error of the whole file.
  std::string Describe() const;
};

/// Either `value` or `error` is set.
struct KEPModelResult {
  std::optional<KEPModelData> value;
  std::optional<KEPModelError> error;

  static KEPModelResult Failed(KEPModelError e) { return {std::nullopt, std::move(e)}; }
};
