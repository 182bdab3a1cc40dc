// kepnav's window driven as a person would: toolbar buttons, the tree, the 3D view, dialog windows,
// the chooser's list, the palette, Esc, the script player and the recorder, on the offscreen
// platform. Each test ends with the session's platform objects all given back.
#include "CommandPalette.h"
#include "DialogWindows.h"
#include "GuiDriver.h"
#include "KEPHostSession.h"
#include "MenuBuilder.h"
#include "ModelView.h"
#include "PluginLoader.h"
#include "ProductData.h"
#include "ProductTree.h"
#include "TranscriptDock.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include <fstream>
#include <sstream>

using namespace kepnav;
using namespace kepnav::gui;

namespace {

// Takes the text from the window's own transcript dock, so checks built on it see what a person
// could read there.
QString TranscriptOf(GuiDriver& driver) { return driver.Window().Transcript()->Text(); }

/// The happenings since `before` lines of happenings.
QStringList Since(GuiDriver& driver, qsizetype before) {
  // Works by position: with 3 happenings counted earlier and 5 now, mid(3) gives the last two.
  // When nothing new was written the list is empty, so a `contains` on it fails instead of
  // matching an older line.
  return GuiDriver::Happenings(TranscriptOf(driver)).mid(before);
}

/// The pixel is of the colour's hue (faces are shaded lighter or darker, the hue stays).
bool HasHueOf(const QImage& image, const QPoint& pixel, const QColor& colour) {
  // QColor gives hue in degrees and saturation from 0 to 255. Value, the brightness, is left out
  // of the comparison because shading changes it.
  const QColor seen = image.pixelColor(pixel);
  // For an expected hue of 210, a pixel of 206 to 214 passes and 215 does not. A pure grey pixel
  // has hue -1, so it can't pass for a blue or a green.
  const bool near = std::abs(seen.hue() - colour.hue()) <= 4 &&
                    std::abs(seen.saturation() - colour.saturation()) <= 40;
  // QVERIFY in the caller prints just the expression that failed. This warning adds the pixel and
  // both colours, which are needed to tell a misplaced part from a wrongly coloured one.
  if (!near)
    qWarning("at (%d, %d): %s, expected the hue of %s", pixel.x(), pixel.y(),
             qPrintable(seen.name()), qPrintable(colour.name()));
  return near;
}

// Options for the headless runs that are compared with what happened in the window. `data` is a
// pointer and not a copy, so the product data has to outlive the options.
ProgramOptions SampleOptions() {
  ProgramOptions options;
  PluginResult plugin = LoadPlugin(KEPNAV_SAMPLES_PLUGIN);
  // A plugin that fails to load is left out without an error here, so the failure has to show in
  // the script run that uses these options.
  if (plugin.plugin) options.plugins = {*plugin.plugin};
  options.data = &DefaultProductData();
  return options;
}

// Read from the scene the view holds, not from the session, so a comparison with it also proves
// that the view was told of the change. The result is a copy and stays as it is through later
// clicks.
std::vector<std::string> Selection(GuiDriver& driver) {
  return driver.Window().View()->CurrentScene().selected;
}

}  // namespace

// Qt Test runs the private slots in the order declared here. A slot ending in `_data` is not a
// test of its own: it fills the rows for the slot of the same name, which then runs once per row.
// Tests of the whole window make their own GuiDriver, so no selection, rename or undo step passes
// from one to the next; tests of a single piece use a bare ModelView or QMainWindow.
class KepnavGui : public QObject {
  Q_OBJECT

 private slots:
  void everyStarterStartsItsCommandAndEscCancelsIt_data();
  void everyStarterStartsItsCommandAndEscCancelsIt();
  void classicDialogFieldsAndOkShowTheEndMessageInAModalBox();
  void aPickInTheTreeIsAPick();
  void ctrlClickExtendsTheSelectionAndTakesBackOut();
  void frameButtonEndsTheCommand();
  void chooserListsTheAllowedDocuments_data();
  void chooserListsTheAllowedDocuments();
  void paletteNarrowsAsThePersonTypes();
  void anActionWhileABoxIsUpIsRefused();
  void scriptPlaysStepByStep();
  void scriptPlayStopsAtAFailedExpectation();
  void recordedSessionPassesHeadlessAndFailsWhenAMessageChanges();
  void viewDrawsMarksInTheirColoursWhereThePartsAre();
  void aBandReportsThePartsWhollyInIt();
  void aClickInTheViewPicksThePartDrawnThere_data();
  void aClickInTheViewPicksThePartDrawnThere();
  void theSelectionAndTheHighlightAreDrawnInTheirColoursWhereThePartsAre();
  void menusAndToolbarsFollowTheAccessTree();
  void editUndoAndRedoTakeACommandsChangesBackAndAgain();
  void reloadKeepsTheSessionAndMakesTheCommandsMenusAgain();
  void helpAboutTellsTheVersionAndEachPlugin();
};

