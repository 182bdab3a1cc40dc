#include "XvfbDisplay.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <cstring>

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
  // The server picks a free display number itself and writes it to the pipe once it listens. It
  // ends with this process, however this process ends (a crashed test leaves no server behind),
  // and says nothing on this process's output.
  const std::string fd = std::to_string(fds[1]);
  const pid_t child = fork();
  if (child == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    close(fds[0]);
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x1200x24", "-nolisten",
           "tcp", "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  if (child < 0) {
    close(fds[0]);
    error = std::string("cannot start Xvfb: ") + std::strerror(errno);
    return false;
  }
  _server = child;
  std::string number;
  char c = 0;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (number.empty()) {
    error = "Xvfb did not start (is it installed? scripts/install-deps installs it)";
    return false;
  }
  setenv("DISPLAY", (":" + number).c_str(), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  return true;
}

}  // namespace kepnav::gui
