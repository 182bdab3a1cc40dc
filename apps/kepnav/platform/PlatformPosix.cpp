// The POSIX part of the platform layer: dlopen / dlsym, /proc/self/exe, open and fstat,
// posix_spawn, signals.
#include "LoadedLibrary.h"
#include "Platform.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

extern char** environ;

namespace kepnav {
namespace {

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a file of data";
}

}  // namespace

void* LoadedLibrary::SystemOpen(const std::string& path, std::string& error) {
  // A path without a slash would make the loader search the library path instead of this file.
  const std::string local = path.find('/') == std::string::npos ? "./" + path : path;
  void* handle = dlopen(local.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    error = why ? why : "unknown dynamic loader error";
  }
  return handle;
}

void* LoadedLibrary::SystemSymbol(void* handle, const char* name, std::string& error) {
  dlerror();  // a null symbol is not an error by itself: only dlerror() tells
  void* address = dlsym(handle, name);
  if (!address) {
    const char* why = dlerror();
    error = why ? why : "the symbol's value is null";
  }
  return address;
}

void LoadedLibrary::SystemClose(void* handle) { dlclose(handle); }

std::filesystem::path PathFromUtf8(const std::string& text) { return text; }
std::string Utf8FromPath(const std::filesystem::path& path) { return path.string(); }

std::vector<std::string> CommandLineWords(int argc, char** argv) { return {argv, argv + argc}; }

void ShowUtf8OnTheConsole() {}  // a terminal takes the bytes as they are

std::filesystem::path RunningProgram() {
  std::error_code ec;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : program;
}

OpenedInput OpenRegularFile(const std::string& path) {
  // Non-blocking, so that opening a FIFO does not wait for a writer; the check below refuses it.
  OpenedInput opened;
  opened.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (opened.fd < 0) {
    opened.verb = "cannot open";
    opened.reason = std::strerror(errno);
    return opened;
  }
  struct stat status {};
  if (::fstat(opened.fd, &status) == 0 && S_ISREG(status.st_mode)) {
    opened.sizeHint = static_cast<std::uintmax_t>(std::max<off_t>(status.st_size, 0));
    return opened;
  }
  // A failed fstat leaves the mode empty and says why in errno.
  opened.verb = "cannot read";
  opened.reason = status.st_mode == 0
                      ? std::string(std::strerror(errno))
                      : std::string("not a regular file (") + KindOf(status.st_mode) + ")";
  ::close(opened.fd);
  opened.fd = -1;
  return opened;
}

ChildResult RunWithInput(const std::string& program, const std::vector<std::string>& args,
                         const std::string& input) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
  std::vector<std::string> words{program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[0]);
  if (spawned != 0) {
    close(pipeEnds[1]);
    return {};
  }
  std::size_t written = 0;
  while (written < input.size()) {
    const ssize_t n = write(pipeEnds[1], input.data() + written, input.size() - written);
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  close(pipeEnds[1]);
  int status = 0;
  ChildResult result{true, -1};
  if (waitpid(pid, &status, 0) >= 0 && WIFEXITED(status)) result.status = WEXITSTATUS(status);
  return result;
}

namespace {

/// The stop signals that a run of jobs passes on to them.
constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

/// SIGCHLD is ignored by default, and an ignored signal may be dropped even while blocked: a
/// handler of nothing keeps it pending for sigwaitinfo.
void NoteChildEnded(int) {}

ChildResult Outcome(int status) {
  ChildResult result{true, -1, 0};
  if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

}  // namespace

namespace {

/// Starts child `i` with `input` as its standard input (-1: none) and the signal mask `before`:
/// its process, or 0 when it could not be started. `writingEnds` are the writing ends of the
/// children's inputs (its own among them), which a copy of this program must not keep open.
using ChildStarter = std::function<pid_t(std::size_t i, int input, const sigset_t& before,
                                         const std::vector<int>& writingEnds)>;

/// RunAllAtOnce and RunAllCopies: the children started, the stop signals passed on, the watch
/// called, each child waited for.
std::vector<ChildResult> RunAll(std::size_t count, const ChildStarter& start, int& stopSignal,
                                const ChildWatch& watch) {
  stopSignal = 0;
  // The stop signals and SIGCHLD are blocked from before the first start, so that none can come
  // between a start and the loop that waits for them; the children get the mask and the
  // dispositions this program had.
  sigset_t waited;
  sigemptyset(&waited);
  sigaddset(&waited, SIGCHLD);
  for (int signal : kStopSignals) sigaddset(&waited, signal);
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &waited, &before);
  struct sigaction childEnded {};
  childEnded.sa_handler = NoteChildEnded;
  sigemptyset(&childEnded.sa_mask);
  struct sigaction childBefore {};
  sigaction(SIGCHLD, &childEnded, &childBefore);