// Each row pairs the toolbar object to click with the command name expected in the transcript. The
// column names and types must match the QFETCH lines of the test. The row is named after the
// starter, so a failure names the button.
void KepnavGui::everyStarterStartsItsCommandAndEscCancelsIt_data() {
  QTest::addColumn<QString>("starter");
  QTest::addColumn<QString>("command");
  // Every starter of the samples' toolbars.
  for (const auto& [starter, command] :
       std::vector<std::pair<const char*, const char*>>{{"ShowPropertiesStr", "ShowProperties"},
                                                        {"MeasureDistanceStr", "MeasureDistance"},
                                                        {"ReviewPartStr", "ReviewPart"},
                                                        {"CountPartsStr", "CountParts"},
                                                        {"HideSelectionStr", "HideSelection"},
                                                        {"RenamePartsStr", "RenameParts"},
                                                        {"CollectPartsStr", "CollectParts"},
                                                        {"OpenDocumentsStr", "OpenDocuments"},
                                                        {"SettingsStr", "Settings"}})
    QTest::newRow(starter) << starter << command;
}

// Covers two kinds of command with one body: those that wait for input after the click and those
// that are over by the time the click returns. Both must leave the window idle, with no dialog
// open.
void KepnavGui::everyStarterStartsItsCommandAndEscCancelsIt() {
  QFETCH(QString, starter);
  QFETCH(QString, command);
  GuiDriver driver;
  // Counted before the click, so that "started" and "ended" are looked for among the new
  // happenings alone.
  const qsizetype before = GuiDriver::Happenings(TranscriptOf(driver)).size();
  driver.ClickTool(starter);
  QVERIFY2(Since(driver, before).contains("started " + command),
           qPrintable(Since(driver, before).join("; ")));
  // CountParts, for example, shows its message and ends within the click, so there is nothing left
  // for Esc to cancel. A waiting command has to be named in the status bar first and then report
  // its end.
  if (driver.Session().Session().Running()) {
    QVERIFY(driver.Window().StatusTexts()[0].contains(command));
    driver.PressEscape();
    QVERIFY2(Since(driver, before).contains("ended " + command), qPrintable(TranscriptOf(driver)));
  }
  QVERIFY(!driver.Session().Session().Running());
  QCOMPARE(driver.DialogWindows(), QStringList());
  QCOMPARE(driver.Window().StatusTexts()[0], QString("No command running"));
  QVERIFY(driver.Close());
}

// Follows one command from its dialog to its effect: edits go to the transcript as `set` lines, OK
// ends the command with a message box, and the hidden parts then show in both the tree and the
// view.
void KepnavGui::classicDialogFieldsAndOkShowTheEndMessageInAModalBox() {
  GuiDriver driver;
  driver.ClickTool("SettingsStr");
  QCOMPARE(driver.DialogWindows(), QStringList{"SettingsDialog"});
  QVERIFY(driver.Window().StatusTexts()[2].contains("a button of its dialog"));
  QVERIFY(driver.FillField("SettingsDialog", "Units", "cm"));
  QVERIFY(driver.FillField("SettingsDialog", "ShowFasteners", "off"));
  QVERIFY(TranscriptOf(driver).contains("set Units cm"));
  QVERIFY(TranscriptOf(driver).contains("set ShowFasteners off"));
  SaveScreenshot(Composite(driver.Window(), driver.DialogWindows()), "gui-dialog");
  // No box may be up before OK, so the single box taken later is known to come from the button.
  // TakeBoxes also empties the list, which is why a later call counts from zero.
  QVERIFY(driver.TakeBoxes().empty());
  // Has to be asked for before the click: the box is modal and is already closed again when the
  // test goes on after ClickDialogButton.
  driver.SnapNextBox("gui-message");
  QVERIFY(driver.ClickDialogButton("SettingsDialog", "OK"));
  const std::vector<SeenBox> boxes = driver.TakeBoxes();
  QCOMPARE(boxes.size(), std::size_t{1});
  QCOMPARE(boxes[0].title, QString("Information"));
  QCOMPARE(boxes[0].text, QString("Settings saved: units cm, highlight on, fasteners hidden (2 "
                                  "changed), bearings shown"));
  QCOMPARE(driver.DialogWindows(), QStringList());
  QVERIFY(!driver.Session().Session().Running());
  // The fasteners are hidden: the tree says so and the view no longer draws them.
  QCOMPARE(driver.Window().Tree()->IndexOf("Bike/SeatClamp", 2).data(Qt::CheckStateRole),
           QVariant(Qt::Unchecked));
  // These two paths are the "2 changed" of the message. A hidden part must be missing from the
  // scene's boxes altogether, not merely drawn in another way.
  for (const SceneBox& box : driver.Window().View()->CurrentScene().boxes)
    QVERIFY2(box.path != "Bike/SeatClamp" && box.path != "Bike/Cockpit/StemBolt", box.path.c_str());
  QVERIFY(driver.Close());
}

// The status texts are read by position: 0 names the command, 1 its state and 2 what it is waiting
// for.
void KepnavGui::aPickInTheTreeIsAPick() {
  GuiDriver driver;
  driver.ClickTool("ShowPropertiesStr");
  QVERIFY(driver.Window().StatusTexts()[2].contains("a pick of a"));
  QVERIFY(driver.Window().StatusTexts()[1].startsWith("State: "));
  // The path clicked lies below the saddle, yet the message names the part: picking SaddleTop
  // reports "Saddle: Part, in Bike".
  driver.ClickTree("Bike/Saddle/SaddleTop");
  const std::vector<SeenBox> boxes = driver.TakeBoxes();
  QCOMPARE(boxes.size(), std::size_t{1});
  QCOMPARE(boxes[0].text, QString("Saddle: Part, in Bike"));
  QVERIFY(TranscriptOf(driver).contains("<window>:2: pick Bike/Saddle/SaddleTop"));
  QVERIFY(driver.Close());
}

