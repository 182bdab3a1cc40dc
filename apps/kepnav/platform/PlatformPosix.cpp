// The POSIX part of the platform layer: dlopen / dlsym, /proc/self/exe, posix_spawn.
#include "LoadedLibrary.h"
#include "Platform.h"

#include <dlfcn.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <system_error>

extern char** environ;

namespace kepnav {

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