  std::vector<ChildResult> results(count);
  std::vector<pid_t> running(count, 0);
  // With a watch, each child's input is a pipe of its own, whose writing end only this program
  // holds (no other child inherits it), so that closing it ends the child's input.
  std::vector<int> inputs(count, -1);
  std::size_t left = 0;
  for (std::size_t i = 0; i < count; ++i) {
    int ends[2] = {-1, -1};
    if (watch && pipe2(ends, O_CLOEXEC) != 0) ends[0] = ends[1] = -1;
    inputs[i] = ends[1];  // a copy of this program closes it, with the others
    running[i] = start(i, ends[0], before, inputs);
    if (ends[0] >= 0) close(ends[0]);
    if (running[i] > 0) {
      results[i].started = true;
      ++left;
    } else {
      running[i] = 0;
      if (ends[1] >= 0) close(ends[1]);
      inputs[i] = -1;
    }
  }

  const ChildSay say = [&inputs](std::size_t child, char word) {
    if (child >= inputs.size() || inputs[child] < 0) return;
    // A child that has ended reads nothing: the write fails, and must not end this program.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction pipeBefore {};
    sigaction(SIGPIPE, &ignore, &pipeBefore);
    if (write(inputs[child], &word, 1) < 0) {
      // there is no one to tell
    }
    sigaction(SIGPIPE, &pipeBefore, nullptr);
    close(inputs[child]);
    inputs[child] = -1;
  };
  const auto look = [&] {
    std::vector<bool> ended(running.size());
    for (std::size_t i = 0; i < running.size(); ++i) ended[i] = running[i] <= 0;
    watch(ended, say);
  };
  const timespec tick{0, 2'000'000};
  while (left > 0) {
    siginfo_t info{};
    const int got = watch ? sigtimedwait(&waited, &info, &tick) : sigwaitinfo(&waited, &info);
    if (got < 0) {  // the tick (EAGAIN), or EINTR: another signal's handler ran
      if (watch) look();
      continue;
    }
    if (info.si_signo != SIGCHLD) {
      // Passed on once, the first time: the jobs end as they would had it reached them itself.
      if (stopSignal == 0) {
        stopSignal = info.si_signo;
        for (pid_t pid : running)
          if (pid > 0) kill(pid, stopSignal);
      }
      continue;
    }
    // One SIGCHLD may stand for several children that ended.
    for (std::size_t i = 0; i < running.size(); ++i) {
      if (running[i] <= 0) continue;
      int status = 0;
      if (waitpid(running[i], &status, WNOHANG) != running[i]) continue;
      results[i] = Outcome(status);
      running[i] = 0;
      --left;
    }
    if (watch) look();
  }
  for (int& input : inputs)
    if (input >= 0) close(input);
  sigaction(SIGCHLD, &childBefore, nullptr);
  // A stop signal that came twice is pending still: it is the caller's to act on, not to lose.
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return results;
}

}  // namespace

