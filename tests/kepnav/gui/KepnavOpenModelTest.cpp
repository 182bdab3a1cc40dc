// File → Open, Open Recent and a dropped file: a model is added through the session's `load` line,
// told in the status bar, kept among the recent files; a file the readers refuse is told in a
// message box with the reader's words and leaves the session as it was.
#include "FileActions.h"
#include "GuiDriver.h"
#include "KEPHostSession.h"
#include "MainWindow.h"
#include "ModelOpener.h"
#include "ProductTree.h"
#include "TranscriptDock.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace kepnav;
using namespace kepnav::gui;

namespace {

/// A part of two triangles.
constexpr const char* kPlateStl =
    "solid plate\n"
    " facet normal 0 0 1\n  outer loop\n   vertex 0 0 0\n   vertex 1 0 0\n   vertex 1 1 0\n"
    "  endloop\n endfacet\n"
    " facet normal 0 0 1\n  outer loop\n   vertex 0 0 0\n   vertex 1 1 0\n   vertex 0 1 0\n"
    "  endloop\n endfacet\n"
    "endsolid plate\n";

// The file is closed when `out` goes out of scope, so a reader opening the returned path finds the
// whole text. An empty `text` still creates a file of zero bytes; an empty path means it could not
// be created.
QString Write(const QTemporaryDir& folder, const QString& name, const QByteArray& text) {
  const QString file = folder.filePath(name);
  QFile out(file);
  if (!out.open(QIODevice::WriteOnly)) return {};
  out.write(text);
  return file;
}

// Counts in the session's model and not in the tree, so it tells whether the model itself was
// changed.
std::size_t Products(GuiDriver& driver) {
  return driver.Session().Session().Model().Products().size();
}

QString UnitShown(GuiDriver& driver) {
  return driver.Window().statusBar()->findChild<QLabel*>("StatusUnit")->text();
}

}  // namespace

// Each run has its own folder and driver, but the recent files are asked of ModelOpener itself,
// not of a window. That is why the bad-file test compares the list with its earlier state and
// doesn't expect it to be empty.
class KepnavOpenModel : public QObject {
  Q_OBJECT

 private slots:
  void aModelOpensIntoTheTreeAndIsTold();
  void aBadFileIsToldAndLeavesTheSessionAsItWas_data();
  void aBadFileIsToldAndLeavesTheSessionAsItWas();
  void aDroppedFileOpensAfterTheQuestionAboutUnsavedWork();
};

void KepnavOpenModel::aModelOpensIntoTheTreeAndIsTold() {
  QTemporaryDir folder;
  const QString file = Write(folder, "plate.stl", kPlateStl);
  GuiDriver driver;
  QVERIFY(ModelOpener::Filter().contains("*.stl"));
  QVERIFY(ModelOpener::Filter().contains("*.glb"));
  const std::size_t before = Products(driver);
  QVERIFY(driver.Window().Files().Models().Open(file));
  driver.Settle();
  QCOMPARE(driver.TakeBoxes().size(), std::size_t{0});
  // The whole file becomes one product, however many triangles it has; the two facets of the plate
  // show up in the status message instead.
  QCOMPARE(Products(driver), before + 1);
  const QString message = driver.Window().statusBar()->currentMessage();
  QVERIFY2(message.startsWith("Loaded plate.stl: ") && message.contains(" 2 triangles, "),
           qPrintable(message));
  QVERIFY(driver.Window().Transcript()->Text().contains("load " + file));
  // value(0) gives an empty string for an empty list, so a missing entry fails the comparison and
  // doesn't crash.
  QCOMPARE(ModelOpener::Recent().value(0), file);
  QVERIFY(!driver.Window().statusBar()->findChild<QLabel*>("StatusLoading")->isVisible());
  // The busy signs must be gone after loading: the label is hidden and no override cursor is left
  // on the application's stack.
  QVERIFY(QApplication::overrideCursor() == nullptr);
  QVERIFY(!UnitShown(driver).isEmpty());
  SaveScreenshot(driver.Window().grab().toImage(), "open-model");
  QVERIFY(driver.Close());
}

