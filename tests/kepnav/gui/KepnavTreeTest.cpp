// The product tree: rows made only as branches open, rows told of the session's changes one by one
// (no rebuild but for a load), and the tree following what the person points at in the view.
// Each test ends with the session's platform objects all given back.
#include "GuiDriver.h"
#include "KEPHostSession.h"
#include "KEPProductServices.h"
#include "ModelView.h"
#include "ProductTree.h"
#include "ProductTreeModel.h"
#include "PropertyPanel.h"
#include "TranscriptDock.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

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

}  // namespace

class KepnavTree : public QObject {
  Q_OBJECT

 private slots:
  void rowsAreMadeAsBranchesOpenAndToldOfEachChangeAlone();
  void aClickOnAFaceSelectsItsPartAndTheTreeOpensToIt();
  void aFacePickedByACommandShowsUnderItsPartsRow();
  void thePropertyPanelFollowsItsObjectThroughARename();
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

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  KepnavTree test;
  return RunTests(test, argc, argv);
}

#include "KepnavTreeTest.moc"
