// The POSIX part of the platform layer: dlopen / dlsym, /proc/self/exe, open and fstat,
// posix_spawn.
#include "LoadedLibrary.h"
#include "Platform.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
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

void IgnoreBrokenPipes() { std::signal(SIGPIPE, SIG_IGN); }

}  // namespace kepnav
