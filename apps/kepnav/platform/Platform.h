// What kepnav asks of the operating system beyond the standard library, besides loading libraries
// (LoadedLibrary.h): where the program lies, opening an input file with care, running a helper
// program, and the signals a console program has to mind. Each target's part is one file:
// PlatformPosix.cpp, PlatformWindows.cpp.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kepnav {

/// The file of the running program; empty when the system does not tell.
std::filesystem::path RunningProgram();

struct OpenedInput {
  int fd = -1;  // a descriptor open for reading (read(), close()) when not negative,
  std::uintmax_t sizeHint = 0;  // with the size the system told (stale if the file is growing);
  const char* verb = "";        // else what failed, "cannot open" or "cannot read",
  std::string reason;           // and why: the system's words, or "not a regular file (a FIFO)"
};

/// Opens `path` for reading, binary, if it is a regular file: anything else (a directory, a FIFO,
/// a device) is refused before anything is read from it, and a FIFO is not waited for. The
/// descriptor is not handed to helper programs; the caller closes it.
OpenedInput OpenRegularFile(const std::string& path);

struct ChildResult {
  bool started = false;  // false: the program was not found or could not be started
  int status = -1;       // its exit status once it ended; -1 when it did not end normally
};

/// Runs `program` (looked for along PATH) with `args`, hands it `input` on its standard input
/// (its output and errors go to this program's), and waits for it to end.
ChildResult RunWithInput(const std::string& program, const std::vector<std::string>& args,
                         const std::string& input);

/// A helper program that ends before it has read all of its input is no reason to stop kepnav:
/// its exit status tells the outcome.
void IgnoreBrokenPipes();

}  // namespace kepnav
