/*
 * Plays a person at kepnav's main window for the GUI tests: it opens a session with its plugins,
 * shows the window and turns test steps into mouse and key events. Most input helpers end in
 * Settle, so the window has handled the events before the test looks at it. A timer running beside
 * them answers modal boxes, which would otherwise hold up the call that opened them, and records
 * each for TakeBoxes. Close tears everything down and compares the live-object count with the one
 * taken at construction. The free functions at the end read files, run the tests and paint
 * screenshots.
 */
#include "GuiDriver.h"

#include "CommandPalette.h"
#include "DialogWindows.h"
#include "KEPHostSession.h"
#include "ModelView.h"
#include "PluginLoader.h"
#include "PoolThreads.h"
#include "ProductData.h"
#include "ProductTree.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QToolBar>
#include <QTreeView>
#include <QTreeWidget>

#include <cstdlib>
#include <utility>

namespace kepnav::gui {

// The live-object count is taken in the initializer list, before plugins, session or window can
// make anything, so Close can compare against it. A plugin that fails to load or a session that
// fails to open ends the process through qFatal, so no test runs on a half-built driver.
GuiDriver::GuiDriver(const std::string& script, const QString& recoveryFile,
                     const std::function<void(GuiDriver&)>& beforeShown,
                     const std::vector<std::string>& plugins)
    : _liveBefore(KEPHostSession::LiveObjects()) {
  // The samples come first, then the test's own plugins in the order given; the session options
  // keep that order.
  std::vector<std::string> files = {KEPNAV_SAMPLES_PLUGIN};
  files.insert(files.end(), plugins.begin(), plugins.end());
  for (const std::string& file : files) {
    PluginResult plugin = LoadPlugin(file);
    if (!plugin.plugin) qFatal("the plugin %s did not load", file.c_str());
    _options.plugins.push_back(*plugin.plugin);
  }
  _options.data = &DefaultProductData();
  // Cleared before the session and the window are built, so neither can pick up values an earlier
  // test left behind.
  if (!keepSettings) QSettings("kepnav", "kepnav").clear();
  _session = std::make_unique<InteractiveSession>(_options, script);
  if (auto problem = _session->Open()) qFatal("the session did not open: %s", problem->c_str());
  _window = std::make_unique<MainWindow>(*_session, recoveryFile);
  // The hook gets a driver whose session and window exist but are not yet visible. The box timer
  // has not started either, so nothing would answer a modal box opened here.
  if (beforeShown) beforeShown(*this);
  _window->show();
  // A modal box is closed with OK as soon as it is up, as a person reading it would.
  _boxCloser.setInterval(5);
  // A modal box runs its own event loop, in which this timer still fires. A click that opens a box
  // therefore returns once the box has been answered from here.
  QObject::connect(&_boxCloser, &QTimer::timeout, [this] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      // A title bar has the window's buttons at one end: the title needs room beside them.
      const int title = box->fontMetrics().horizontalAdvance(box->windowTitle()) + 96;
      _boxes.push_back({box->windowTitle(), box->text(), box->width() >= title});
      // One picture per request: the name is cleared after saving. The box is centred across and
      // placed a third of the way down the free height; in an image 600 high, a box 150 high
      // starts at 150.
      if (!_snapBox.isEmpty()) {
        QImage image = Composite(*_window, DialogWindows());
        QPainter painter(&image);
        DrawWindow(
            painter, *box,
            QPoint((image.width() - box->width()) / 2, (image.height() - box->height()) / 3));
        painter.end();
        SaveScreenshot(image, _snapBox);
        _snapBox.clear();
      }
      if (_whileBox) {
        // Moved out and reset before it runs, so the action happens once and may itself set the
        // action for a later box.
        std::function<void()> action = std::move(_whileBox);
        _whileBox = nullptr;
        action();
      }
      // The question before unsaved work goes is answered Discard unless a test says otherwise:
      // Save would ask for a file in a dialog that no test answers.
      const QMessageBox::StandardButton wanted = std::exchange(_answer, QMessageBox::Ok);
      QAbstractButton* answer = box->button(
          wanted == QMessageBox::Ok && box->objectName() == "UnsavedWork" ? QMessageBox::Discard
                                                                          : wanted);
      if (answer == nullptr) answer = box->button(QMessageBox::Ok);
      if (answer == nullptr) answer = box->defaultButton();  // a question asked with no answer set
      if (answer != nullptr) answer->click();
    }
  });
  _boxCloser.start();
  Settle();
}

