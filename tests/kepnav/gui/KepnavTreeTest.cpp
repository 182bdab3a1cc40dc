// The product tree: rows made only as branches open, rows told of the session's changes one by one
// (no rebuild but for a load), and the tree following what the person points at in the view.
// Each test ends with the session's platform objects all given back.
#include "GuiDriver.h"
#include "KEPHostSession.h"
#include "KEPProductServices.h"
#include "ModelView.h"
#include "PluginLoader.h"
#include "ProductData.h"
#include "ProductTree.h"
#include "ProductTreeModel.h"
#include "Programs.h"
#include "PropertyPanel.h"
#include "ScriptPlayer.h"
#include "TranscriptDock.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

using namespace kepnav;
using namespace kepnav::gui;

namespace {

/// A product R of `assemblies` assemblies A0... of `parts` parts P0... each.
void AddGenerated(KEPHostSession& session, int assemblies, int parts) {
  KEPSessionModel& model = session.Model();
  KEPProductObject* root = model.AddObject(nullptr, "R", "Product");
  for (int a = 0; a < assemblies; ++a) {
    KEPProductObject* assembly = model.AddObject(root, "A" + std::to_string(a), "Assembly");
    for (int p = 0; p < parts; ++p) model.AddObject(assembly, "P" + std::to_string(p), "Part");
  }
}

/// The rows that a dataChanged signal named: "R/A5/P3" for one row, "R/A5/P0..P9" for a range.
QStringList RowsTold(const QSignalSpy& spy) {
  QStringList told;
  for (const QList<QVariant>& signal : spy) {
    const auto first = signal[0].value<QModelIndex>();
    const auto last = signal[1].value<QModelIndex>();
    QString text = QString::fromStdString(ProductTree::PathOf(first));
    if (first.row() != last.row())
      text += ".." + QString::fromStdString(ProductTree::PathOf(last)).section('/', -1);
    told << text;
  }
  return told;
}

/// A pixel of the view where the session's ray meets the face `path`; null when there is none.
QPoint FacePixel(GuiDriver& driver, const std::string& path) {
  const QRect drawn = driver.DrawnRect(path);
  for (int y = drawn.top(); y <= drawn.bottom(); ++y)
    for (int x = drawn.left(); x <= drawn.right(); ++x)
      if (driver.Window().View()->PathAt({x, y}) == path) return {x, y};
  return {};
}

/// Opens the tree's context menu on the row of `path` and clicks its action `name`, or in the
/// submenu `name` the action of the command header `item`.
void ClickInMenu(GuiDriver& driver, const std::string& path, const QString& name,
                 const QString& item = {}) {
  ProductTree* tree = driver.Window().Tree();
  const QModelIndex index = tree->IndexOf(path);
  tree->View()->scrollTo(index);
  bool clicked = false;
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QAction* action = menu ? menu->findChild<QAction*>(name) : nullptr;
    if (!item.isEmpty() && menu)
      if (auto* sub = menu->findChild<QMenu*>(name)) {
        for (QAction* each : sub->actions())
          if (each->data().toString() == item) action = each;
        // The menu with its submenu beside it, as a person sees them open.
        const QImage first = menu->grab().toImage(), second = sub->grab().toImage();
        QImage both(first.width() + second.width(), std::max(first.height(), second.height()),
                    QImage::Format_ARGB32);
        both.fill(Qt::white);
        QPainter painter(&both);
        painter.drawImage(0, 0, first);
        painter.drawImage(first.width(), 0, second);
        painter.end();
        SaveScreenshot(both, "gui-tree-menu");
      }
    if (action && action->isEnabled()) {
      action->trigger();
      clicked = true;
    }
    if (menu) menu->close();
  });
  emit tree->View()->customContextMenuRequested(tree->View()->visualRect(index).center());
  QVERIFY2(clicked, qPrintable("no enabled action " + name + " " + item));
  driver.Settle();
}

bool IsSeen(GuiDriver& driver, const std::string& path) {
  return driver.Session().Session().Model().FindObject(path)->IsSeen();
}

}  // namespace

class KepnavTree : public QObject {
  Q_OBJECT

 private slots:
  void rowsAreMadeAsBranchesOpenAndToldOfEachChangeAlone();
  void aClickOnAFaceSelectsItsPartAndTheTreeOpensToIt();
  void aFacePickedByACommandShowsUnderItsPartsRow();
  void thePropertyPanelFollowsItsObjectThroughARename();
  void theShownBoxHidesThroughTheSessionAndUndoShowsAgain();
  void theContextMenuShowsOnlyShowsAllAndStartsACommandOnIt();
  void theSearchListsNameTypeAndPropertyMatchesAndOpensToTheFirst();
  void thePropertyPanelEditsANameAndAValueInPlace();
  void aPlayedScriptTellsEachActionsCostAndStopsAtAFailure();
  void theTreesAndThePanelsEditsAreRecordedAndPassHeadless();
};

