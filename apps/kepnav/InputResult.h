// What kepnav's readers of its input (session scripts, data files, and the files they are read
// from) give back: the value read, or the one error that stopped the reader, never both. An error
// names the file and the line of the input it concerns, so that a person can go and look.
#pragma once

#include <optional>
#include <string>

namespace kepnav {

struct InputError {
  std::string file;
  /// The line of the input (from 1); 0 when the error concerns the file as a whole (it cannot be
  /// opened, it is no regular file), whose message then names the file itself.
  int line = 0;
  std::string message;
  /// "file:line: message", or the message alone for an error of the whole file.
  std::string Describe() const;
};

/// Either `value` or `error` is set.
template <class T>
struct InputResult {
  std::optional<T> value;
  std::optional<InputError> error;

  static InputResult Failed(InputError e) { return {std::nullopt, std::move(e)}; }
};

}  // namespace kepnav