GuiDriver::~GuiDriver() { Close(); }

// Only the first call compares the counts; later calls, the destructor's among them, return true
// at once. The timer stops first, so it cannot fire on a window that is gone, and the window goes
// before the session it was built on.
bool GuiDriver::Close() {
  if (_closed) return true;
  _closed = true;
  _boxCloser.stop();
  _window.reset();
  _session.reset();
  QApplication::processEvents();  // the dialog windows' deferred deletions
  return KEPHostSession::LiveObjects() == _liveBefore;
}

// Waits in five short rounds, at least 50 ms in all, so that events posted while handling earlier
// ones get their turn too.
void GuiDriver::Settle() {
  for (int i = 0; i < 5; ++i) QTest::qWait(10);
}

// Finds the action by its object name. As in the other helpers, a failed QVERIFY2 records the
// failure and leaves this function only; the calling test goes on.
void GuiDriver::ClickTool(const QString& name) {
  auto* action = _window->findChild<QAction*>(name);
  QVERIFY2(action, qPrintable("no action " + name));
  for (QToolBar* bar : _window->findChildren<QToolBar*>())
    if (QWidget* button = bar->widgetForAction(action)) {
      QTest::mouseClick(button, Qt::LeftButton);
      Settle();
      return;
    }
  action->trigger();  // in a menu only
  Settle();
}

void GuiDriver::ClickTree(const std::string& path, bool extend) {
  QTreeView* tree = _window->Tree()->View();
  const QModelIndex index = _window->Tree()->IndexOf(path);
  QVERIFY2(index.isValid(), path.c_str());
  // A row under a collapsed father has no rectangle to click, so every ancestor is expanded first.
  // The rectangle is read after scrolling, since scrolling moves the rows.
  for (QModelIndex father = index.parent(); father.isValid(); father = father.parent())
    tree->expand(father);
  tree->scrollTo(index);
  const QRect row = tree->visualRect(index);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, extend ? Qt::ControlModifier : Qt::NoModifier,
                    row.center());
  Settle();
}

void GuiDriver::ClickView(const QPoint& pixel, bool extend) {
  QTest::mouseClick(_window->View(), Qt::LeftButton, extend ? Qt::ControlModifier : Qt::NoModifier,
                    pixel);
  Settle();
}

// The smallest pixel rectangle around the projected corners of every box drawn for the path; an
// empty one if the path is not in the scene.
QRect GuiDriver::DrawnRect(const std::string& path) {
  QRect around;
  // The three low bits of c choose max or min for x, y and z: c = 5 (binary 101) is the corner
  // with max x, min y and max z.
  for (const SceneBox& box : _window->View()->CurrentScene().boxes)
    if (box.path == path)
      for (int c = 0; c < 8; ++c)
        around |= QRect(_window->View()->ToPixel({c & 1 ? box.max[0] : box.min[0],
                                                  c & 2 ? box.max[1] : box.min[1],
                                                  c & 4 ? box.max[2] : box.min[2]}),
                        QSize(1, 1));
  return around;
}

void GuiDriver::DragBand(const QPoint& from, const QPoint& to) {
  ModelView* view = _window->View();
  QTest::mousePress(view, Qt::LeftButton, Qt::ShiftModifier, from);
  // Built by hand because QTest::mouseMove takes neither buttons nor modifiers, and this move must
  // carry the held left button and Shift.
  QMouseEvent move(QEvent::MouseMove, to, view->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                   Qt::ShiftModifier);
  QApplication::sendEvent(view, &move);
  QTest::mouseRelease(view, Qt::LeftButton, Qt::ShiftModifier, to);
  Settle();
}

