// The windows of the toolkit's dialogs, the chooser and the status bar as a person meets them: each
// dialog belongs to the main window and is placed over it, keeps its place, follows the desktop's
// conventions (button order, Enter, Esc); the chooser's table takes clicks as any desktop list
// does; a click on nothing is no pick; a message box up is told in the status bar. Offscreen, and
// under a window manager (the stacking test needs one: it skips without).
#include "DialogWindows.h"
#include "GuiDriver.h"
#include "KEPHostSession.h"
#include "TranscriptDock.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTest>
#include <QTreeWidget>
#include <QWindow>

using namespace kepnav;
using namespace kepnav::gui;

namespace {

QString TranscriptOf(GuiDriver& driver) { return driver.Window().Transcript()->Text(); }

DialogWindow* WindowNamed(GuiDriver& driver, const QString& name) {
  for (DialogWindow* window : driver.Window().Presenter()->Windows())
    if (window->objectName() == name) return window;
  return nullptr;
}

/// The documents chosen in the chooser's table, in the table's order.
QStringList Chosen(QTreeWidget* table) {
  QStringList names;
  for (int i = 0; i < table->topLevelItemCount(); ++i)
    if (table->topLevelItem(i)->isSelected())
      names << table->topLevelItem(i)->data(0, Qt::UserRole).toString();
  return names;
}

void ClickRow(QTreeWidget* table, const QString& name, Qt::KeyboardModifiers modifiers) {
  for (int i = 0; i < table->topLevelItemCount(); ++i)
    if (table->topLevelItem(i)->data(0, Qt::UserRole).toString() == name)
      QTest::mouseClick(table->viewport(), Qt::LeftButton, modifiers,
                        table->visualItemRect(table->topLevelItem(i)).center());
}

/// The X windows in the window manager's stacking order, bottom first (empty without one).
QStringList Stacking() {
  QProcess xprop;
  xprop.start("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"});
  if (!xprop.waitForFinished(5000)) return {};
  const QString out = QString::fromUtf8(xprop.readAllStandardOutput());
  const qsizetype hash = out.indexOf('#');
  if (hash < 0) return {};
  QStringList ids;
  for (const QString& id : out.mid(hash + 1).split(',', Qt::SkipEmptyParts))
    ids << QString::number(id.trimmed().toULongLong(nullptr, 16));
  return ids;
}

/// The X window that the window manager stacks for a widget's window (its frame holds it).
QString XWindowOf(QWidget* widget) { return QString::number(widget->windowHandle()->winId()); }

}  // namespace

class KepnavDialogWindows : public QObject {
  Q_OBJECT

 private slots:
  void aDialogBelongsToTheMainWindowAndKeepsItsPlace();
  void aDialogStaysOverTheMainWindowAfterAPick();
  void buttonsFollowTheDesktopEnterIsOkEscIsCancel_data();
  void buttonsFollowTheDesktopEnterIsOkEscIsCancel();
  void theChooserShowsWholeColumnsAndTakesClicksAsADesktopList();
  void aClickOnNothingIsNoPickTheCommandWaitsOn();
  void theStatusBarSaysAMessageBoxIsWaitedFor();
};

void KepnavDialogWindows::aDialogBelongsToTheMainWindowAndKeepsItsPlace() {
  GuiDriver driver;
  driver.ClickTool("SettingsStr");
  DialogWindow* dialog = WindowNamed(driver, "SettingsDialog");
  QVERIFY(dialog && dialog->isVisible());
  // Transient for the main window: the window manager keeps it over it and moves it with it.
  QCOMPARE(dialog->windowHandle()->transientParent(), driver.Window().windowHandle());
  // Placed over the main window, not wherever the window manager likes.
  QVERIFY2(driver.Window().frameGeometry().contains(dialog->frameGeometry().center()),
           qPrintable(QString("dialog at %1,%2")
                          .arg(dialog->frameGeometry().x())
                          .arg(dialog->frameGeometry().y())));
  // The person moves it, the command ends; shown again, it is where the person left it.
  const QPoint moved = dialog->geometry().topLeft() + QPoint(40, 30);
  dialog->move(dialog->pos() + QPoint(40, 30));
  QTRY_COMPARE(dialog->geometry().topLeft(), moved);
  QVERIFY(driver.ClickDialogButton("SettingsDialog", "Cancel"));
  QCOMPARE(driver.DialogWindows(), QStringList());
  driver.ClickTool("SettingsStr");
  dialog = WindowNamed(driver, "SettingsDialog");
  QVERIFY(dialog);
  QVERIFY(QTest::qWaitForWindowExposed(dialog));
  QTRY_COMPARE(dialog->geometry().topLeft(), moved);
  QVERIFY(driver.Close());
}

