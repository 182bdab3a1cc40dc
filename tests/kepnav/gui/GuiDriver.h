// Drives kepnav's window as a person would, for Qt Test on the offscreen platform: one session with
// the sample commands and the sample bike, the main window shown, clicks on toolbar buttons, tree
// rows, points of the 3D view and dialog buttons, keys, and every message box closed with OK as
// soon as it is up (its title and text kept). Checks when it ends that the session gave back every
// platform object it made.
#pragma once

#include "InteractiveSession.h"
#include "MainWindow.h"
#include "Programs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QPainter;
class QWidget;

namespace kepnav::gui {

struct SeenBox {
  QString title;
  QString text;
  bool titleFits = true;  // the box is wide enough for its whole title
};

class GuiDriver {
 public:
  /// `script`: a session script to play in the window (may be empty); `recoveryFile`: where the
  /// window keeps its recovery file (empty: nowhere); `beforeShown` runs before the window has
  /// handled any event (to say how the box it opens with is answered); `plugins`: more plugins
  /// to load beside the samples (their files).
  explicit GuiDriver(const std::string& script = {}, const QString& recoveryFile = {},
                     const std::function<void(GuiDriver&)>& beforeShown = {},
                     const std::vector<std::string>& plugins = {});
  ~GuiDriver();
  /// A driver starts from no settings (what an earlier window kept: its layout, the language),
  /// unless this is set: a test of what the window keeps between runs.
  static inline bool keepSettings = false;
  /// Closes the window and the session; false when platform objects were left alive.
  bool Close();

  MainWindow& Window() { return *_window; }
  InteractiveSession& Session() { return *_session; }

  /// Lets the window carry out what was asked (queued actions, boxes shown and closed).
  void Settle();
  /// Clicks the toolbar button of a starter (or of any action of the main window, by name).
  void ClickTool(const QString& action);
  /// Clicks the row of an object in the product tree; with Ctrl when `extend`.
  void ClickTree(const std::string& path, bool extend = false);
  /// Clicks the 3D view at a pixel; with Ctrl when `extend`.
  void ClickView(const QPoint& pixel, bool extend = false);
  /// The pixels that an object's boxes cover in the 3D view (the rectangle around their corners).
  QRect DrawnRect(const std::string& path);
  /// Drags a band in the 3D view from one pixel to another, with Shift and the left button.
  void DragBand(const QPoint& from, const QPoint& to);
  /// The pixel where the centre of the front face of an object's first box is drawn.
  QPoint PixelOf(const std::string& path);
  /// Clicks a button of the window drawn for a dialog; false when there is no such window or
  /// button.
  bool ClickDialogButton(const QString& dialog, const QString& button);
  /// Fills a field of a dialog's window as a person would: types the text and presses Return in a
  /// text or number field, clicks a check box to the wanted state ("on"/"off"), steps a choice
  /// with the arrow keys to the wanted text. False when there is no such window or field.
  bool FillField(const QString& dialog, const std::string& field, const QString& value);
  /// Chooses documents in the chooser's window (as a person would click them in its list).
  bool ChooseInChooser(const QStringList& documents);
  void PressEscape();
  /// Starts a command from the command palette, as a person would: types its header, Return.
  void StartFromPalette(const QString& header);
  /// Presses keys in the main window, as a person would (Ctrl+Z).
  void PressKeys(const QKeySequence& keys);

  /// The windows drawn for dialogs now, by name.
  QStringList DialogWindows() const;
  /// The next message box is also saved as a screenshot NAME, over the window (see SaveScreenshot).
  void SnapNextBox(const QString& name) { _snapBox = name; }
  /// Runs `action` while the next message box is up, before it is closed.
  void WhileNextBoxIsUp(std::function<void()> action) { _whileBox = std::move(action); }
  /// The next message box is answered with this button rather than OK (a question's Yes).
  void AnswerNextBox(QMessageBox::StandardButton button) { _answer = button; }
  /// Message boxes seen since the last call.
  std::vector<SeenBox> TakeBoxes();
  /// The transcript lines that tell what happened (started, hook, box, shown, hidden, ended),
  /// without the script locations, in order.
  static QStringList Happenings(const QString& transcript);

 private:
  ProgramOptions _options;
  std::unique_ptr<InteractiveSession> _session;
  std::unique_ptr<MainWindow> _window;
  QTimer _boxCloser;
  std::vector<SeenBox> _boxes;
  QString _snapBox;
  QMessageBox::StandardButton _answer = QMessageBox::Ok;
  std::function<void()> _whileBox;
  long _liveBefore;
  bool _closed = false;
};

/// Saves `image` as docs/images/NAME.png when KEPNAV_SCREENSHOTS names a folder (the screenshot
/// script sets it); does nothing otherwise.
void SaveScreenshot(const QImage& image, const QString& name);
/// The text of a file (UTF-8); empty when it cannot be read.
QString ReadAll(const QString& path);
/// QTest::qExec, then Qt's drawing threads let go while the application still lives
/// (FinishPoolThreads).
int RunTests(QObject& test, int argc, char** argv);
/// The main of a window test: the offscreen platform unless the caller chose another (a test run
/// alone, or under valgrind, has no display either), the application, then the test's functions.
template <class Test>
int RunOffscreen(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // What the window keeps between runs goes to a folder of this program's own, never the person's
  // and never another test program's running beside it: ctest names one; a program started by
  // hand or under valgrind gets one beside the other temporary files.
  if (qEnvironmentVariableIsEmpty("XDG_CONFIG_HOME"))
    qputenv("XDG_CONFIG_HOME",
            QFile::encodeName(QDir::tempPath() + "/" +
                              QFileInfo(QString::fromLocal8Bit(argv[0])).fileName() + "-settings"));
  QApplication app(argc, argv);
  Test test;
  return RunTests(test, argc, argv);
}
/// Draws a window at `at` (its top left corner, under a title bar drawn above it).
void DrawWindow(QPainter& painter, QWidget& window, const QPoint& at);
/// The main window with the dialog windows drawn over it, where a person would see them.
QImage Composite(MainWindow& window, const QStringList& dialogs);

}  // namespace kepnav::gui