// Uses the first box with this path and returns (-1, -1) if there is none.
QPoint GuiDriver::PixelOf(const std::string& path) {
  ModelView* view = _window->View();
  for (const SceneBox& box : view->CurrentScene().boxes)
    if (box.path == path) {
      // The face turned most towards the viewer; its centre is surely drawn on the part, unless
      // a nearer part covers it.
      const Vec3 toward = view->Camera().TowardsViewer();
      Vec3 centre;
      for (int i = 0; i < 3; ++i) centre[i] = (box.min[i] + box.max[i]) / 2;
      // Picks the axis with the largest component towards the viewer, then its near face. With
      // toward (0.2, -0.9, 0.4) and a box from (0, 0, 0) to (10, 4, 2), the axis is y and the
      // centre (5, 2, 1) moves to (5, 0, 1).
      int axis = 0;
      for (int i = 1; i < 3; ++i)
        if (std::abs(toward[i]) > std::abs(toward[axis])) axis = i;
      centre[axis] = toward[axis] > 0 ? box.max[axis] : box.min[axis];
      return view->ToPixel(centre);
    }
  return {-1, -1};
}

// Returns false if no window of that name has such a button. It leaves the loop right after the
// click, which may close the window and change the list being walked.
bool GuiDriver::ClickDialogButton(const QString& dialog, const QString& button) {
  for (DialogWindow* window : _window->Presenter()->Windows())
    if (window->objectName() == dialog)
      if (auto* b = window->findChild<QPushButton*>(button)) {
        QTest::mouseClick(b, Qt::LeftButton);
        Settle();
        return true;
      }
  return false;
}

// Sets the field the way its widget is used by hand; false means the window, the field or the
// wanted choice was not found, or the widget is of another kind.
bool GuiDriver::FillField(const QString& dialog, const std::string& field, const QString& value) {
  for (DialogWindow* window : _window->Presenter()->Windows()) {
    if (window->objectName() != dialog) continue;
    QWidget* widget = window->FieldWidget(field);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
      // Typed, then left with Tab (Enter would also press the dialog's OK).
      window->activateWindow();
      if (!QTest::qWaitForWindowActive(window)) return false;
      edit->setFocus();
      edit->selectAll();
      QTest::keyClicks(edit, value);
      QTest::keyClick(edit, Qt::Key_Tab);
    } else if (auto* box = qobject_cast<QCheckBox*>(widget)) {
      // On its box, where a person clicks.
      QStyleOptionButton option;
      option.initFrom(box);
      const QRect indicator =
          box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
      // "on" means checked and any other value unchecked; a box already in the wanted state is
      // left alone, as a click would flip it.
      if (box->isChecked() != (value == "on"))
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, indicator.center());
    } else if (auto* choice = qobject_cast<QComboBox*>(widget)) {
      const int wanted = choice->findText(value);
      if (wanted < 0) return false;
      // Steps with the arrow keys until the wanted entry is current: from index 1 to 3 takes two
      // Downs.
      while (choice->currentIndex() != wanted)
        QTest::keyClick(choice, choice->currentIndex() < wanted ? Qt::Key_Down : Qt::Key_Up);
    } else {
      return false;
    }
    Settle();
    return true;
  }
  return false;
}

// Selects documents in the first window that has a "Documents" list, without confirming. Names are
// compared with the data stored on the top-level items, not the text shown. An unknown name
// returns false and leaves the earlier ones selected.
bool GuiDriver::ChooseInChooser(const QStringList& documents) {
  for (DialogWindow* window : _window->Presenter()->Windows())
    if (auto* list = window->findChild<QTreeWidget*>("Documents")) {
      // As on any desktop: the first with a plain click, the others added with Ctrl.
      Qt::KeyboardModifiers modifiers = Qt::NoModifier;
      for (const QString& name : documents) {
        bool found = false;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
          QTreeWidgetItem* item = list->topLevelItem(i);
          if (item->data(0, Qt::UserRole).toString() != name) continue;
          list->scrollToItem(item);
          QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                            list->visualItemRect(item).center());
          modifiers = Qt::ControlModifier;
          found = true;
        }
        if (!found) return false;
      }
      return true;
    }
  return false;
}

void GuiDriver::PressKeys(const QKeySequence& keys) {
  _window->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(_window.get()));
  QTest::keySequence(_window.get(), keys);
  Settle();
}

void GuiDriver::StartFromPalette(const QString& header) {
  // Queued before the palette opens, because the keys must be sent from the event loop while the
  // palette is the active modal widget.
  QTimer::singleShot(0, [header] {
    auto* palette = qobject_cast<CommandPalette*>(QApplication::activeModalWidget());
    QVERIFY(palette);
    QTest::keyClicks(palette->Filter(), header);
    QTest::keyClick(palette->Filter(), Qt::Key_Return);
  });
  _window->OpenPalette();
  Settle();
}