void KepnavTree::rowsAreMadeAsBranchesOpenAndToldOfEachChangeAlone() {
  const long liveBefore = KEPHostSession::LiveObjects();
  {
    auto session = KEPHostSession::Open();
    QVERIFY(session);
    AddGenerated(*session, 100, 100);
    ProductTreeModel model(*session);
    const auto update = [&](const std::vector<std::string>& selected) { model.Update(selected); };
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.RowsMade(), std::size_t{1});
    // Opening a part's row opens its fathers' branches and no other.
    const KEPProductObject* part = session->Model().FindObject("R/A57/P3");
    const QModelIndex index = model.IndexOf(part);
    QCOMPARE(ProductTree::PathOf(index), std::string("R/A57/P3"));
    QCOMPARE(model.RowsMade(), std::size_t{1 + 100 + 100});
    QCOMPARE(model.rowCount(model.IndexOf(session->Model().FindObject("R/A56"))), 0);

    QSignalSpy told(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    KEPProductObject* mutablePart = session->Model().FindObject("R/A57/P3");
    QCOMPARE(KEPProductServices::Rename(mutablePart, "P3-V2"), S_OK);
    QVERIFY(told.isEmpty());  // told once the action is over, not from inside it
    update({});
    QCOMPARE(RowsTold(told), QStringList{"R/A57/P3-V2"});
    // Hidden: its row and the rows made under it are told (they are greyed with it); A56 has none.
    told.clear();
    QCOMPARE(KEPProductServices::SetVisible(session->Model().FindObject("R/A57"), false), S_OK);
    QCOMPARE(KEPProductServices::SetVisible(session->Model().FindObject("R/A56"), false), S_OK);
    update({});
    QStringList rows = RowsTold(told);
    rows.sort();
    QCOMPARE(rows, (QStringList{"R/A56", "R/A57", "R/A57/P0..P99"}));
    QCOMPARE(model.data(model.IndexOf(part), Qt::ForegroundRole).value<QColor>(),
             QColor(150, 150, 150));
    QCOMPARE(model.data(model.IndexOf(session->Model().FindObject("R/A57"), 2), Qt::CheckStateRole),
             QVariant(Qt::Unchecked));
    // A selection tells the rows that enter it and those that leave it.
    told.clear();
    update({"R/A57/P3-V2", "R/A1"});
    update({"R/A1"});
    QCOMPARE(told.size(), 3);
    QVERIFY(model.IsSelected(session->Model().FindObject("R/A1")));
    QVERIFY(!model.IsSelected(part));
    QVERIFY(reset.isEmpty());
    // A load is the one change that makes the rows again.
    session->Model().AddObject(nullptr, "Other", "Product");
    update({});
    QCOMPARE(reset.size(), 1);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.RowsMade(), std::size_t{2});
  }
  QCOMPARE(KEPHostSession::LiveObjects(), liveBefore);
}

void KepnavTree::aClickOnAFaceSelectsItsPartAndTheTreeOpensToIt() {
  GuiDriver driver;
  ProductTree* tree = driver.Window().Tree();
  tree->View()->collapse(tree->IndexOf("Bike/Saddle"));
  const QPoint pixel = FacePixel(driver, "Bike/Saddle/SaddleTop");
  QVERIFY(!pixel.isNull());
  driver.ClickView(pixel);
  // The part a person sees is selected, not its face in a branch they have not opened.
  QCOMPARE(driver.Window().View()->CurrentScene().selected,
           std::vector<std::string>{"Bike/Saddle"});
  const QModelIndex row = tree->IndexOf("Bike/Saddle");
  QCOMPARE(tree->View()->currentIndex().siblingAtColumn(0), row);
  QVERIFY(tree->View()->viewport()->rect().contains(tree->View()->visualRect(row).center()));
  QVERIFY(row.data(Qt::FontRole).value<QFont>().bold());
  QVERIFY(!tree->View()->isExpanded(row));
  SaveScreenshot(driver.Window().grab().toImage(), "gui-tree-pick");
  QVERIFY(driver.Close());
}

