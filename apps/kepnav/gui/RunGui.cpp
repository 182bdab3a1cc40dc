#include "FileActions.h"
#include "InteractiveSession.h"
#include "KEPHostSession.h"
#include "MainWindow.h"
#include "PoolThreads.h"
#include "Programs.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include <cstdlib>
#include <iostream>
#include <memory>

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

/// Where the window keeps its recovery file: KEPNAV_RECOVERY_FILE when set (empty: none), else in
/// the person's application data folder.
QString RecoveryPath() {
  if (const char* chosen = std::getenv("KEPNAV_RECOVERY_FILE"))
    return QString::fromLocal8Bit(chosen);
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
  return folder.isEmpty() ? QString() : QDir(folder).filePath("recovery.kepsession");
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
    // One window keeps the file: a second kepnav window open at the same time keeps none, rather
    // than offering the first one's actions as a crash's. A lock left by a process that died is
    // taken over.
    QString recovery = RecoveryPath();
    std::unique_ptr<QLockFile> lock;
    if (!recovery.isEmpty()) {
      QDir().mkpath(QFileInfo(recovery).absolutePath());
      lock = std::make_unique<QLockFile>(recovery + ".lock");
      if (!lock->tryLock(0)) {
        std::cerr << "kepnav: another kepnav window keeps the recovery file "
                  << recovery.toStdString() << "; this one keeps none\n";
        recovery.clear();
      }
    }
    gui::MainWindow window(session, recovery);
    window.show();
    if (!options.reviewFile.empty())
      window.Files().OpenReview(QString::fromStdString(options.reviewFile));
    status = QApplication::exec();
    gui::FinishPoolThreads();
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
