// Nothing of a day's work lost: the review saved says where it went and opens again on a fresh
// window; closing with a recording or the review's edits unsaved asks to save, discard or cancel;
// the window's layout and the dialogs' places are kept between runs.
#include "DialogWindows.h"
#include "FileActions.h"
#include "GuiDriver.h"
#include "KEPHostSession.h"
#include "ReviewFile.h"
#include "TranscriptDock.h"

#include <QApplication>
#include <QFileInfo>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

using namespace kepnav;
using namespace kepnav::gui;

namespace {

QString TranscriptOf(GuiDriver& driver) { return driver.Window().Transcript()->Text(); }

bool Has(GuiDriver& driver, const char* path) {
  return driver.Session().Session().Model().FindObject(path) != nullptr;
}

/// Renames the saddle with the sample command, as a person would.
void RenameSaddle(GuiDriver& driver) {
  driver.ClickTree("Bike/Saddle");
  driver.ClickTool("RenamePartsStr");
  QVERIFY(driver.FillField("RenameDialog", "NewName", "Seat"));
  QVERIFY(driver.ClickDialogButton("RenameDialog", "Ok"));
  QCOMPARE(driver.TakeBoxes().size(), std::size_t{1});
}

}  // namespace

class KepnavSavedWork : public QObject {
  Q_OBJECT

 private slots:
  void aSavedReviewSaysWhereAndOpensOnAFreshWindow();
  void closingAsksWhenWorkIsUnsaved_data();
  void closingAsksWhenWorkIsUnsaved();
  void theLayoutAndTheDialogsPlacesAreKeptBetweenRuns();
};

void KepnavSavedWork::aSavedReviewSaysWhereAndOpensOnAFreshWindow() {
  QTemporaryDir folder;
  const QString file = folder.filePath("bike.review.json");
  {
    GuiDriver driver;
    QVERIFY(!driver.Window().Files().ReviewUnsaved());
    RenameSaddle(driver);
    driver.Window().Act({"hide", "Bike/SeatClamp"});
    driver.Settle();
    QVERIFY(driver.Window().Files().ReviewUnsaved());
    QCOMPARE(driver.Window().Files().SaveReview(file), std::nullopt);
    QCOMPARE(driver.Window().statusBar()->currentMessage(),
             "Review saved to " + QFileInfo(file).absoluteFilePath() + " (2 objects changed)");
    QVERIFY(!driver.Window().Files().ReviewUnsaved());
    // A save where nothing can be written says why, and keeps the file saved before.
    const auto refused = driver.Window().Files().SaveReview(folder.filePath("no/such/r.json"));
    QVERIFY(refused && refused->find("cannot write the review there") != std::string::npos);
    QVERIFY(driver.Close());
  }
  GuiDriver fresh;
  fresh.Window().Files().OpenReview(file);
  fresh.Settle();
  QVERIFY(Has(fresh, "Bike/Seat"));
  QVERIFY(!Has(fresh, "Bike/Saddle"));
  QVERIFY(TranscriptOf(fresh).contains("review " + file));
  QVERIFY(!TranscriptOf(fresh).contains("FAILED"));
  QVERIFY(fresh.Window().statusBar()->currentMessage().startsWith("Review opened from"));
  // What was opened is what is saved: nothing to ask on closing.
  QVERIFY(!fresh.Window().Files().ReviewUnsaved());
  // Undo takes the whole review back, as one step.
  fresh.PressKeys(QKeySequence::Undo);
  QVERIFY(Has(fresh, "Bike/Saddle"));
  QVERIFY(fresh.Close());
}

void KepnavSavedWork::closingAsksWhenWorkIsUnsaved_data() {
  QTest::addColumn<bool>("edit");
  QTest::addColumn<bool>("record");
  QTest::addColumn<int>("answer");
  QTest::addColumn<QString>("asked");  // empty: nothing is asked
  QTest::addColumn<bool>("closed");
  QTest::newRow("nothing unsaved") << false << false << 0 << "" << true;
  QTest::newRow("review, cancel") << true << false << int(QMessageBox::Cancel)
                                  << "The review's edits are not saved." << false;
  QTest::newRow("review, discard")
      << true << false << int(QMessageBox::Discard) << "The review's edits are not saved." << true;
  QTest::newRow("review, save") << true << false << int(QMessageBox::Save)
                                << "The review's edits are not saved." << true;
  QTest::newRow("recording, cancel")
      << false << true << int(QMessageBox::Cancel) << "The recording is not saved." << false;
  QTest::newRow("both, discard") << true << true << int(QMessageBox::Discard)
                                 << "The review's edits and the recording are not saved." << true;
}

void KepnavSavedWork::closingAsksWhenWorkIsUnsaved() {
  QFETCH(bool, edit);
  QFETCH(bool, record);
  QFETCH(int, answer);
  QFETCH(QString, asked);
  QFETCH(bool, closed);
  QTemporaryDir folder;
  const QString file = folder.filePath("r.json");
  GuiDriver driver;
  // Saved once: Save then writes there without asking where.
  QCOMPARE(driver.Window().Files().SaveReview(file), std::nullopt);
  if (record) driver.Window().RecordAction()->trigger();
  if (edit) RenameSaddle(driver);
  driver.TakeBoxes();
  if (answer) driver.AnswerNextBox(static_cast<QMessageBox::StandardButton>(answer));
  driver.Window().close();
  driver.Settle();
  const std::vector<SeenBox> boxes = driver.TakeBoxes();
  if (asked.isEmpty()) {
    QVERIFY(boxes.empty());
  } else {
    QCOMPARE(boxes.size(), std::size_t{1});
    QCOMPARE(boxes[0].title, QString("Save your work?"));
    QCOMPARE(boxes[0].text, asked);
  }
  QCOMPARE(!driver.Window().isVisible(), closed);
  const auto saved = ReadReview(file.toStdString());
  QVERIFY(!saved.error);
  // Saved means the rename is in the file; anything else leaves it as it was.
  QCOMPARE(saved.value->edits.size(), std::size_t(answer == QMessageBox::Save ? 1 : 0));
  QVERIFY(driver.Close());
}

void KepnavSavedWork::theLayoutAndTheDialogsPlacesAreKeptBetweenRuns() {
  GuiDriver::keepSettings = true;
  QPoint place;
  {
    GuiDriver driver;
    driver.Window().resize(1000, 660);
    driver.ClickTool("SettingsStr");
    DialogWindow* dialog = driver.Window().Presenter()->Windows().front();
    dialog->move(dialog->pos() + QPoint(50, 40));
    driver.Settle();
    QVERIFY(driver.ClickDialogButton("SettingsDialog", "Cancel"));
    place = *driver.Window().Presenter()->PlaceOf("SettingsDialog");
    driver.Window().close();
    QVERIFY(driver.Close());
  }
  {
    GuiDriver driver;
    QCOMPARE(driver.Window().size(), QSize(1000, 660));
    driver.ClickTool("SettingsStr");
    DialogWindow* dialog = driver.Window().Presenter()->Windows().front();
    QCOMPARE(dialog->geometry().topLeft(), place);
    QVERIFY(driver.ClickDialogButton("SettingsDialog", "Cancel"));
    QVERIFY(driver.Close());
  }
  GuiDriver::keepSettings = false;
}

int main(int argc, char** argv) { return RunOffscreen<KepnavSavedWork>(argc, argv); }
#include "KepnavSavedWorkTest.moc"
