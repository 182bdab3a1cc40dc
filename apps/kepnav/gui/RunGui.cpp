#include "InteractiveSession.h"
#include "KEPHostSession.h"
#include "MainWindow.h"
#include "Programs.h"

#include <QApplication>

#include <cstdlib>
#include <iostream>

namespace kepnav {

namespace {

/// Qt ends the program when it finds no display; a person is told why instead, and what to do.
bool HasDisplay() {
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
  };
  return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

}  // namespace

int RunGui(const ProgramOptions& options, const std::string& script) {
  const long liveBefore = KEPHostSession::LiveObjects();
  int status = 0;
  {
    InteractiveSession session(options, script);
    if (auto problem = session.Open()) {
      std::cerr << "kepnav: " << *problem << "\n";
      return static_cast<int>(Outcome::Error);
    }
    // The script and the data are checked first: their errors are told with or without a display.
    if (!HasDisplay()) {
      std::cerr << "kepnav: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not "
                   "set); run it on a desktop, or with QT_QPA_PLATFORM=offscreen to try it without "
                   "one\n";
      return static_cast<int>(Outcome::Error);
    }
    // Qt reads its own options (-platform, ...) from the environment here, not from kepnav's.
    int argc = 1;
    char name[] = "kepnav";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QApplication::setApplicationName("kepnav");
    gui::MainWindow window(session);
    window.show();
    status = QApplication::exec();
  }
  // As after a script: the session must have given back every platform object it made.
  const long left = KEPHostSession::LiveObjects() - liveBefore;
  if (left != 0) {
    std::cerr << "kepnav: " << left << " platform objects still alive after the session\n";
    return static_cast<int>(Outcome::Failed);
  }
  return status;
}

}  // namespace kepnav
