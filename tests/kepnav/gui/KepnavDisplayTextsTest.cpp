// What a person reads in the window: the samples' message catalogues in English and in German in
// the palette, the toolbars, the menus and the dialogs, while transcripts and recordings keep the
// identifiers; a catalogue that cannot be read is told with its file and line, and identifiers
// are shown in its place.
#include "CommandPalette.h"
#include "DialogWindows.h"
#include "DisplayTexts.h"
#include "GuiDriver.h"
#include "KEPDlgNotify.h"
#include "KEPHostSession.h"
#include "PluginRegistrar.h"
#include "TranscriptDock.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <functional>

using namespace kepnav;
using namespace kepnav::gui;

namespace {

QString TranscriptOf(GuiDriver& driver) { return driver.Window().Transcript()->Text(); }

/// Sets the language for the windows made while it lives.
class Language {
 public:
  explicit Language(const char* language) { qputenv("KEPNAV_LANGUAGE", language); }
  ~Language() { qputenv("KEPNAV_LANGUAGE", "en"); }
};

/// Opens the palette, runs `inside` while it is up, then chooses with Return.
void WithPalette(GuiDriver& driver, const std::function<void(CommandPalette&)>& inside) {
  QTimer::singleShot(0, [&] {
    auto* palette = qobject_cast<CommandPalette*>(QApplication::activeModalWidget());
    QVERIFY(palette);
    inside(*palette);
    QTest::keyClick(palette->Filter(), Qt::Key_Return);
  });
  driver.Window().OpenPalette();
  driver.Settle();
}

/// The label a form shows beside a field's widget.
QString LabelOf(QWidget* field) {
  for (QLabel* label : field->parentWidget()->findChildren<QLabel*>())
    if (label->buddy() == field) return label->text();
  return {};
}

DialogWindow* WindowNamed(GuiDriver& driver, const QString& name) {
  for (DialogWindow* window : driver.Window().Presenter()->Windows())
    if (window->objectName() == name) return window;
  return nullptr;
}

}  // namespace

class KepnavDisplayTexts : public QObject {
  Q_OBJECT

 private slots:
  void thePaletteListsNamesSortedWithDescriptionsAndShortcuts();
  void toolbarsShowIconsWithTheHeadersNames();
  void inGermanTheDialogsAndMenusReadGermanAndScriptsKeepIdentifiers();
  void aMessageBoxShowsItsWholeTitle();
  void aCatalogueThatCannotBeReadIsToldAndIdentifiersShown();
};

void KepnavDisplayTexts::thePaletteListsNamesSortedWithDescriptionsAndShortcuts() {
  GuiDriver driver;
  QStringList names;
  QStringList narrowed;
  WithPalette(driver, [&](CommandPalette& palette) {
    names = palette.ListedNames();
    QListWidgetItem* first = palette.List()->item(0);
    QCOMPARE(first->text(), QString("Collect Parts"));
    QCOMPARE(first->data(Qt::UserRole + 1).toString(),
             QString("Gather picked parts into a list, then confirm it"));
    QCOMPARE(first->data(Qt::UserRole + 2).toString(),
             QKeySequence("Ctrl+Shift+L").toString(QKeySequence::NativeText));
    SaveScreenshot(palette.grab().toImage(), "gui-palette");
    // A word of a description finds its command too.
    QTest::keyClicks(palette.Filter(), "SHORTEST");
    narrowed = palette.ListedNames();
  });
  QCOMPARE(names, (QStringList{"Collect Parts", "Count Parts", "Hide Selection", "Mass Properties",
                               "Measure Distance", "Open Documents", "Rename Parts", "Review Part",
                               "Settings", "Show Properties"}));
  QCOMPARE(narrowed, QStringList{"Measure Distance"});
  // What was started, and recorded, is the header's identifier.
  QVERIFY(TranscriptOf(driver).contains("start MeasureDistanceHdr"));
  QVERIFY(driver.Close());
}

void KepnavDisplayTexts::toolbarsShowIconsWithTheHeadersNames() {
  GuiDriver driver;
  auto* bar = driver.Window().findChild<QToolBar*>("Inspect");
  QVERIFY(bar);
  QCOMPARE(bar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
  auto* count = driver.Window().findChild<QAction*>("CountPartsStr");
  QVERIFY(count);
  QCOMPARE(count->text(), QString("Count Parts"));
  QVERIFY(!count->icon().isNull());
  QCOMPARE(count->shortcut(), QKeySequence("Ctrl+Shift+C"));
  QVERIFY(count->toolTip().startsWith("How many parts the product has"));
  // The icon is drawn over the name on the button.
  auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(count));
  QVERIFY(button);
  QVERIFY(button->height() > button->fontMetrics().height() + button->iconSize().height());
  // Every command's button is in sight, none in the toolbars' overflow menu.
  for (QToolBar* toolbar : driver.Window().findChildren<QToolBar*>())
    for (QAction* action : toolbar->actions())
      if (QWidget* shown = toolbar->widgetForAction(action))
        QVERIFY2(shown->isVisible(), qPrintable(action->text()));
  // The shortcut starts the command, as its button would.
  driver.PressKeys(QKeySequence("Ctrl+Shift+C"));
  QVERIFY(TranscriptOf(driver).contains("click-starter CountPartsStr"));
  QVERIFY(driver.Close());
}