void KepnavDialogWindows::aDialogStaysOverTheMainWindowAfterAPick() {
  if (QGuiApplication::platformName() != "xcb" || Stacking().isEmpty())
    QSKIP("needs an X display with a window manager (tests/kepnav/gui/with-window-manager)");
  GuiDriver driver;
  driver.ClickTool("ReviewPartStr");
  DialogWindow* dialog = WindowNamed(driver, "ReviewDialog");
  QVERIFY(dialog);
  QVERIFY(QTest::qWaitForWindowExposed(dialog));
  // The person clicks in the main window (a pick): the main window is activated and raised.
  driver.Window().activateWindow();
  driver.Window().raise();
  driver.ClickTree("Bike/Saddle");
  QTest::qWait(200);  // the window manager restacks
  const QStringList stack = Stacking();
  const qsizetype main = stack.indexOf(XWindowOf(&driver.Window()));
  const qsizetype over = stack.indexOf(XWindowOf(dialog));
  QVERIFY2(main >= 0 && over >= 0, qPrintable(stack.join(' ')));
  QVERIFY2(over > main, "the dialog went under the main window");
  QVERIFY(driver.Close());
}

void KepnavDialogWindows::buttonsFollowTheDesktopEnterIsOkEscIsCancel_data() {
  QTest::addColumn<QString>("starter");
  QTest::addColumn<QString>("dialog");
  QTest::addColumn<int>("key");
  QTest::addColumn<QString>("line");   // the action the key was
  QTest::addColumn<QString>("after");  // what the command did then
  QTest::newRow("classic, Enter") << "SettingsStr"
                                  << "SettingsDialog" << int(Qt::Key_Return) << "ok"
                                  << "hook     Settings::Finalize()";
  QTest::newRow("classic, Esc") << "SettingsStr"
                                << "SettingsDialog" << int(Qt::Key_Escape) << "cancel"
                                << "ended    Settings";
  QTest::newRow("frame, Enter") << "RenamePartsStr"
                                << "RenameDialog" << int(Qt::Key_Return) << "click Ok"
                                << "ended    RenameParts";
  QTest::newRow("chooser, Esc") << "OpenDocumentsStr"
                                << "KEPIPLMChooser" << int(Qt::Key_Escape) << "chooser cancel"
                                << "ended    OpenDocuments";
}

void KepnavDialogWindows::buttonsFollowTheDesktopEnterIsOkEscIsCancel() {
  QFETCH(QString, starter);
  QFETCH(QString, dialog);
  QFETCH(int, key);
  QFETCH(QString, line);
  QFETCH(QString, after);
  GuiDriver driver;
  if (starter == "RenamePartsStr") driver.ClickTree("Bike/Saddle");
  driver.ClickTool(starter);
  DialogWindow* window = WindowNamed(driver, dialog);
  QVERIFY(window);
  // OK and Cancel where this desktop puts them.
  auto* ok = window->findChild<QPushButton*>(starter == "RenamePartsStr" ? "Ok" : "OK");
  auto* cancel = window->findChild<QPushButton*>("Cancel");
  QVERIFY(ok);
  if (cancel) {
    const int layout = window->style()->styleHint(QStyle::SH_DialogButtonLayout);
    const bool okFirst =
        layout == QDialogButtonBox::WinLayout || layout == QDialogButtonBox::KdeLayout;
    QCOMPARE(ok->mapTo(window, QPoint()).x() < cancel->mapTo(window, QPoint()).x(), okFirst);
  }
  window->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window));
  QWidget* focus = window->focusWidget();
  QTest::keyClick(focus ? focus : window, static_cast<Qt::Key>(key));
  driver.Settle();
  const QString transcript = TranscriptOf(driver);
  QVERIFY2(transcript.contains(": " + line + "\n"), qPrintable(transcript));
  QVERIFY2(transcript.contains(after), qPrintable(transcript));
  QVERIFY(!transcript.contains("FAILED"));
  QVERIFY(driver.Close());
}