// The `true` passed to ClickTree is the Ctrl key. Ctrl on an unselected item appends it and on a
// selected one removes it, and the others keep their order: TopTube, DownTube, Saddle becomes
// TopTube, Saddle.
void KepnavGui::ctrlClickExtendsTheSelectionAndTakesBackOut() {
  GuiDriver driver;
  driver.ClickTree("Bike/Frame/TopTube");
  driver.ClickTree("Bike/Frame/DownTube", true);
  driver.ClickTree("Bike/Saddle", true);
  QCOMPARE(Selection(driver),
           (std::vector<std::string>{"Bike/Frame/TopTube", "Bike/Frame/DownTube", "Bike/Saddle"}));
  QVERIFY(driver.Window().Tree()->IndexOf("Bike/Saddle").data(Qt::FontRole).value<QFont>().bold());
  driver.ClickTree("Bike/Frame/DownTube", true);
  QCOMPARE(Selection(driver), (std::vector<std::string>{"Bike/Frame/TopTube", "Bike/Saddle"}));
  // A plain click starts the selection again.
  driver.ClickTree("Bike/Fork");
  QCOMPARE(Selection(driver), std::vector<std::string>{"Bike/Fork"});
  // A band in the view around the saddle adds it (its face comes with it, not on its own). Seen
  // from the front, no other part lies wholly in the saddle's rectangle.
  driver.Window().View()->ShowStandardView(StandardView::Front, false);
  // Must be read after the view is turned to the front, because the rectangle depends on the
  // camera.
  const QRect around = driver.DrawnRect("Bike/Saddle");
  // The margin of 4 pixels on each side keeps the saddle wholly inside the band, since a part that
  // is merely touched is not taken. The band extends the selection, so Bike/Fork stays in front of
  // it.
  driver.DragBand(around.topLeft() - QPoint(4, 4), around.bottomRight() + QPoint(4, 4));
  QCOMPARE(Selection(driver), (std::vector<std::string>{"Bike/Fork", "Bike/Saddle"}));
  QVERIFY(driver.Close());
}

// The button's name is matched as the dialog spells it: "Ok" here, but "OK" in SettingsDialog and
// in the chooser. The pairs in the message follow the order in which the parts were selected.
void KepnavGui::frameButtonEndsTheCommand() {
  GuiDriver driver;
  driver.ClickTree("Bike/Frame/TopTube");
  driver.ClickTree("Bike/Frame/DownTube", true);
  driver.ClickTool("RenamePartsStr");
  QCOMPARE(driver.DialogWindows(), QStringList{"RenameDialog"});
  QVERIFY(driver.FillField("RenameDialog", "Suffix", "-V2"));
  QVERIFY(driver.ClickDialogButton("RenameDialog", "Ok"));
  const std::vector<SeenBox> boxes = driver.TakeBoxes();
  QCOMPARE(boxes.size(), std::size_t{1});
  QCOMPARE(boxes[0].text, QString("Renamed 2: TopTube -> TopTube-V2, DownTube -> DownTube-V2"));
  QCOMPARE(driver.DialogWindows(), QStringList());
  // The tree shows the new names.
  QVERIFY(driver.Window().Tree()->IndexOf("Bike/Frame/TopTube-V2").isValid());
  // The old path must be gone as well; finding the new one alone would also be true if the part
  // had been added a second time.
  QVERIFY(!driver.Window().Tree()->IndexOf("Bike/Frame/TopTube").isValid());
  QVERIFY(driver.Close());
}

// An empty `message` means that no box is expected at all, which is the case for the cancelled
// row. The other two rows choose the same documents in opposite order, so they differ just in
// which one is opened.
void KepnavGui::chooserListsTheAllowedDocuments_data() {
  QTest::addColumn<QStringList>("chosen");
  QTest::addColumn<bool>("confirm");
  QTest::addColumn<QString>("message");
  // The command opens the first document chosen: the order of the clicks counts.
  QTest::newRow("ok") << QStringList{"Frame-Drawing", "Wheel-Specification"} << true
                      << "Opened Frame-Drawing (Drawing DOC-1002)";
  QTest::newRow("ok, chosen the other way")
      << QStringList{"Wheel-Specification", "Frame-Drawing"} << true
      << "Opened Wheel-Specification (Specification DOC-2001)";
  QTest::newRow("cancel") << QStringList{"Frame-Drawing"} << false << "";
}