void KepnavDisplayTexts::inGermanTheDialogsAndMenusReadGermanAndScriptsKeepIdentifiers() {
  Language german("de_DE.UTF-8");
  GuiDriver driver;
  QCOMPARE(driver.Window().findChild<QMenu*>("InspectMenu")->title(), QString("Prüfen"));
  QCOMPARE(driver.Window().findChild<QAction*>("SettingsStr")->text(), QString("Einstellungen"));
  driver.Window().RecordAction()->trigger();
  driver.ClickTool("SettingsStr");
  DialogWindow* settings = WindowNamed(driver, "SettingsDialog");
  QVERIFY(settings);
  QCOMPARE(settings->windowTitle(), QString("Einstellungen"));
  QWidget* fasteners = settings->FieldWidget("ShowFasteners");
  QCOMPARE(LabelOf(fasteners), QString("Befestigungen zeigen"));
  QVERIFY(fasteners->toolTip().startsWith("Schrauben und Klemmen"));
  QVERIFY(driver.FillField("SettingsDialog", "ShowFasteners", "off"));
  QCOMPARE(settings->findChild<QPushButton*>("Cancel")->text(), QString("Abbrechen"));
  SaveScreenshot(Composite(driver.Window(), driver.DialogWindows()), "gui-german");
  QVERIFY(driver.ClickDialogButton("SettingsDialog", "Cancel"));
  // A frame's own buttons in German, found by their identifiers.
  driver.ClickTree("Bike/Saddle");
  driver.ClickTool("RenamePartsStr");
  DialogWindow* rename = WindowNamed(driver, "RenameDialog");
  QVERIFY(rename);
  QCOMPARE(rename->findChild<QPushButton*>("Cancel")->text(), QString("Abbrechen"));
  QCOMPARE(rename->findChild<QPushButton*>("Ok")->text(), QString("OK"));
  QVERIFY(driver.ClickDialogButton("RenameDialog", "Cancel"));
  // The transcript and the recording speak in identifiers, whatever the language.
  const QString transcript = TranscriptOf(driver);
  QVERIFY(transcript.contains("set ShowFasteners off"));
  QVERIFY(transcript.contains("click-starter RenamePartsStr"));
  QVERIFY(transcript.contains("click Cancel"));
  const QString recorded = QString::fromStdString(driver.Session().Recorded().Text());
  QVERIFY2(recorded.contains("set ShowFasteners off") && !recorded.contains("Befestigungen"),
           qPrintable(recorded));
  QVERIFY(driver.Close());
}

void KepnavDisplayTexts::aMessageBoxShowsItsWholeTitle() {
  GuiDriver driver;
  // A long title over a short message: the box is made as wide as the title needs.
  driver.Session().Session().RunEvent([] {
    auto* box = new KEPDlgNotify(nullptr, "Box", 0);
    box->DisplayBlocked(KEPUnicodeString("Done."),
                        KEPUnicodeString("The spokes of the rear wheel were all reviewed"));
    box->RequestDelayedDestruction();
  });
  driver.Settle();
  const std::vector<SeenBox> boxes = driver.TakeBoxes();
  QCOMPARE(boxes.size(), std::size_t{1});
  QCOMPARE(boxes[0].text, QString("Done."));
  QVERIFY(boxes[0].titleFits);
  QVERIFY(driver.Close());
}

void KepnavDisplayTexts::aCatalogueThatCannotBeReadIsToldAndIdentifiersShown() {
  QTemporaryDir folder;
  const QString plugin = folder.filePath("libmine.so");
  // German asked for, a German catalogue that is wrong, an English one that is right: the wrong
  // one is told, not quietly replaced.
  for (const auto& [file, text] : std::vector<std::pair<QString, QByteArray>>{
           {"mine.de.messages", "[header MineHdr]\nname = Meins\nlabel = Falsch\n"},
           {"mine.en.messages", "[header MineHdr]\nname = Mine\n"}}) {
    QFile out(folder.filePath(file));
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(text);
  }
  PluginRecord record;
  record.path = plugin.toStdString();
  const DisplayTexts german({record}, "de");
  QCOMPARE(german.Problems(),
           QStringList{folder.filePath("mine.de.messages") +
                       ":3: expected an attribute of [header] (name, description, icon, "
                       "shortcut), not \"label\""});
  QCOMPARE(german.HeaderName("MineHdr"), QString("MineHdr"));
  const DisplayTexts french({record}, "fr_FR");  // none in French: the English one
  QVERIFY(french.Problems().isEmpty());
  QCOMPARE(french.HeaderName("MineHdr"), QString("Mine"));
  QCOMPARE(french.Files(), QStringList{folder.filePath("mine.en.messages")});
}

int main(int argc, char** argv) { return RunOffscreen<KepnavDisplayTexts>(argc, argv); }
#include "KepnavDisplayTextsTest.moc"