void KepnavDialogWindows::theChooserShowsWholeColumnsAndTakesClicksAsADesktopList() {
  GuiDriver driver;
  driver.ClickTool("OpenDocumentsStr");
  DialogWindow* chooser = WindowNamed(driver, "KEPIPLMChooser");
  QVERIFY(chooser);
  auto* table = chooser->findChild<QTreeWidget*>("Documents");
  QVERIFY(table);
  QCOMPARE(table->headerItem()->text(0), QString("Name"));
  QCOMPARE(table->headerItem()->text(1), QString("Type"));
  QCOMPARE(table->headerItem()->text(2), QString("Revision"));
  QCOMPARE(table->headerItem()->text(3), QString("State"));
  QCOMPARE(table->headerItem()->text(4), QString("Date"));
  // Each document's details, as the data file gives them.
  QCOMPARE(table->topLevelItem(2)->text(0), QString("Fork-Drawing"));
  QCOMPARE(table->topLevelItem(2)->text(3), QString("In work"));
  // Sized to its content: no column cut, every row in sight, the title whole.
  for (int i = 0; i < table->topLevelItemCount(); ++i)
    for (int c = 0; c < table->columnCount(); ++c) {
      const QString text = table->topLevelItem(i)->text(c);
      QVERIFY2(table->fontMetrics().horizontalAdvance(text) < table->columnWidth(c),
               qPrintable(text));
    }
  QVERIFY(table->viewport()->width() >= table->header()->sectionPosition(table->columnCount() - 1) +
                                            table->columnWidth(table->columnCount() - 1));
  QVERIFY(table->visualItemRect(table->topLevelItem(table->topLevelItemCount() - 1)).bottom() <=
          table->viewport()->height());
  QVERIFY(chooser->width() >= chooser->fontMetrics().horizontalAdvance(chooser->windowTitle()));
  // A click chooses one, the next click another instead; Ctrl adds; Shift takes a range.
  ClickRow(table, "Frame-Drawing", Qt::NoModifier);
  ClickRow(table, "Fork-Drawing", Qt::NoModifier);
  QCOMPARE(Chosen(table), QStringList{"Fork-Drawing"});
  ClickRow(table, "Bike-Assembly-Drawing", Qt::ControlModifier);
  QCOMPARE(Chosen(table), (QStringList{"Bike-Assembly-Drawing", "Fork-Drawing"}));
  ClickRow(table, "Bike-Assembly-Drawing", Qt::ControlModifier);
  QCOMPARE(Chosen(table), QStringList{"Fork-Drawing"});
  ClickRow(table, "Fork-Drawing", Qt::NoModifier);  // the anchor of the range
  ClickRow(table, "Wheel-Specification", Qt::ShiftModifier);
  QCOMPARE(Chosen(table), (QStringList{"Fork-Drawing", "Wheel-Specification"}));
  // The filter narrows the rows by any column; what is chosen stays chosen.
  QTest::keyClicks(chooser->Filter(), "spec");
  QStringList shown;
  for (int i = 0; i < table->topLevelItemCount(); ++i)
    if (!table->topLevelItem(i)->isHidden()) shown << table->topLevelItem(i)->text(0);
  QCOMPARE(shown, (QStringList{"Wheel-Specification", "Tire-Datasheet"}));
  QVERIFY(driver.ClickDialogButton("KEPIPLMChooser", "OK"));
  QVERIFY(TranscriptOf(driver).contains("choose Fork-Drawing Wheel-Specification"));
  QVERIFY(driver.Close());
}

void KepnavDialogWindows::aClickOnNothingIsNoPickTheCommandWaitsOn() {
  GuiDriver driver;
  driver.ClickTool("ShowPropertiesStr");
  const QString waits = driver.Window().StatusTexts()[2];
  QVERIFY(waits.contains("a pick of a"));
  driver.ClickView(QPoint(3, 3));  // a corner of the view, where no part is drawn
  QVERIFY(driver.Session().Session().Running());
  QVERIFY(!TranscriptOf(driver).contains("pick-nothing"));
  QVERIFY(driver.TakeBoxes().empty());
  const QString told = driver.Window().statusBar()->currentMessage();
  QVERIFY2(told.contains("Nothing there") && told.contains(waits), qPrintable(told));
  // The next click on the part is its pick.
  driver.ClickTree("Bike/Saddle");
  QCOMPARE(driver.TakeBoxes().size(), std::size_t{1});
  QVERIFY(!driver.Session().Session().Running());
  QVERIFY(driver.Close());
}

void KepnavDialogWindows::theStatusBarSaysAMessageBoxIsWaitedFor() {
  GuiDriver driver;
  QString whileUp;
  driver.WhileNextBoxIsUp([&] { whileUp = driver.Window().StatusTexts()[2]; });
  driver.ClickTool("CountPartsStr");
  QCOMPARE(driver.TakeBoxes().size(), std::size_t{1});
  QVERIFY2(whileUp.contains("the message box \"Information\""), qPrintable(whileUp));
  QVERIFY(!driver.Window().StatusTexts()[2].contains("message box"));
  QVERIFY(driver.Close());
}

int main(int argc, char** argv) { return RunOffscreen<KepnavDialogWindows>(argc, argv); }
#include "KepnavDialogWindowsTest.moc"
