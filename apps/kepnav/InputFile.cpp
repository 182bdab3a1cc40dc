#include "InputFile.h"

#include "InputLimits.h"
#include "Quoting.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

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

/// Closes the descriptor on every way out.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

InputResult<std::string> ReadInputFile(const std::string& path, std::size_t maxBytes,
                                       InputFileKind kind) {
  const auto whole = [&](std::string message) {
    return InputResult<std::string>::Failed({path, 0, std::move(message)});
  };
  const std::string quoted = Quoted(path);
  // Non-blocking, so that opening a FIFO does not wait for a writer; the check below refuses it.
  Descriptor in{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  if (in.fd < 0) return whole("cannot open " + quoted + ": " + std::strerror(errno));
  struct stat status {};
  if (::fstat(in.fd, &status) != 0)
    return whole("cannot read " + quoted + ": " + std::strerror(errno));
  if (!S_ISREG(status.st_mode))
    return whole("cannot read " + quoted + ": not a regular file (" + KindOf(status.st_mode) + ")");

  std::string text;
  // The size told may be stale (a file still being written): the loop below is the bound.
  text.reserve(std::min<std::size_t>(static_cast<std::size_t>(std::max<off_t>(status.st_size, 0)),
                                     maxBytes) +
               1);
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(in.fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      return whole("cannot read " + quoted + ": " + std::strerror(errno));
    }
    if (got == 0) break;
    const std::size_t room = maxBytes - text.size();
    if (static_cast<std::size_t>(got) > room) {
      text.append(buffer, room);
      const int line = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
      return InputResult<std::string>::Failed(
          {path, line,
           std::string("the ") + kind.what + " is larger than " + DescribeSize(maxBytes) +
               ", the limit (set it with " + kind.option + ")"});
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return {std::move(text), std::nullopt};
}

}  // namespace kepnav