void GuiDriver::PressEscape() {
  // The key goes to the window the person works in: a dialog's window just shown (Esc is then its
  // Cancel), or the main window (Esc cancels the command), which is active again once a box has
  // closed.
  QWidget* active = QApplication::activeWindow();
  if (!active) {
    _window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(_window.get()));
    active = _window.get();
  }
  // Sent to the widget with the focus, as a real key press would be, so that widget may handle Esc
  // before its window does.
  QWidget* focus = active->focusWidget();
  QTest::keyClick(focus ? focus : active, Qt::Key_Escape);
  Settle();
}

QStringList GuiDriver::DialogWindows() const {
  QStringList names;
  for (DialogWindow* window : _window->Presenter()->Windows())
    if (window->isVisible()) names << window->objectName();
  return names;
}

// Swapping empties the record, so each call returns only the boxes seen since the last one.
std::vector<SeenBox> GuiDriver::TakeBoxes() {
  std::vector<SeenBox> boxes;
  boxes.swap(_boxes);
  return boxes;
}

// Keeps the transcript lines indented by at least four spaces whose first word is one of the
// kinds, and closes up the padding after that word: "    hook   A::Finalize()" becomes "hook
// A::Finalize()".
QStringList GuiDriver::Happenings(const QString& transcript) {
  static const QStringList kinds = {"started", "hook", "box", "shown", "hidden", "ended"};
  QStringList lines;
  for (const QString& line : transcript.split('\n')) {
    const QString trimmed = line.trimmed();
    const QString first = trimmed.section(' ', 0, 0);
    if (line.startsWith("    ") && kinds.contains(first))
      lines << first + " " + trimmed.section(' ', 1).trimmed();
  }
  return lines;
}

QString ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

int RunTests(QObject& test, int argc, char** argv) {
  const int status = QTest::qExec(&test, argc, argv);
  gui::FinishPoolThreads();
  return status;
}

// Does nothing unless KEPNAV_SCREENSHOTS names a folder; once it does, a picture that cannot be
// written fails the test.
void SaveScreenshot(const QImage& image, const QString& name) {
  const char* folder = std::getenv("KEPNAV_SCREENSHOTS");
  if (!folder || !*folder) return;
  const QString file = QString::fromLocal8Bit(folder) + "/" + name + ".png";
  QVERIFY2(image.save(file), qPrintable("cannot write " + file));
}

// The point is the top left of the window's content; bar and border are drawn outside it, so 23
// pixels are needed above. For a 200 by 80 picture at (100, 130), the frame starts at (99, 107)
// and measures 202 by 104.
void DrawWindow(QPainter& painter, QWidget& window, const QPoint& at) {
  // The offscreen platform draws no title bars: a plain one, with the window's title.
  const QImage picture = window.grab().toImage();
  constexpr int kBar = 22;
  const QRect frame(at - QPoint(1, kBar + 1), picture.size() + QSize(2, kBar + 2));
  painter.fillRect(frame, QColor(80, 80, 80));
  painter.fillRect(QRect(at - QPoint(0, kBar), QSize(picture.width(), kBar)), QColor(60, 70, 90));
  painter.setPen(Qt::white);
  painter.drawText(QRect(at - QPoint(-8, kBar), QSize(picture.width() - 16, kBar)),
                   Qt::AlignVCenter | Qt::AlignLeft, window.windowTitle());
  painter.drawImage(at, picture);
}

// Grabbing the main window does not include separate dialog windows, so the named ones are painted
// on top. In an image 1200 wide, a first dialog 300 wide lands at (840, 130) and a second of that
// width at (810, 160); skipped dialogs take no offset.
QImage Composite(MainWindow& window, const QStringList& dialogs) {
  QImage image = window.grab().toImage();
  QPainter painter(&image);
  int offset = 0;
  for (DialogWindow* dialog : window.Presenter()->Windows()) {
    if (!dialogs.contains(dialog->objectName())) continue;
    // Over the 3D view, a little down and right for each further window.
    DrawWindow(painter, *dialog,
               QPoint(image.width() - dialog->width() - 60 - offset, 130 + offset));
    offset += 30;
  }
  return image;
}

}  // namespace kepnav::gui