void KepnavTree::aFacePickedByACommandShowsUnderItsPartsRow() {
  GuiDriver driver;
  ProductTree* tree = driver.Window().Tree();
  tree->View()->collapse(tree->IndexOf("Bike/Saddle"));
  driver.ClickTool("ShowPropertiesStr");
  const QPoint pixel = FacePixel(driver, "Bike/Saddle/SaddleTop");
  QVERIFY(!pixel.isNull());
  driver.ClickView(pixel);
  QVERIFY(driver.Window().Transcript()->Text().contains("pick Bike/Saddle/SaddleTop"));
  // The tree shows the part's row with the face under it, in sight.
  const QModelIndex face = tree->IndexOf("Bike/Saddle/SaddleTop");
  QVERIFY(tree->View()->isExpanded(face.parent()));
  QVERIFY(tree->View()->viewport()->rect().contains(tree->View()->visualRect(face).center()));
  QVERIFY(driver.Close());
}

void KepnavTree::thePropertyPanelFollowsItsObjectThroughARename() {
  GuiDriver driver;
  driver.ClickTree("Bike/Frame/TopTube");
  QCOMPARE(driver.Window().Properties()->Shown(), std::string("Bike/Frame/TopTube"));
  driver.ClickTool("RenamePartsStr");
  QVERIFY(driver.FillField("RenameDialog", "Suffix", "-V2"));
  QVERIFY(driver.ClickDialogButton("RenameDialog", "Ok"));
  driver.TakeBoxes();
  QCOMPARE(driver.Window().Properties()->Shown(), std::string("Bike/Frame/TopTube-V2"));
  QVERIFY(driver.Close());
}