// `told` is a piece of text the box must contain, here the file's name. A row with an empty `name`
// writes no file, and its `told` serves as the name of the missing one.
void KepnavOpenModel::aBadFileIsToldAndLeavesTheSessionAsItWas_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<QString>("told");  // in the reader's words
  QTest::newRow("truncated glTF") << "engine.gltf" << QByteArray("{\"asset\": {\"vers")
                                  << "engine.gltf";
  QTest::newRow("empty STL") << "empty.stl" << QByteArray() << "empty.stl";
  QTest::newRow("no such file") << "" << QByteArray() << "missing.step";
}

void KepnavOpenModel::aBadFileIsToldAndLeavesTheSessionAsItWas() {
  QFETCH(QString, name);
  QFETCH(QByteArray, text);
  QFETCH(QString, told);
  QTemporaryDir folder;
  const QString file = name.isEmpty() ? folder.filePath(told) : Write(folder, name, text);
  GuiDriver driver;
  const std::size_t before = Products(driver);
  // Products, recent files and unit are noted before the attempt, so that "as it was" is checked
  // against real values.
  const QStringList recent = ModelOpener::Recent();
  const QString unit = UnitShown(driver);
  driver.SnapNextBox(name.isEmpty() ? QString() : "open-model-refused");
  driver.Window().Files().Models().Open(file);
  driver.Settle();
  const std::vector<SeenBox> boxes = driver.TakeBoxes();
  QCOMPARE(boxes.size(), std::size_t{1});
  QCOMPARE(boxes[0].title, QString("Model not opened"));
  QVERIFY2(boxes[0].text.contains(told) && boxes[0].text.contains("as it was"),
           qPrintable(boxes[0].text));
  QCOMPARE(Products(driver), before);
  QCOMPARE(ModelOpener::Recent(), recent);
  QCOMPARE(UnitShown(driver), unit);
  QVERIFY(QApplication::overrideCursor() == nullptr);
  QVERIFY(driver.Close());
}

void KepnavOpenModel::aDroppedFileOpensAfterTheQuestionAboutUnsavedWork() {
  QTemporaryDir folder;
  const QString file = Write(folder, "plate.stl", kPlateStl);
  GuiDriver driver;
  // Hiding a part makes a change that isn't saved, and this is what brings up the question when a
  // file is dropped.
  driver.Window().Act({"hide", "Bike/SeatClamp"});
  driver.Settle();
  QVERIFY(driver.Window().Files().ReviewUnsaved());
  const std::size_t before = Products(driver);
  const auto drop = [&] {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    // True means the drop was accepted, not that the model was loaded: it is also true in the
    // round where the question is cancelled.
    QVERIFY(driver.Window().Files().Models().Dropped(data));
    driver.Settle();
  };
  QMimeData two;
  two.setUrls({QUrl::fromLocalFile(file), QUrl::fromLocalFile(file)});
  // A drop of two files is turned down outright, even though each would be fine alone.
  QVERIFY(!driver.Window().Files().Models().Dropped(two));
  // Cancelled at the question: nothing is loaded.
  driver.AnswerNextBox(QMessageBox::Cancel);
  drop();
  std::vector<SeenBox> boxes = driver.TakeBoxes();
  QCOMPARE(boxes.size(), std::size_t{1});
  QCOMPARE(boxes[0].title, QString("Save your work?"));
  QCOMPARE(Products(driver), before);
  // Cancelling left the unsaved change in place, so the second drop asks again. Discard lets it go
  // on, and the count rises by one.
  driver.AnswerNextBox(QMessageBox::Discard);
  drop();
  QCOMPARE(driver.TakeBoxes().size(), std::size_t{1});
  QCOMPARE(Products(driver), before + 1);
  QVERIFY(driver.Window().statusBar()->currentMessage().startsWith("Loaded plate.stl"));
  QVERIFY(driver.Close());
}

// The generated .moc is included after the class for the same reason as in any .cpp file that uses
// Q_OBJECT.
int main(int argc, char** argv) { return RunOffscreen<KepnavOpenModel>(argc, argv); }
#include "KepnavOpenModelTest.moc"
