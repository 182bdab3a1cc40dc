#include "InputFile.h"

#include "InputLimits.h"
#include "Platform.h"
#include "Quoting.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace kepnav {
namespace {

/// Closes the descriptor on every way out.
struct Descriptor {
  int fd;
  // Runs on the early returns inside the read loop too; a negative descriptor is left alone.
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
  const OpenedInput opened = OpenRegularFile(path);
  if (opened.fd < 0) return whole(opened.verb + (" " + quoted) + ": " + opened.reason);
  Descriptor in{opened.fd};

  std::string text;
  // The size told may be stale (a file still being written): the loop below is the bound.
  text.reserve(static_cast<std::size_t>(std::min<std::uintmax_t>(opened.sizeHint, maxBytes)) + 1);
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(in.fd, buffer, sizeof buffer);
    if (got < 0) {
      // A signal interrupted the read before any data came, so it is simply tried again.
      if (errno == EINTR) continue;
      return whole("cannot read " + quoted + ": " + std::strerror(errno));
    }
    if (got == 0) break;
    // Cannot wrap below zero, since `text` never grows past `maxBytes`. With a limit of 10 and 8
    // bytes held, room is 2: a read of 2 fits exactly, one of 5 fails.
    const std::size_t room = maxBytes - text.size();
    if (static_cast<std::size_t>(got) > room) {
      text.append(buffer, room);
      const int line = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
      return InputResult<std::string>::Failed(
          {path, line,
           std::string("the ") + kind.what + " is larger than " + DescribeSize(maxBytes) +
               ", the limit" +
               (kind.option ? std::string(" (set it with ") + kind.option + ")" : "")});
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return {std::move(text), std::nullopt};
}

}  // namespace kepnav
