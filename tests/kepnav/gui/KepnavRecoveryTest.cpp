// The window's recovery file: every action and what it changed kept on disk as it goes, so that a
// window that ends without being closed (a crash: here, the window destroyed while the session
// runs) leaves it, and the next window offers to play it back and restore the product as it was.
// Closing the window ends the session normally and removes the file. Each test ends with the
// sessions' platform objects all given back.
#include "GuiDriver.h"
#include "KEPHostSession.h"
#include "PluginLoader.h"
#include "ProductData.h"
#include "ProductTree.h"
#include "RecoveryFile.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <string>

using namespace kepnav;
using namespace kepnav::gui;

namespace {

/// What a person does before the crash: two commands that change the product, one of them while
/// recording.
void Work(GuiDriver& driver) {
  driver.ClickTree("Bike/Frame/TopTube");
  driver.ClickTool("RenamePartsStr");
  QVERIFY(driver.FillField("RenameDialog", "Suffix", "-V2"));
  QVERIFY(driver.ClickDialogButton("RenameDialog", "Ok"));
  driver.ClickTool("Record");
  driver.ClickTree("Bike/Saddle");
  driver.ClickTool("HideSelectionStr");
}

/// The file is a script that plays headless, its expectations holding, as `kepnav run` plays it.
void PlaysHeadless(const QString& path) {
  ProgramOptions options;
  PluginResult plugin = LoadPlugin(KEPNAV_SAMPLES_PLUGIN);
  QVERIFY(plugin.plugin);
  options.plugins = {*plugin.plugin};
  options.data = &DefaultProductData();
  const long live = KEPHostSession::LiveObjects();
  {
    InteractiveSession headless(options, path.toStdString());
    const std::optional<std::string> problem = headless.Open();
    QVERIFY2(!problem, problem ? problem->c_str() : "");
    const InteractiveSession::Result played = headless.RunToEnd();
    QVERIFY(played.outcome == Outcome::Passed);
    QVERIFY(headless.ScriptDone());
  }
  QCOMPARE(KEPHostSession::LiveObjects(), live);
}

}  // namespace

class KepnavRecovery : public QObject {
  Q_OBJECT

 private slots:
  void eachActionIsKeptWithWhatItChangedBeforeTheNextRuns();
  void aPropertyTakenAwayIsExpectedAbsent();
  void afterACrashTheNextWindowRestoresTheProduct();
  void discardKeepsTheFileAsideAndStartsAfresh();
  void closingTheWindowRemovesTheFile();
};

void KepnavRecovery::eachActionIsKeptWithWhatItChangedBeforeTheNextRuns() {
  QTemporaryDir dir;
  const QString path = dir.filePath("recovery.kepsession");
  GuiDriver driver({}, path);
  QVERIFY(ReadAll(path).startsWith("# kepnav recovery file"));
  Work(driver);
  // Read while the window still runs: what is on disk is what a crash now would leave.
  const QString kept = ReadAll(path);
  QVERIFY2(
      kept.contains("start RenamePartsHdr\n") || kept.contains("click-starter RenamePartsStr\n"),
      qPrintable(kept));
  QVERIFY2(kept.contains("expect object Bike/Frame/TopTube-V2\n"), qPrintable(kept));
  QVERIFY2(kept.contains(QString(RecoveryFile::kRecordOn) + "\n"), qPrintable(kept));
  QVERIFY2(kept.contains("expect hidden Bike/Saddle\n"), qPrintable(kept));
  QVERIFY(driver.Close());
  QVERIFY2(QFile::exists(path), "no close: the file stays");

  PlaysHeadless(path);
}

void KepnavRecovery::aPropertyTakenAwayIsExpectedAbsent() {
  QTemporaryDir dir;
  const QString path = dir.filePath("recovery.kepsession");
  GuiDriver driver({}, path);
  driver.ClickTool("SettingsStr");
  QVERIFY(driver.FillField("SettingsDialog", "Units", "cm"));
  QVERIFY(driver.ClickDialogButton("SettingsDialog", "OK"));
  driver.PressKeys(QKeySequence::Undo);
  const QString kept = ReadAll(path);
  QVERIFY2(kept.contains("expect property Bike Units cm\n"), qPrintable(kept));
  QVERIFY2(kept.contains("\nundo\n"), qPrintable(kept));
  QVERIFY2(kept.contains("\nexpect no-property Bike Units\n"), qPrintable(kept));
  QVERIFY(driver.Close());
  PlaysHeadless(path);
}