void KepnavTree::theShownBoxHidesThroughTheSessionAndUndoShowsAgain() {
  GuiDriver driver;
  ProductTree* tree = driver.Window().Tree();
  const QModelIndex box = tree->IndexOf("Bike/Saddle", ProductTreeModel::kShown);
  const QRect cell = tree->View()->visualRect(box);
  QTest::mouseClick(tree->View()->viewport(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(cell.left() + 10, cell.center().y()));
  driver.Settle();
  QVERIFY(driver.Window().Transcript()->Text().contains("hide Bike/Saddle"));
  QVERIFY(!IsSeen(driver, "Bike/Saddle/SaddleTop"));
  QCOMPARE(box.data(Qt::CheckStateRole), QVariant(Qt::Unchecked));
  QCOMPARE(tree->IndexOf("Bike/Saddle/SaddleTop").data(Qt::ForegroundRole).value<QColor>(),
           QColor(150, 150, 150));
  for (const SceneBox& drawn : driver.Window().View()->CurrentScene().boxes)
    QVERIFY2(!IsUnder(drawn.path, "Bike/Saddle"), drawn.path.c_str());
  // Nothing was selected by the click on the box.
  QVERIFY(driver.Window().View()->CurrentScene().selected.empty());
  QCOMPARE(driver.Window().UndoAction()->text(), QString("Undo \"hide: 1 change\""));
  driver.PressKeys(QKeySequence::Undo);
  QVERIFY(IsSeen(driver, "Bike/Saddle/SaddleTop"));
  QCOMPARE(box.data(Qt::CheckStateRole), QVariant(Qt::Checked));
  QVERIFY(driver.Close());
}

void KepnavTree::theContextMenuShowsOnlyShowsAllAndStartsACommandOnIt() {
  GuiDriver driver;
  ClickInMenu(driver, "Bike/Frame/TopTube", "TreeShowOnly");
  QVERIFY(IsSeen(driver, "Bike/Frame/TopTube"));
  for (const char* gone : {"Bike/Frame/DownTube", "Bike/Saddle", "BikeRevB/Saddle"})
    QVERIFY2(!IsSeen(driver, gone), gone);
  for (const SceneBox& drawn : driver.Window().View()->CurrentScene().boxes)
    QCOMPARE(drawn.path, std::string("Bike/Frame/TopTube"));
  QVERIFY(driver.Window().UndoAction()->text().startsWith("Undo \"show-only: "));
  ClickInMenu(driver, "Bike/Saddle", "TreeShow");
  QVERIFY(IsSeen(driver, "Bike/Saddle"));
  ClickInMenu(driver, "Bike/Saddle", "TreeShowAll");
  for (const char* back : {"Bike/Frame/DownTube", "BikeRevB/Saddle"})
    QVERIFY2(IsSeen(driver, back), back);
  // Zoom To fits the view to the object: the saddle then fills most of the view's width.
  const int before = driver.DrawnRect("Bike/Saddle").width();
  ClickInMenu(driver, "Bike/Saddle", "TreeZoomTo");
  QVERIFY2(driver.DrawnRect("Bike/Saddle").width() > 3 * before,
           qPrintable(QString::number(driver.DrawnRect("Bike/Saddle").width())));
  QVERIFY(driver.DrawnRect("Bike/Saddle").width() <= driver.Window().View()->width());
  // A command started on a row works on that object, as if it had been selected first.
  ClickInMenu(driver, "Bike/Saddle", "TreeStart", "ShowPropertiesHdr");
  const std::vector<SeenBox> boxes = driver.TakeBoxes();
  QCOMPARE(boxes.size(), std::size_t{1});
  QCOMPARE(boxes[0].text, QString("Saddle: Part, in Bike"));
  QVERIFY(driver.Close());
}

void KepnavTree::theSearchListsNameTypeAndPropertyMatchesAndOpensToTheFirst() {
  GuiDriver driver;
  driver.Window().Act({"set-property", "Bike/Drivetrain/Chain", "Supplier", "Acme Links"});
  driver.Settle();
  ProductTree* tree = driver.Window().Tree();
  tree->View()->collapseAll();
  const auto search = [&](const QString& text) {
    tree->SearchBox()->clear();
    QTest::keyClicks(tree->SearchBox(), text);
    QTest::keyClick(tree->SearchBox(), Qt::Key_Return);
    QStringList listed;
    for (int i = 0; i < tree->Matches()->count(); ++i)
      listed << tree->Matches()->item(i)->data(Qt::UserRole).toString();
    return listed;
  };
  // By name, whatever the case; the first match is opened to, in a branch that was closed.
  const QStringList tubes = search("seattube");
  QCOMPARE(tubes, (QStringList{"Bike/Frame/SeatTube", "BikeRevB/Frame/SeatTube"}));
  QCOMPARE(tree->View()->currentIndex().siblingAtColumn(0), tree->IndexOf("Bike/Frame/SeatTube"));
  QVERIFY(tree->View()->isExpanded(tree->IndexOf("Bike/Frame")));
  QCOMPARE(tree->findChild<QLabel*>("TreeFound")->text(), QString("2 matches"));
  // By type, and by a property's value.
  QVERIFY(search("Fastener").contains("Bike/SeatClamp"));
  QCOMPARE(search("acme"), QStringList{"Bike/Drivetrain/Chain"});
  QCOMPARE(search("nothing-is-called-so"), QStringList());
  QCOMPARE(tree->findChild<QLabel*>("TreeFound")->text(), QString("No object matches"));
  // A click on a match selects it, as a click on its row would.
  search("seattube");
  QTest::mouseClick(tree->Matches()->viewport(), Qt::LeftButton, Qt::NoModifier,
                    tree->Matches()->visualItemRect(tree->Matches()->item(1)).center());
  driver.Settle();
  QCOMPARE(driver.Window().View()->CurrentScene().selected,
           std::vector<std::string>{"BikeRevB/Frame/SeatTube"});
  SaveScreenshot(driver.Window().grab().toImage(), "gui-tree-search");
  QVERIFY(driver.Close());
}

void KepnavTree::thePropertyPanelEditsANameAndAValueInPlace() {
  GuiDriver driver;
  driver.Window().Act({"set-property", "Bike/Saddle", "Colour", "black"});
  driver.ClickTree("Bike/Saddle");
  PropertyPanel* panel = driver.Window().Properties();
  const auto edit = [&](const QString& key, const QString& value) {
    for (int row = 0; row < panel->rowCount(); ++row)
      if (panel->item(row, 0)->text() == key) {
        const QRect cell = panel->visualItemRect(panel->item(row, 1));
        // A double click, as Qt sees one: a click, then the second press.
        QTest::mouseClick(panel->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QTest::mouseDClick(panel->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        auto* editor = panel->viewport()->findChild<QLineEdit*>();
        QVERIFY2(editor, qPrintable(key));
        editor->selectAll();
        QTest::keyClicks(editor, value);
        QTest::keyClick(editor, Qt::Key_Return);
        driver.Settle();
        return;
      }
    QFAIL(qPrintable("no row " + key));
  };
  const auto value = [&](const QString& key) {
    for (int row = 0; row < panel->rowCount(); ++row)
      if (panel->item(row, 0)->text() == key) return panel->item(row, 1)->text();
    return QString();
  };
  edit("Colour", "red");
  QCOMPARE(value("Colour"), QString("red"));
  edit("Name", "Seat");
  QCOMPARE(panel->Shown(), std::string("Bike/Seat"));
  QVERIFY(driver.Window().Transcript()->Text().contains("rename Bike/Saddle Seat"));
  QVERIFY(driver.Window().Transcript()->Text().contains("set-property Bike/Saddle Colour red"));
  // Each edit is a step of its own: undone, the panel still shows its object, as it was.
  driver.PressKeys(QKeySequence::Undo);
  QCOMPARE(panel->Shown(), std::string("Bike/Saddle"));
  driver.PressKeys(QKeySequence::Undo);
  QCOMPARE(value("Colour"), QString("black"));
  QVERIFY(driver.Close());
}

void KepnavTree::aPlayedScriptTellsEachActionsCostAndStopsAtAFailure() {
  QTemporaryDir folder;
  const QString file = folder.filePath("play.kepsession");
  {
    std::ofstream out(file.toStdString());
    out << "select Bike/Saddle\nhide Bike/Saddle\nexpect hidden Bike/Saddle\nstart CountPartsHdr\n"
           "expect message \"nothing\"\nundo\n";
  }
  GuiDriver driver(file.toStdString());
  std::ostringstream err;
  ScriptPlayer player(driver.Window(), driver.Session(), err, true);
  QSignalSpy finished(&player, &ScriptPlayer::Finished);
  player.Start();
  QVERIFY(finished.wait(10000));
  QCOMPARE(player.Played(), Outcome::Failed);
  // One line of figures for each action up to the failure, the failure told; the undo not played.
  const QStringList lines = QString::fromStdString(err.str()).split('\n', Qt::SkipEmptyParts);
  const QRegularExpression figures("^" + QRegularExpression::escape(file) +
                                   ":(\\d+): \\d+\\.\\d ms, drawing \\d+\\.\\d ms$");
  QStringList timed;
  for (const QString& line : lines)
    if (const auto match = figures.match(line); match.hasMatch()) timed << match.captured(1);
  QCOMPARE(timed, (QStringList{"1", "2", "4"}));
  QVERIFY2(err.str().find(":5: expect message \"nothing\"  FAILED") != std::string::npos,
           err.str().c_str());
  QVERIFY(!IsSeen(driver, "Bike/Saddle"));
  // The window shows what was played: the tree's box cleared.
  QCOMPARE(driver.Window().Tree()->IndexOf("Bike/Saddle", 2).data(Qt::CheckStateRole),
           QVariant(Qt::Unchecked));
  QVERIFY(driver.Close());
}

void KepnavTree::theTreesAndThePanelsEditsAreRecordedAndPassHeadless() {
  // Renames, by a line of the panel and by a command, then the renamed objects clicked.
  QTemporaryDir folder;
  const QString file = folder.filePath("recorded.kepsession");
  QStringList happened;
  {
    GuiDriver driver;
    driver.ClickTool("Record");
    ProductTree* tree = driver.Window().Tree();
    const QRect cell =
        tree->View()->visualRect(tree->IndexOf("Bike/Fork", ProductTreeModel::kShown));
    QTest::mouseClick(tree->View()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(cell.left() + 10, cell.center().y()));
    driver.Settle();
    ClickInMenu(driver, "Bike/Frame", "TreeShowOnly");
    ClickInMenu(driver, "Bike/Frame", "TreeShowAll");
    driver.Window().Act({"rename", "Bike/Saddle", "Seat"});
    driver.Settle();
    driver.ClickTree("Bike/Seat");  // a path that only the rename made
    driver.PressKeys(QKeySequence::Undo);
    // A command's rename, and a click on the path it made: the recording tells the check of it.
    driver.ClickTree("Bike/Frame/TopTube");
    driver.ClickTool("RenamePartsStr");
    QVERIFY(driver.FillField("RenameDialog", "Suffix", "-V2"));
    QVERIFY(driver.ClickDialogButton("RenameDialog", "Ok"));
    driver.ClickTree("Bike/Frame/TopTube-V2");
    QCOMPARE(driver.Window().SaveRecording(file), std::nullopt);
    happened = GuiDriver::Happenings(driver.Window().Transcript()->Text());
    QVERIFY(driver.Close());
  }
  ProgramOptions options;
  PluginResult plugin = LoadPlugin(KEPNAV_SAMPLES_PLUGIN);
  QVERIFY(plugin.plugin);
  options.plugins = {*plugin.plugin};
  options.data = &DefaultProductData();
  std::ostringstream out, err;
  QVERIFY2(RunScripts({file.toStdString()}, options, out, err) == 0,
           qPrintable(QString::fromStdString(err.str() + out.str()) + ReadAll(file)));
  QCOMPARE(GuiDriver::Happenings(QString::fromStdString(out.str())), happened);
}

int main(int argc, char** argv) { return RunOffscreen<KepnavTree>(argc, argv); }

#include "KepnavTreeTest.moc"