void KepnavGui::chooserListsTheAllowedDocuments() {
  QFETCH(QStringList, chosen);
  QFETCH(bool, confirm);
  QFETCH(QString, message);
  GuiDriver driver;
  driver.ClickTool("OpenDocumentsStr");
  QCOMPARE(driver.DialogWindows(), QStringList{"KEPIPLMChooser"});
  // front() is valid because the line above has proved that exactly one dialog window is open.
  DialogWindow* chooser = driver.Window().Presenter()->Windows().front();
  auto* list = chooser->findChild<QTreeWidget*>("Documents");
  // The rows choose up to two documents, so the list needs more than one entry before the choice
  // can mean anything.
  QVERIFY(list && list->topLevelItemCount() > 1);
  QVERIFY(driver.ChooseInChooser(chosen));
  QCOMPARE(list->selectedItems().size(), chosen.size());
  // Limited to one row, so that the other rows don't write a screenshot of the same name.
  if (QTest::currentDataTag() == QString("ok"))
    SaveScreenshot(Composite(driver.Window(), driver.DialogWindows()), "gui-chooser");
  QVERIFY(driver.ClickDialogButton("KEPIPLMChooser", confirm ? "OK" : "Cancel"));
  const std::vector<SeenBox> boxes = driver.TakeBoxes();
  if (message.isEmpty()) {
    QVERIFY(boxes.empty());
  } else {
    QCOMPARE(boxes.size(), std::size_t{1});
    QCOMPARE(boxes[0].text, message);
  }
  QCOMPARE(driver.DialogWindows(), QStringList());
  QVERIFY(!driver.Session().Session().Running());
  QVERIFY(driver.Close());
}

// The palette is modal, so the test can't drive it from the lines after OpenPalette. The timer is
// queued first and fires inside the palette's own event loop, where the lambda reads the list,
// types and presses Return.
void KepnavGui::paletteNarrowsAsThePersonTypes() {
  GuiDriver driver;
  QStringList listed;
  QTimer::singleShot(0, [&] {
    auto* palette = qobject_cast<CommandPalette*>(QApplication::activeModalWidget());
    QVERIFY(palette);
    QCOMPARE(palette->Listed().size(), std::size_t{10});  // every registered header
    // The odd capitals check that the filter ignores case. Ten headers narrow to one, and Return
    // then starts that one.
    QTest::keyClicks(palette->Filter(), "cOUNT");
    for (const auto& h : palette->Listed()) listed << QString::fromStdString(h);
    QTest::keyClick(palette->Filter(), Qt::Key_Return);
  });
  driver.Window().OpenPalette();
  driver.Settle();
  // Compared out here because a failed QVERIFY inside the lambda leaves the lambda alone, not the
  // test. A lambda that stopped early leaves `listed` empty and is caught by this line.
  QCOMPARE(listed, QStringList{"CountPartsHdr"});
  const std::vector<SeenBox> boxes = driver.TakeBoxes();
  QCOMPARE(boxes.size(), std::size_t{1});
  QCOMPARE(boxes[0].text, QString("39 parts in Bike"));
  QVERIFY(TranscriptOf(driver).contains("start CountPartsHdr"));
  QVERIFY(driver.Close());
}

void KepnavGui::anActionWhileABoxIsUpIsRefused() {
  GuiDriver driver;
  // While the end message of CountParts is up, the person clicks the tree: the session is inside
  // the command's event and must not be entered again.
  driver.WhileNextBoxIsUp([&] {
    driver.ClickTree("Bike/Saddle");
    QVERIFY(driver.Window().statusBar()->currentMessage().contains("Close the message box"));
  });
  driver.ClickTool("CountPartsStr");
  QCOMPARE(driver.TakeBoxes().size(), std::size_t{1});
  // Refused means dropped, not put off until later: after the box has closed there is still no
  // selection and no `select` line in the transcript.
  QVERIFY(Selection(driver).empty());
  QVERIFY(!TranscriptOf(driver).contains("select Bike/Saddle"));
  // Once the box is closed, the same click is carried out.
  driver.ClickTree("Bike/Saddle");
  QCOMPARE(Selection(driver), std::vector<std::string>{"Bike/Saddle"});
  QVERIFY(driver.Close());
}

// Plays one step with Step and the rest with Run, then plays the same file headless and compares
// the happenings. Run has to go on from the current step; starting over would count the parts
// twice and spoil both the number of boxes and the comparison.
void KepnavGui::scriptPlaysStepByStep() {
  GuiDriver driver(KEPNAV_SESSIONS_DIR "/tour.kepsession");
  const std::size_t total = driver.Session().Script()->script.steps.size();
  QCOMPARE(driver.Session().NextStep(), std::size_t{0});
  QTest::mouseClick(driver.Window().Transcript()->StepButton(), Qt::LeftButton);
  // The click goes straight to the button through QTest and not through one of the driver's own
  // clicks, so the test lets the window settle itself before it looks at the step counter.
  driver.Settle();
  QCOMPARE(driver.Session().NextStep(), std::size_t{1});
  QVERIFY(TranscriptOf(driver).contains("tour.kepsession:7: start CountPartsHdr"));
  QTest::mouseClick(driver.Window().Transcript()->RunButton(), Qt::LeftButton);
  driver.Settle();
  QCOMPARE(driver.Session().NextStep(), total);
  QVERIFY(!TranscriptOf(driver).contains("FAILED"));
  QVERIFY(!driver.Window().Transcript()->RunButton()->isEnabled());
  // Every end message of the tour came up as a box: nine commands end with one.
  QCOMPARE(driver.TakeBoxes().size(), std::size_t{9});
  // Taken before the window closes. Only the happenings are compared, because the transcripts
  // label their lines with different sources.
  const QStringList inWindow = GuiDriver::Happenings(TranscriptOf(driver));
  QVERIFY(driver.Close());
  // What happened in the window is what happens headless.
  std::ostringstream out, err;
  // RunScripts returns 0 when the expectations hold; the recording test below shows 1 for a script
  // that fails.
  QCOMPARE(RunScripts({KEPNAV_SESSIONS_DIR "/tour.kepsession"}, SampleOptions(), out, err), 0);
  QCOMPARE(inWindow, GuiDriver::Happenings(QString::fromStdString(out.str())));
}

