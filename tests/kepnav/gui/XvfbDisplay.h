// A virtual X display for the tests that need OpenGL: Qt's offscreen platform has none, so these
// tests start an Xvfb server of their own (Mesa's software renderer draws there) and show their
// windows on it. The server is stopped when the object goes.
#pragma once

#include <sys/types.h>
#include <string>

namespace kepnav::gui {

class XvfbDisplay {
 public:
  XvfbDisplay() = default;
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;
  ~XvfbDisplay();
  /// Starts the server and points DISPLAY and QT_QPA_PLATFORM at it; false with the reason in
  /// `error` (no Xvfb installed, or it did not start).
  bool Start(std::string& error);

 private:
  pid_t _server = -1;
};

}  // namespace kepnav::gui
