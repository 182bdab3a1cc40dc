// What kepnav asks of the operating system beyond the standard library, besides loading libraries
// (LoadedLibrary.h): where the program lies, running a helper program, and the signals a console
// program has to mind. Each target's part is one file: PlatformPosix.cpp, PlatformWindows.cpp.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kepnav {

/// The file of the running program; empty when the system does not tell.
std::filesystem::path RunningProgram();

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
