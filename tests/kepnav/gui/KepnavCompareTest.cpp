// Compare as a person sees it: while it is on, the parts only in the context, only in the compared
// product, and in both with another property, each in its colour where the part is drawn, with a
// legend and the list of differences; off, nothing tinted and the panel gone.
#include "ComparePanel.h"
#include "GuiDriver.h"
#include "KEPHostSession.h"
#include "ModelView.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTreeWidget>

using namespace kepnav;
using namespace kepnav::gui;

namespace {

/// The pixel is of the colour's hue (faces are shaded lighter or darker, the hue stays).
bool HasHueOf(const QImage& image, const QPoint& pixel, const QColor& colour) {
  const QColor seen = image.pixelColor(pixel);
  const bool near = std::abs(seen.hue() - colour.hue()) <= 6 &&
                    std::abs(seen.saturation() - colour.saturation()) <= 50;
  if (!near)
    qWarning("at (%d, %d): %s, expected the hue of %s", pixel.x(), pixel.y(),
             qPrintable(seen.name()), qPrintable(colour.name()));
  return near;
}

/// The rows of the panel's list, "difference: part".
QStringList Rows(ComparePanel& panel) {
  QStringList rows;
  for (int i = 0; i < panel.List()->topLevelItemCount(); ++i)
    rows << panel.List()->topLevelItem(i)->text(0) + ": " + panel.List()->topLevelItem(i)->text(1);
  return rows;
}

}  // namespace

class KepnavCompare : public QObject {
  Q_OBJECT

 private slots:
  void onShowsTheThreeKindsInTheirColoursOffTintsNothing();
};

void KepnavCompare::onShowsTheThreeKindsInTheirColoursOffTintsNothing() {
  GuiDriver driver;
  // The compared revision gets a bell of its own and another saddle material.
  KEPSessionModel& model = driver.Session().Session().Model();
  QVERIFY(model.AddObject("BikeRevB/Bell", "Part"));
  QVERIFY(model.SetShape("BikeRevB/Bell", {{{560, -40, 860}, {80, 80, 80}}}, {0, 0, 0}));
  driver.Window().Act({"set-property", "BikeRevB/Saddle", "Material", "Foam"});
  driver.Settle();
  ComparePanel* panel = driver.Window().Compare();
  QVERIFY(!panel->isVisible());

  const struct {
    const char* path;
    Tint tint;
  } parts[] = {{"Bike/FrontWheel/FrontTire", Tint::OnlyInContext},
               {"BikeRevB/Bell", Tint::OnlyInCompared},
               {"BikeRevB/Saddle", Tint::Changed},
               {"Bike/Saddle", Tint::Changed},
               {"BikeRevB/Frame/HeadTube", Tint::None}};
  driver.ClickTool("Compare");
  QVERIFY(panel->isVisible());
  QImage image = driver.Window().View()->grab().toImage();
  for (const auto& part : parts)
    QVERIFY2(HasHueOf(image, driver.PixelOf(part.path), ModelView::TintColour(part.tint)),
             part.path);
  // The legend with how many of each; the list names each difference once, at its top.
  QCOMPARE(panel->findChild<QLabel*>("Legend2")->text(), QString("In both, changed (1)"));
  QCOMPARE(panel->findChild<QLabel*>("Legend1")->text(),
           QString("Only in the compared product (1)"));
  const QStringList rows = Rows(*panel);
  QVERIFY(rows.contains("Only in the compared product: BikeRevB/Bell"));
  QVERIFY(rows.contains("In both, changed: Bike/Saddle"));
  QVERIFY(rows.contains("Only in the context: Bike/FrontWheel"));
  QVERIFY(!rows.contains("Only in the context: Bike/FrontWheel/FrontTire"));
  SaveScreenshot(driver.Window().grab().toImage(), "gui-compare");

  driver.ClickTool("Compare");
  QVERIFY(!panel->isVisible());
  image = driver.Window().View()->grab().toImage();
  for (const auto& part : parts)
    QVERIFY2(HasHueOf(image, driver.PixelOf(part.path), ModelView::PlainColour()), part.path);
  QVERIFY(driver.Close());
}

int main(int argc, char** argv) { return RunOffscreen<KepnavCompare>(argc, argv); }
#include "KepnavCompareTest.moc"