void KepnavRecovery::afterACrashTheNextWindowRestoresTheProduct() {
  QTemporaryDir dir;
  const QString path = dir.filePath("recovery.kepsession");
  QString recordedBefore;
  {
    GuiDriver crashed({}, path);
    Work(crashed);
    recordedBefore = QString::fromStdString(crashed.Session().Recorded().Text());
    QVERIFY(crashed.Close());  // destroyed, never closed: as a crash leaves it
  }
  // The offer is up as soon as the window is; Restore plays the file back.
  GuiDriver next({}, path, [](GuiDriver& d) {
    d.SnapNextBox("gui-recovery");
    d.AnswerNextBox(QMessageBox::Yes);
  });
  const std::vector<SeenBox> boxes = next.TakeBoxes();
  QCOMPARE(boxes.size(), std::size_t{1});
  QCOMPARE(boxes[0].title, QString("Recover the last session?"));
  QVERIFY2(boxes[0].text.contains(
               "holds 6 actions, the last one:\n\n    click-starter HideSelectionStr"),
           qPrintable(boxes[0].text));
  KEPHostSession& session = next.Session().Session();
  QVERIFY(session.Model().FindObject("Bike/Frame/TopTube-V2") != nullptr);
  QVERIFY(session.Model().FindObject("Bike/Frame/TopTube") == nullptr);
  QVERIFY(!session.Model().FindObject("Bike/Saddle")->IsVisible());
  QVERIFY(next.Window().Tree()->IndexOf("Bike/Frame/TopTube-V2").isValid());
  QVERIFY2(next.Window().RecordAction()->isChecked(), "the recorder is on again, as it was");
  QCOMPARE(QString::fromStdString(next.Session().Recorded().Text()), recordedBefore);
  QVERIFY2(session.History().Steps().CanUndo(), "the restored steps can be undone");
  // The play back is kept anew: a second crash loses nothing either.
  QVERIFY(ReadAll(path).contains("expect object Bike/Frame/TopTube-V2\n"));
  QVERIFY(next.Close());
}

void KepnavRecovery::discardKeepsTheFileAsideAndStartsAfresh() {
  QTemporaryDir dir;
  const QString path = dir.filePath("recovery.kepsession");
  {
    GuiDriver crashed({}, path);
    Work(crashed);
    QVERIFY(crashed.Close());
  }
  const QString left = ReadAll(path);
  GuiDriver next({}, path, [](GuiDriver& d) { d.AnswerNextBox(QMessageBox::Discard); });
  QCOMPARE(next.TakeBoxes().size(), std::size_t{1});
  QVERIFY(next.Session().Session().Model().FindObject("Bike/Frame/TopTube") != nullptr);
  QCOMPARE(ReadAll(QString::fromStdString(RecoveryFile::DiscardedName(path.toStdString()))), left);
  QVERIFY2(!ReadAll(path).contains("TopTube-V2"), "this session's file starts afresh");
  QVERIFY(next.Close());
}

void KepnavRecovery::closingTheWindowRemovesTheFile() {
  QTemporaryDir dir;
  const QString path = dir.filePath("recovery.kepsession");
  {
    GuiDriver driver({}, path);
    Work(driver);
    driver.Window().close();
    QVERIFY(!QFile::exists(path));
    QVERIFY(driver.Close());
  }
  GuiDriver next({}, path);
  next.Settle();
  QVERIFY2(next.TakeBoxes().empty(), "nothing to offer after a normal end");
  QVERIFY(next.Close());
}

int main(int argc, char** argv) { return RunOffscreen<KepnavRecovery>(argc, argv); }
#include "KepnavRecoveryTest.moc"
