// What kepnav asks of the operating system beyond the standard library, besides loading libraries
// (LoadedLibrary.h): where the program lies, opening an input file with care, running a helper
// program, and the signals a console program has to mind. Each target's part is one file:
// PlatformPosix.cpp, PlatformWindows.cpp; the signals' names are one table for all
// (SignalNames.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace kepnav {

/// kepnav holds every path as UTF-8 text, whatever the system (a path in a script is UTF-8): these
/// turn such a text into a path for the standard library's calls and back. On Windows they
/// convert to and from the system's wide names; elsewhere a path is its bytes.
std::filesystem::path PathFromUtf8(const std::string& text);
std::string Utf8FromPath(const std::filesystem::path& path);

/// The words of the command line as UTF-8 texts: on Windows read again from the system's wide
/// command line (`argv` holds them in the code page, which has no letter for most names).
std::vector<std::string> CommandLineWords(int argc, char** argv);

/// Makes a console that shows standard output and errors read them as UTF-8; a file or a pipe
/// gets the bytes as they are on every system.
void ShowUtf8OnTheConsole();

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
  int signal = 0;        // the signal that ended it, when one did
};

/// Runs `program` (looked for along PATH) with `args`, hands it `input` on its standard input
/// (its output and errors go to this program's), and waits for it to end.
ChildResult RunWithInput(const std::string& program, const std::vector<std::string>& args,
                         const std::string& input);

/// Runs `program` once with each list of `args`, all at once (the standard streams are this
/// program's, the input empty), and waits for every one to end. A stop signal that this program
/// gets meanwhile (SIGTERM, SIGINT, SIGHUP) is passed on to each of them, which are still waited
/// for; `stopSignal` then tells it (else 0), and the caller, once it has tidied up, ends as that
/// signal would have ended it (EndBySignal). Where there are no signals, `stopSignal` stays 0.
///
/// With `watch`, each child's standard input is a pipe from this program instead, and `watch` is
/// called every few milliseconds while any child runs (and once after each end), with which have
/// ended (or never started); it may give child i its one word, `say(i, word)`: a byte on its
/// input, which is then closed. A child waiting for its word must be given one.
using ChildSay = std::function<void(std::size_t child, char word)>;
using ChildWatch = std::function<void(const std::vector<bool>& ended, const ChildSay& say)>;
std::vector<ChildResult> RunAllAtOnce(const std::string& program,
                                      const std::vector<std::vector<std::string>>& args,
                                      int& stopSignal, const ChildWatch& watch = {});

/// Whether RunAllCopies can run anything now: where the system copies a running program (POSIX
/// fork) and this program runs one thread (a copy keeps only the thread that made it); never on
/// Windows.
bool CanRunCopies();
/// RunAllAtOnce, but each child is a copy of this program as it is now, which runs `body(i)` and
/// ends with its value as its exit status (an exception out of it aborts the copy): nothing is
/// loaded again. The caller flushes its C++ streams first. Where CanRunCopies is false, runs
/// nothing and gives nothing.
std::vector<ChildResult> RunAllCopies(std::size_t count,
                                      const std::function<int(std::size_t)>& body, int& stopSignal,
                                      const ChildWatch& watch = {});

/// Ends the program as `signal` ends it when nothing catches it (for a shell, a program killed by
/// it); returns only where that signal would not end a program.
void EndBySignal(int signal);

/// A signal's name ("SIGSEGV") and what it means ("an invalid memory access"); for one that has
/// no name here, "signal" and "an unexpected signal". Both are constants: a signal handler may
/// read them.
const char* SignalName(int signal);
const char* SignalMeaning(int signal);

/// From now on, when the program dies of a fault (an invalid memory access, an abort, an
/// arithmetic or illegal-instruction fault, an uncaught system exception), `report` is called
/// first with the signal (or on Windows the exception code), and must use only calls that are
/// safe in a signal handler; the program then dies as it would have. `report` runs once, even when
/// it faults itself. A stack overflow is reported too (on a stack of its own).
void OnFault(void (*report)(int signal));

/// Writes all of `size` bytes to standard output (stream 1) or errors (stream 2) with the
/// system's own write, unbuffered: safe in a signal handler.
void WriteToStandardStream(int stream, const char* data, std::size_t size);

/// Makes standard output and errors these files (created or emptied), for this program and what
/// it writes through any library; false when one cannot be opened.
bool RedirectStandardStreams(const std::string& outFile, const std::string& errFile);

/// A helper program that ends before it has read all of its input is no reason to stop kepnav:
/// its exit status tells the outcome.
void IgnoreBrokenPipes();

}  // namespace kepnav
