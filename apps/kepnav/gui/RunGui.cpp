#include "InteractiveSession.h"
#include "KEPHostSession.h"
#include "MainWindow.h"
#include "Programs.h"

#include <QApplication>

#include <iostream>

namespace kepnav {

int RunGui(const ProgramOptions& options, const std::string& script) {
  const long liveBefore = KEPHostSession::LiveObjects();
  int status = 0;
  {
    InteractiveSession session(options, script);
    if (auto problem = session.Open()) {
      std::cerr << "kepnav: " << *problem << "\n";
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
