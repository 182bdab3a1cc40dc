#include "XvfbDisplay.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace kepnav::gui {

XvfbDisplay::~XvfbDisplay() {
  if (_server <= 0) return;
  kill(_server, SIGTERM);
  int status = 0;
  waitpid(_server, &status, 0);
}

bool XvfbDisplay::Start(std::string& error) {
  int fds[2];
  if (pipe(fds) != 0) {
    error = std::string("cannot make a pipe: ") + std::strerror(errno);
    return false;
  }
  // The server picks a free display number itself and writes it to the pipe once it listens.
  const std::string fd = std::to_string(fds[1]);
  const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen",  "0",
                        "1600x1200x24", "-nolisten",  "tcp",      "-noreset", nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  const int spawned =
      posix_spawnp(&_server, "Xvfb", &actions, nullptr, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    _server = -1;
    error = "Xvfb cannot be started (" + std::string(std::strerror(spawned)) +
            "): scripts/install-deps installs it";
    return false;
  }
  std::string number;
  char c = 0;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (number.empty()) {
    error = "Xvfb started but gave no display";
    return false;
  }
  setenv("DISPLAY", (":" + number).c_str(), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  return true;
}

}  // namespace kepnav::gui