std::vector<ChildResult> RunAllAtOnce(const std::string& program,
                                      const std::vector<std::vector<std::string>>& args,
                                      int& stopSignal, const ChildWatch& watch) {
  const ChildStarter spawn = [&](std::size_t i, int input, const sigset_t& before,
                                 const std::vector<int>&) -> pid_t {
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setsigmask(&attributes, &before);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal : kStopSignals) sigaddset(&defaults, signal);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    // No input but the watch's: a job reads nothing from the terminal it shares.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (input >= 0)
      posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    else
      posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<std::string> words{program};
    words.insert(words.end(), args[i].begin(), args[i].end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv.data(), environ) != 0)
      pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return pid;
  };
  return RunAll(args.size(), spawn, stopSignal, watch);
}

bool CanRunCopies() {
  // A copy has only the thread that made it: a lock that another thread held (a plugin's, the C
  // library's) would stay held in it for ever. So copies are made only of a program of one thread.
  std::error_code ec;
  std::size_t threads = 0;
  for (auto it = std::filesystem::directory_iterator("/proc/self/task", ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
    ++threads;
  return !ec && threads == 1;
}

std::vector<ChildResult> RunAllCopies(std::size_t count,
                                      const std::function<int(std::size_t)>& body, int& stopSignal,
                                      const ChildWatch& watch) {
  // What this program's C streams hold would be written again by every copy.
  std::fflush(nullptr);
  const ChildStarter copy = [&](std::size_t i, int input, const sigset_t& before,
                                const std::vector<int>& writingEnds) -> pid_t {
    const pid_t pid = fork();
    if (pid != 0) return pid < 0 ? 0 : pid;
    // The copy: its input, then the signals as a started program has them.
    const int in = input >= 0 ? input : ::open("/dev/null", O_RDONLY);
    if (in >= 0 && in != STDIN_FILENO) {
      ::dup2(in, STDIN_FILENO);
      ::close(in);
    }
    for (int fd : writingEnds)
      if (fd >= 0) ::close(fd);
    for (int signal : kStopSignals) std::signal(signal, SIG_DFL);
    std::signal(SIGCHLD, SIG_DFL);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    int status = 2;
    try {
      status = body(i);
    } catch (...) {
      std::abort();  // as a started program that let an exception go would end
    }
    std::fflush(nullptr);
    // Not exit: the destructors of this program's objects are the program's, not the copy's.
    _exit(status);
  };
  return RunAll(count, copy, stopSignal, watch);
}

void EndBySignal(int signal) {
  std::signal(signal, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
}

namespace {

constexpr int kFaults[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
void (*g_reportFault)(int) = nullptr;
volatile sig_atomic_t g_faulted = 0;
// A stack of its own for the handler, so that a stack overflow is reported too.
alignas(16) char g_faultStack[64 * 1024];

void OnFaultSignal(int signal) {
  // The disposition is back to the default (SA_RESETHAND): the raise below ends the program as
  // the fault would have, and a fault inside the report ends it at once.
  if (!g_faulted) {
    g_faulted = 1;
    if (g_reportFault) g_reportFault(signal);
  }
  raise(signal);
}

}  // namespace

void OnFault(void (*report)(int signal)) {
  g_reportFault = report;
  stack_t stack{};
  stack.ss_sp = g_faultStack;
  stack.ss_size = sizeof g_faultStack;
  sigaltstack(&stack, nullptr);
  struct sigaction action {};
  action.sa_handler = OnFaultSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND | SA_ONSTACK | SA_NODEFER;
  for (int signal : kFaults) sigaction(signal, &action, nullptr);
}

void WriteToStandardStream(int stream, const char* data, std::size_t size) {
  const int fd = stream == 2 ? STDERR_FILENO : STDOUT_FILENO;
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

bool RedirectStandardStreams(const std::string& outFile, const std::string& errFile) {
  const auto redirect = [](const std::string& file, int to) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    const bool done = ::dup2(fd, to) >= 0;
    ::close(fd);
    return done;
  };
  return redirect(outFile, STDOUT_FILENO) && redirect(errFile, STDERR_FILENO);
}

void IgnoreBrokenPipes() { std::signal(SIGPIPE, SIG_IGN); }

}  // namespace kepnav
