// Reads a whole input file of kepnav (a script, a data file) into memory, with a bound: only a
// regular file is read (a directory, a FIFO, a device such as /dev/zero is refused before anything
// is read from it, so that nothing waits for a writer or grows without end), and reading stops
// past `maxBytes`.
#pragma once

#include "InputResult.h"

#include <cstddef>
#include <string>

namespace kepnav {

struct InputFileKind {
  const char* what;    // "data file", "session script": for the size error
  const char* option;  // "--max-data-size": the option that sets the limit, or null (a fixed one)
};

/// The text of the file; an error names the reason (`cannot open "x": No such file or directory`,
/// `cannot read "d": not a regular file (a directory)`), or, past the limit, the line at which the
/// limit was reached.
InputResult<std::string> ReadInputFile(const std::string& path, std::size_t maxBytes,
                                       InputFileKind kind);

}  // namespace kepnav
