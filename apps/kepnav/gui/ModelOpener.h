// File → Open, Open Recent and a file dropped on the window: a product model added to the session
// through its `load` action (so that it is recorded, played back and undone as that line is).
// Each asks first whether the session's unsaved work may be let go. A file the readers refuse is
// told in a message box with the reader's words (file, what, where) and the session stays as it
// was; a load that succeeds is told in the status bar (objects, triangles, unit, time), and the
// window keeps showing the unit of the products loaded. The last few files opened are kept with
// the window's other settings.
#pragma once

#include "InteractiveSession.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

class QLabel;
class QMimeData;
class QMenu;

namespace kepnav::gui {

class FileActions;
class MainWindow;

class ModelOpener : public QObject {
  Q_OBJECT

 public:
  /// All borrowed; `files` owns this.
  ModelOpener(MainWindow& window, InteractiveSession& session, FileActions& files);

  /// Open... and Open Recent, at the top of the File menu.
  void AddTo(QMenu& file);
  /// Loads `file` as File → Open does once the file is chosen; false when the person cancelled
  /// at the question about unsaved work.
  bool Open(const QString& file);
  /// A file dropped on the window (one local file): opened once the drop is over; false for
  /// anything else.
  bool Dropped(const QMimeData& data);
  /// After an action the window carried out: a load's outcome is told.
  void Acted(const std::vector<std::string>& words, const InteractiveSession::Result& result);
  /// The files opened last, the newest first.
  static QStringList Recent();
  /// The file dialog's filter: every format this build reads, then each alone.
  static QString Filter();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FillRecent();
  void ShowUnit();
  void Busy(const QString& file);
  void Idle();

  MainWindow& _window;
  InteractiveSession& _session;
  FileActions& _files;
  QMenu* _recent = nullptr;
  QLabel* _unit;  // the status bar's: the unit of the products' coordinates
  QLabel* _busy;  // the status bar's: shown while a load runs
  QElapsedTimer _took;
  std::size_t _productsBefore = 0;
};

}  // namespace kepnav::gui
