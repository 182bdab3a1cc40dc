#include "DialogWindows.h"
#include "FileActions.h"
#include "InteractiveSession.h"
#include "KEPHostSession.h"
#include "MainWindow.h"
#include "ModelView.h"
#include "PoolThreads.h"
#include "Programs.h"
#include "ScriptPlayer.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include <chrono>
#include <cstdio>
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

double MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

}  // namespace

int RunGui(const ProgramOptions& options, const std::string& script, const GuiPlay& play) {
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
    const auto loaded = std::chrono::steady_clock::now();
    // A played script keeps no recovery file: it can be played again, and the offer to restore
    // one would wait for a person.
    QString recovery = play.play ? QString() : RecoveryPath();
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
    if (play.timings) {
      const double shown = MsSince(loaded);
      QApplication::processEvents();  // laid out and exposed: the view has its size
      const auto drawn = std::chrono::steady_clock::now();
      window.View()->repaint();
      char figures[96];
      std::snprintf(figures, sizeof figures, "kepnav: window shown: %.1f ms, drawing %.1f ms\n",
                    shown, MsSince(drawn));
      std::cerr << figures << std::flush;
    }
    gui::ScriptPlayer player(window, session, std::cerr, play.timings);
    if (play.play) {
      window.Presenter()->SetQuiet(true);
      QObject::connect(&player, &gui::ScriptPlayer::Finished, &window, [&](Outcome outcome) {
        window.Presenter()->SetQuiet(false);
        if (play.quit) QApplication::exit(static_cast<int>(outcome));
      });
      player.Start();
    }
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