// A failed expectation finishes the script: it counts as done and Step is disabled, so nothing can
// be played past the failure. The transcript keeps the expected text and the actual one side by
// side.
void KepnavGui::scriptPlayStopsAtAFailedExpectation() {
  GuiDriver driver(KEPNAV_INPUTS_DIR "/fails.kepsession");
  QTest::mouseClick(driver.Window().Transcript()->RunButton(), Qt::LeftButton);
  driver.Settle();
  QVERIFY(driver.Session().ScriptDone());
  const QString text = TranscriptOf(driver);
  QVERIFY(text.contains("fails.kepsession:3: expect message \"nothing\"  FAILED"));
  QVERIFY(text.contains("actual   \"39 parts in Bike\""));
  QVERIFY(driver.Window().Transcript()->findChild<QLabel*>() != nullptr);
  QVERIFY(!driver.Window().Transcript()->StepButton()->isEnabled());
  QVERIFY(driver.Close());
}

// Records a session that touches each kind of input, saves it, and plays the file without a
// window. The happenings must be equal. Then one expected message in the saved file is altered, to
// prove that a recording can also fail.
void KepnavGui::recordedSessionPassesHeadlessAndFailsWhenAMessageChanges() {
  QTemporaryDir folder;
  const QString file = folder.filePath("recorded.kepsession");
  QStringList happened;
  {
    // The driver lives in its own block, so the window and its session are gone before the
    // headless runs start.
    GuiDriver driver;
    driver.ClickTool("Record");
    QVERIFY(driver.Session().Recording());
    driver.ClickTool("SettingsStr");
    QVERIFY(driver.FillField("SettingsDialog", "Units", "in"));
    QVERIFY(driver.ClickDialogButton("SettingsDialog", "OK"));
    // Undo followed by redo leaves the settings as OK made them, while the recording gains both
    // lines to play back.
    driver.PressKeys(QKeySequence::Undo);
    driver.PressKeys(QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
    driver.ClickTool("ShowPropertiesStr");
    driver.ClickView(driver.PixelOf("Bike/Saddle"));  // a pick in the 3D view
    driver.ClickTool("ShowPropertiesStr");
    driver.ClickTree("Bike/Saddle/SaddleTop");
    driver.ClickTree("Bike/Fork/Crown");  // nothing runs: this selects
    driver.ClickTree("Bike/Cockpit/Stem", true);
    driver.ClickTool("HideSelectionStr");
    driver.ClickTool("MeasureDistanceStr");  // takes the selection as its first pick
    // MeasureDistance has one pick from the selection and still waits for the second, so it has to
    // be cancelled before the next command.
    driver.PressEscape();
    QVERIFY(!driver.Session().Session().Running());
    driver.ClickTool("OpenDocumentsStr");
    QVERIFY(driver.ChooseInChooser({"Frame-Drawing"}));
    QVERIFY(driver.ClickDialogButton("KEPIPLMChooser", "OK"));
    driver.ClickTool("Compare");
    QVERIFY(driver.Session().Session().Compare().IsOn());
    QVERIFY(driver.Window().RecordAction()->isChecked());
    // An empty optional means the file was written; otherwise it holds a value, as it must for the
    // folder that doesn't exist. Recording is still on at this point, so saving doesn't need it
    // stopped first.
    QCOMPARE(driver.Window().SaveRecording(file), std::nullopt);
    QCOMPARE(driver.Window().SaveRecording(folder.filePath("no/such/folder/x.kepsession")) ==
                 std::nullopt,
             false);
    // Read after the last action and before Close, so that it covers the same actions as the saved
    // file.
    happened = GuiDriver::Happenings(TranscriptOf(driver));
    QVERIFY(driver.Close());
  }
  const ProgramOptions options = SampleOptions();
  std::ostringstream out, err;
  QCOMPARE(RunScripts({file.toStdString()}, options, out, err), 0);
  QCOMPARE(GuiDriver::Happenings(QString::fromStdString(out.str())), happened);

  // The same script after a change of a sample's message: it fails, and says where and how.
  std::ifstream in(file.toStdString());
  std::stringstream text;
  text << in.rdbuf();
  std::string changed = text.str();
  // The expected end message of Settings, whatever the sample says, becomes another.
  const std::string line = "expect message \"Settings saved";
  const std::size_t at = changed.find(line);
  QVERIFY(at != std::string::npos);
  // The expectation runs to the end of its line, and the arithmetic below relies on the closing
  // quote being the last character before the newline.
  const std::size_t end = changed.find('\n', at);
  // The opening `expect message "` is 16 characters long, and the closing quote makes 17. For the
  // line `expect message "ab"`, 19 characters, this takes 2 characters from offset 16: ab.
  const std::string was = changed.substr(at + 16, end - at - 17);  // the text inside the quotes
  changed.replace(at, end - at, "expect message \"Settings kept\"");
  const QString changedFile = folder.filePath("changed.kepsession");
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // RunScripts opens the file.
  std::ofstream(changedFile.toStdString()) << changed;
  std::ostringstream out2, err2;
  QCOMPARE(RunScripts({changedFile.toStdString()}, options, out2, err2), 1);
  const QString report = QString::fromStdString(out2.str());
  QVERIFY2(report.contains("changed.kepsession:") && report.contains("FAILED"), qPrintable(report));
  QVERIFY(report.contains("expected a message box \"Settings kept\""));
  // The report must also quote what the command really said, which is the text cut out above, so
  // the check doesn't depend on the sample's exact wording.
  QVERIFY2(report.contains(QString::fromStdString("actual   \"" + was + "\"")), qPrintable(report));
}

// Uses a bare ModelView with three unit boxes one unit apart, so each colour can be checked at a
// known point. The sampled points, such as {0.5, 0.5, 1}, are the middles of the faces at z = 1,
// away from edges.
void KepnavGui::viewDrawsMarksInTheirColoursWhereThePartsAre() {
  ModelView view;
  view.resize(400, 300);
  Scene scene;
  scene.boxes = {
      {"P/A", {0, 0, 0}, {1, 1, 1}}, {"P/B", {2, 0, 0}, {3, 1, 1}}, {"P/C", {4, 0, 0}, {5, 1, 1}}};
  scene.selected = {"P/A"};
  scene.highlighted = {"P/B"};
  view.show();
  view.SetScene(scene);
  // The camera has to be fitted before ToPixel is asked, since the pixels depend on it.
  view.FitAll();
  const QImage image = view.grab().toImage();
  QVERIFY(HasHueOf(image, view.ToPixel({0.5, 0.5, 1}), ModelView::SelectionColour()));
  QVERIFY(HasHueOf(image, view.ToPixel({2.5, 0.5, 1}), ModelView::HighlightColour()));
  QVERIFY(HasHueOf(image, view.ToPixel({4.5, 0.5, 1}), ModelView::PlainColour()));
  // A part left out of the scene (hidden) leaves the background.
  scene.boxes.pop_back();
  view.SetScene(scene);
  const QImage without = view.grab().toImage();
  QCOMPARE(without.pixelColor(view.ToPixel({4.5, 0.5, 1})), QColor(238, 241, 245));
}

// Sends the mouse events itself to check the rule of the band: a box half inside it is not
// reported.
void KepnavGui::aBandReportsThePartsWhollyInIt() {
  ModelView view;
  view.resize(400, 300);
  Scene scene;
  scene.boxes = {{"P/A", {0, 0, 0}, {1, 1, 1}}, {"P/B", {2, 0, 0}, {3, 1, 1}}};
  view.show();
  view.SetScene(scene);
  view.FitAll();
  std::vector<std::vector<std::string>> bands;
  connect(&view, &ModelView::Banded,
          [&](const std::vector<std::string>& p) { bands.push_back(p); });
  // A band around the first box, and over half of the second.
  QRect first;
  // The three bits of c choose a corner of the first box: bit 0 for x, bit 1 for y, bit 2 for z.
  // So c = 5 is the corner (1, 0, 1). Uniting the eight one-pixel rectangles gives the box's
  // bounds on screen from any camera angle; the empty start rectangle adds nothing.
  for (int c = 0; c < 8; ++c)
    first |=
        QRect(view.ToPixel({c & 1 ? 1.0 : 0.0, c & 2 ? 1.0 : 0.0, c & 4 ? 1.0 : 0.0}), QSize(1, 1));
  const QPoint from = first.topLeft() - QPoint(6, 6);
  // The right edge is set at the middle of the second box, x = 2.5 between 2 and 3, so the band
  // covers it in part.
  const QPoint to(view.ToPixel({2.5, 0.5, 0.5}).x(), first.bottom() + 6);
  QTest::mousePress(&view, Qt::LeftButton, Qt::ShiftModifier, from);
  // Built by hand because QTest::mouseMove takes neither buttons nor modifiers, and this move has
  // to carry the held left button and Shift.
  QMouseEvent move(QEvent::MouseMove, to, view.mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                   Qt::ShiftModifier);
  QApplication::sendEvent(&view, &move);
  QTest::mouseRelease(&view, Qt::LeftButton, Qt::ShiftModifier, to);
  // One report for the whole drag, holding one path: the move in between must not report a band of
  // its own.
  QCOMPARE(bands, std::vector<std::vector<std::string>>{{"P/A"}});
}

void KepnavGui::aClickInTheViewPicksThePartDrawnThere_data() {
  QTest::addColumn<QString>("part");
  for (const char* part : {"Bike/Saddle", "Bike/Frame/TopTube", "Bike/Drivetrain/PedalLeft",
                           "Bike/FrontWheel/FrontTire", "BikeRevB/Frame/HeadTube"})
    QTest::newRow(part) << part;
}

void KepnavGui::aClickInTheViewPicksThePartDrawnThere() {
  QFETCH(QString, part);
  const std::string path = part.toStdString();
  GuiDriver driver;
  driver.ClickTool("ShowPropertiesStr");
  // The pixel is found once and used for both the ray and the click, so the two answers concern
  // the same point.
  const QPoint pixel = driver.PixelOf(path);
  // The session's own ray through that pixel meets the part (or a face of it).
  QVERIFY2(IsUnder(driver.Window().View()->PathAt(pixel), path),
           driver.Window().View()->PathAt(pixel).c_str());
  driver.ClickView(pixel);
  // Takes the last piece of the path: Bike/Frame/TopTube gives TopTube, and the message must then
  // start with "TopTube: ".
  const QString name = part.section('/', -1);
  const std::vector<SeenBox> boxes = driver.TakeBoxes();
  QCOMPARE(boxes.size(), std::size_t{1});
  QVERIFY2(boxes[0].text.startsWith(name + ": "), qPrintable(boxes[0].text));
  QVERIFY(driver.Close());
}

void KepnavGui::theSelectionAndTheHighlightAreDrawnInTheirColoursWhereThePartsAre() {
  GuiDriver driver;
  // An assembly selected in the tree: every part of it is drawn in the selection's colour.
  driver.ClickTree("Bike/Frame");
  QCOMPARE(Selection(driver), std::vector<std::string>{"Bike/Frame"});
  SaveScreenshot(driver.Window().grab().toImage(), "gui-main");
  ModelView* view = driver.Window().View();
  const QImage selected = view->grab().toImage();
  QVERIFY(HasHueOf(selected, driver.PixelOf("Bike/Frame/TopTube"), ModelView::SelectionColour()));
  // The saddle is outside Bike/Frame and must keep the plain colour, which shows that the marking
  // stops at the selected assembly.
  QVERIFY(HasHueOf(selected, driver.PixelOf("Bike/Saddle"), ModelView::PlainColour()));
  // A pick that an agent holds is highlighted: the first pick of the two-pick command.
  driver.ClickView(QPoint(2, 2));  // the void: nothing selected
  driver.ClickTool("MeasureDistanceStr");
  driver.ClickView(driver.PixelOf("Bike/Saddle"));
  QVERIFY(TranscriptOf(driver).contains("TreatASelection(Saddle)"));
  const Scene& scene = view->CurrentScene();
  QVERIFY2(!scene.highlighted.empty(), "the agent's value is in the highlighted set");
  // Grabbed anew, because the earlier image is a snapshot from before the pick.
  const QImage highlighted = view->grab().toImage();
  QVERIFY(HasHueOf(highlighted, driver.PixelOf("Bike/Saddle"), ModelView::HighlightColour()));
  SaveScreenshot(driver.Window().grab().toImage(), "gui-highlight");
  // The second pick was never made, so the command is still waiting and has to be cancelled before
  // the window closes.
  driver.PressEscape();
  QVERIFY(driver.Close());
}

// The tree comes as a flat list in which the first number is the depth. An entry belongs to the
// nearest container above it that is one level higher: after DeepStr at depth 2, TwoStr at depth 1
// is back in Tools.
void KepnavGui::menusAndToolbarsFollowTheAccessTree() {
  QMainWindow window;
  std::vector<std::string> clicked;
  BuildMenus(window,
             {{0, "container", "Tools", ""},
              {1, "starter", "OneStr", "OneHdr"},
              {1, "separator", "ToolsSep1", ""},
              {1, "container", "More", ""},
              {2, "starter", "DeepStr", "DeepHdr"},
              {1, "starter", "TwoStr", "TwoHdr"},
              {0, "starter", "LooseStr", "LooseHdr"}},
             nullptr, [&](const std::string& s) { clicked.push_back(s); });
  // Separators have no text of their own to compare, so they are written as "----" to keep their
  // place in the list.
  const auto texts = [](const QList<QAction*>& actions) {
    QStringList t;
    for (QAction* a : actions) t << (a->isSeparator() ? "----" : a->text());
    return t;
  };
  // Menus are found by the container's name with "Menu" added, toolbars by the name alone. The
  // shown texts drop the ending: OneStr becomes "One". A starter outside any container goes to
  // CommandsMenu.
  auto* tools = window.findChild<QMenu*>("ToolsMenu");
  QVERIFY(tools);
  QCOMPARE(texts(tools->actions()), (QStringList{"One", "----", "More", "Two"}));
  auto* more = window.findChild<QMenu*>("MoreMenu");
  QVERIFY(more);
  QCOMPARE(texts(more->actions()), QStringList{"Deep"});
  auto* bar = window.findChild<QToolBar*>("Tools");
  QVERIFY(bar);
  QCOMPARE(texts(bar->actions()), (QStringList{"One", "----", "", "Two"}));  // "" : More's button
  auto* loose = window.findChild<QMenu*>("CommandsMenu");
  QVERIFY(loose);
  QCOMPARE(texts(loose->actions()), QStringList{"Loose"});
  // Actions carry the starter's name as object name, and the callback receives that same name, not
  // the header beside it.
  window.findChild<QAction*>("DeepStr")->trigger();
  window.findChild<QAction*>("LooseStr")->trigger();
  QCOMPARE(clicked, (std::vector<std::string>{"DeepStr", "LooseStr"}));
}

// Reloads while a command waits and a part is selected. The command is ended, but the window and
// the selection stay, as the last command shows by hiding TopTube without a new click in the tree.
void KepnavGui::reloadKeepsTheSessionAndMakesTheCommandsMenusAgain() {
  GuiDriver driver;
  driver.ClickTree("Bike/Frame/TopTube");
  driver.ClickTool("SettingsStr");  // a command of the code loaded before waits in its dialog
  QCOMPARE(driver.DialogWindows(), QStringList{"SettingsDialog"});
  driver.ClickTool("ReloadPlugins");
  QCOMPARE(driver.DialogWindows(), QStringList());  // it was ended first
  QVERIFY(TranscriptOf(driver).contains("reloaded 1 plugin (Sample commands)"));
  // The commands' menus and toolbars are made again, once, with Undo at the top of Edit.
  MainWindow& window = driver.Window();
  // Counting, not just finding, catches a toolbar or menu left behind from before the reload
  // beside the new one.
  QCOMPARE(window.findChildren<QToolBar*>("Inspect").size(), 1);
  QCOMPARE(window.findChildren<QMenu*>("EditMenu").size(), 1);
  QCOMPARE(window.findChild<QMenu*>("EditMenu")->actions().front(), window.UndoAction());
  // The new code's command runs on the selection kept.
  driver.ClickTool("HideSelectionStr");
  const std::vector<SeenBox> boxes = driver.TakeBoxes();
  QCOMPARE(boxes.size(), std::size_t{1});
  QCOMPARE(boxes[0].text, QString("Hidden 1: TopTube"));
  QVERIFY(window.UndoAction()->isEnabled());
  QVERIFY(driver.Close());
}

void KepnavGui::editUndoAndRedoTakeACommandsChangesBackAndAgain() {
  GuiDriver driver;
  // Both actions are fetched once and used throughout, so the test also relies on them being
  // updated in place as steps come and go.
  QAction* undo = driver.Window().UndoAction();
  QAction* redo = driver.Window().RedoAction();
  QVERIFY(!undo->isEnabled() && !redo->isEnabled());  // nothing to undo yet
  // In the commands' own Edit menu, first.
  QCOMPARE(driver.Window().findChild<QMenu*>("EditMenu")->actions().front(), undo);
  driver.ClickTree("Bike/Frame/TopTube");
  driver.ClickTool("RenamePartsStr");
  QVERIFY(!undo->isEnabled());  // a command waits: its changes are no step yet
  QVERIFY(driver.FillField("RenameDialog", "Suffix", "-V2"));
  QVERIFY(driver.ClickDialogButton("RenameDialog", "Ok"));
  QVERIFY(driver.Window().Tree()->IndexOf("Bike/Frame/TopTube-V2").isValid());
  QVERIFY(undo->isEnabled());
  // The step is named after the command and the number of changes it made, and one step takes them
  // all back. Redo later shows the same name.
  QCOMPARE(undo->text(), QString("Undo \"RenameParts: 1 change\""));
  driver.PressKeys(QKeySequence::Undo);
  QVERIFY(driver.Window().Tree()->IndexOf("Bike/Frame/TopTube").isValid());
  QVERIFY(!driver.Window().Tree()->IndexOf("Bike/Frame/TopTube-V2").isValid());
  // The rename was the first and only step, so after one undo nothing is left to take back.
  QVERIFY(!undo->isEnabled());
  QCOMPARE(redo->text(), QString("Redo \"RenameParts: 1 change\""));
  driver.PressKeys(QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
  QVERIFY(driver.Window().Tree()->IndexOf("Bike/Frame/TopTube-V2").isValid());
  QVERIFY(undo->isEnabled() && !redo->isEnabled());
  QVERIFY(TranscriptOf(driver).contains(": undo"));
  QVERIFY(TranscriptOf(driver).contains(": redo"));
  QVERIFY(driver.Close());
}

void KepnavGui::helpAboutTellsTheVersionAndEachPlugin() {
  GuiDriver driver;
  QString face;
  QString details;
  // Queued before the About action is triggered, for the box is modal and its event loop runs the
  // lambda. The texts are copied out before accept() closes the box, so the checks can be made
  // afterwards in the test itself.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    QVERIFY(box);
    QCOMPARE(box->objectName(), QString("AboutBox"));
    face = box->text() + "\n" + box->informativeText();
    details = box->detailedText();
    SaveScreenshot(box->grab().toImage(), "gui-about");
    box->accept();
  });
  driver.Window().findChild<QAction*>("About")->trigger();
  // The program's version may be any run of non-blank characters, so a new release doesn't break
  // this. The interface version is fixed at 5 and has to be changed here together with the
  // interface.
  QVERIFY2(face.contains(QRegularExpression("kepnav \\S+, plugin interface version 5")),
           qPrintable(face));
  QVERIFY2(face.contains("Sample commands") && face.contains("by KEPTQVGenericCmd"),
           qPrintable(face));
  // The details are what `kepnav plugins` prints: every field, the headers by name.
  QVERIFY2(details.contains("  vendor       KEPTQVGenericCmd") && details.contains("CountPartsHdr"),
           qPrintable(details));
  QVERIFY(driver.Close());
}

// The .moc include must follow the class, because Q_OBJECT is used in a .cpp file and the
// generated code needs the full definition.
int main(int argc, char** argv) { return RunOffscreen<KepnavGui>(argc, argv); }
#include "KepnavGuiTest.moc"
