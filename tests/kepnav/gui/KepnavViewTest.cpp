// The 3D view as a person sees it, at pixels: drawn with OpenGL (Mesa's software renderer on a
// virtual X display this test starts itself) and in software where there is no OpenGL. Depth
// order, the colours of the marks, the standard views, the section plane, navigation about the
// point under the cursor, and that a change of colour sends only that colour to the GPU.
#include "GlViewRenderer.h"
#include "GuiDriver.h"
#include "KEPHostSession.h"
#include "KEPProductObject.h"
#include "KEPSessionModel.h"
#include "ModelView.h"
#include "TranscriptDock.h"
#include "ViewTriad.h"
#include "XvfbDisplay.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <dlfcn.h>
#include <cmath>
#include <cstdlib>
#include <memory>

using namespace kepnav::gui;
using kepnav::ViewState;

namespace {

enum class Drawn { OpenGL, Software };

/// The pixel is of the colour's hue (sides are lit lighter or darker, the hue stays).
bool HasHueOf(const QImage& image, const QPoint& pixel, const QColor& colour) {
  const QColor seen = image.pixelColor(pixel);
  const bool near = std::abs(seen.hue() - colour.hue()) <= 4 &&
                    std::abs(seen.saturation() - colour.saturation()) <= 40;
  if (!near)
    qWarning("at (%d, %d): %s, expected the hue of %s", pixel.x(), pixel.y(),
             qPrintable(seen.name()), qPrintable(colour.name()));
  return near;
}

SceneBox Box(const char* path, Vec3 min, Vec3 max) { return {path, min, max}; }
Vec3 Centre(const SceneBox& b) {
  return {(b.min[0] + b.max[0]) / 2, (b.min[1] + b.max[1]) / 2, (b.min[2] + b.max[2]) / 2};
}

/// A view of the kind asked for, shown at 480 x 360 with `scene`, turned to `standard`.
std::unique_ptr<ModelView> ShownView(Drawn drawn, const Scene& scene,
                                     StandardView standard = StandardView::Front) {
  if (drawn == Drawn::Software) qputenv("KEPNAV_SOFTWARE_VIEW", "1");
  auto view = std::make_unique<ModelView>();
  qunsetenv("KEPNAV_SOFTWARE_VIEW");
  view->resize(480, 360);
  view->show();
  if (!QTest::qWaitForWindowExposed(view.get())) qWarning("the view was not exposed");
  view->SetScene(scene);
  view->ShowStandardView(standard, false);
  return view;
}

void AddDrawnColumn() {
  QTest::addColumn<Drawn>("drawn");
  QTest::newRow("opengl") << Drawn::OpenGL;
  QTest::newRow("software") << Drawn::Software;
}

QString Suffix(Drawn drawn) { return drawn == Drawn::OpenGL ? "" : "-software"; }

}  // namespace

Q_DECLARE_METATYPE(Drawn)
Q_DECLARE_METATYPE(StandardView)

class KepnavView : public QObject {
  Q_OBJECT

 private slots:
  void eachKindIsTheOneAskedFor_data() { AddDrawnColumn(); }
  void eachKindIsTheOneAskedFor();
  void aNearPartHidesAFarOneWhateverTheirOrder_data();
  void aNearPartHidesAFarOneWhateverTheirOrder();
  void marksLandOnTheirParts_data() { AddDrawnColumn(); }
  void marksLandOnTheirParts();
  void ghostedAndIsolatedPartsFadeOrGo_data() { AddDrawnColumn(); }
  void ghostedAndIsolatedPartsFadeOrGo();
  void eachStandardViewPutsAKnownPartWhereExpected_data();
  void eachStandardViewPutsAKnownPartWhereExpected();
  void theSectionRemovesWhatIsInFrontOfIt_data() { AddDrawnColumn(); }
  void theSectionRemovesWhatIsInFrontOfIt();
  void aHoverSendsOnlyTheColoursThatChange();
  void dragAndWheelKeepThePointUnderTheCursor();
  void theTriadTurnsTheViewToTheSideClicked_data();
  void theTriadTurnsTheViewToTheSideClicked();
  void theBikeIsShownShadedWithEdges();
  void renderDrawsTheWindowsViewWithNoDisplay();
  void theViewIsSessionStateRecordedAndFollowed();
  void aScriptsViewIsWhatTheWindowAndRenderShow();
};

void KepnavView::eachKindIsTheOneAskedFor() {
  QFETCH(Drawn, drawn);
  Scene scene;
  scene.boxes = {Box("P/A", {0, 0, 0}, {1, 1, 1})};
  const auto view = ShownView(drawn, scene);
  QVERIFY2(view->UsesOpenGL() == (drawn == Drawn::OpenGL), qPrintable(view->WhyNoOpenGL()));
  // The software view says why it is drawn so.
  QCOMPARE(view->WhyNoOpenGL().isEmpty(), drawn == Drawn::OpenGL);
}

void KepnavView::aNearPartHidesAFarOneWhateverTheirOrder_data() {
  QTest::addColumn<Drawn>("drawn");
  QTest::addColumn<bool>("plateFirst");
  QTest::newRow("opengl, plate first") << Drawn::OpenGL << true;
  QTest::newRow("opengl, cube first") << Drawn::OpenGL << false;
  QTest::newRow("software, plate first") << Drawn::Software << true;
  QTest::newRow("software, cube first") << Drawn::Software << false;
}

void KepnavView::aNearPartHidesAFarOneWhateverTheirOrder() {
  // A cube standing on a floor plate, seen from above the front: a painter's sort by centre paints
  // the plate over the cube's front side.
  QFETCH(Drawn, drawn);
  QFETCH(bool, plateFirst);
  const SceneBox plate = Box("P/Plate", {-5, -5, -1}, {5, 5, 0});
  const SceneBox cube = Box("P/Cube", {-1, -1, 0}, {1, 1, 2});
  Scene scene;
  scene.boxes = plateFirst ? std::vector{plate, cube} : std::vector{cube, plate};
  scene.selected = {"P/Cube"};
  const auto view = ShownView(drawn, scene, StandardView::Iso);
  const QImage image = view->Picture();
  QVERIFY(HasHueOf(image, view->ToPixel({0, -1, 0.4}), ModelView::SelectionColour()));
  QVERIFY(HasHueOf(image, view->ToPixel({1, 0, 0.4}), ModelView::SelectionColour()));
  QVERIFY(HasHueOf(image, view->ToPixel({0, 0, 2}), ModelView::SelectionColour()));
  QVERIFY(HasHueOf(image, view->ToPixel({0, -3, 0}), ModelView::PlainColour()));
  if (plateFirst) SaveScreenshot(image, "view-depth" + Suffix(drawn));
}

void KepnavView::marksLandOnTheirParts() {
  QFETCH(Drawn, drawn);
  Scene scene;
  scene.boxes = {Box("P/A", {0, 0, 0}, {1, 1, 1}), Box("P/B", {2, 0, 0}, {3, 1, 1}),
                 Box("P/C", {4, 0, 0}, {5, 1, 1}), Box("P/D", {6, 0, 0}, {7, 1, 1}),
                 Box("P/E", {8, 0, 0}, {9, 1, 1})};
  scene.selected = {"P/A"};
  scene.highlighted = {"P/B"};
  scene.tints = {{"P/D", Tint::OnlyInCompared}};
  const auto view = ShownView(drawn, scene);
  ViewStyle style;
  style.hovered = "P/C";
  view->SetStyle(style);
  const QImage image = view->Picture();
  const struct {
    int box;
    QColor colour;
  } expected[] = {{0, ModelView::SelectionColour()},
                  {1, ModelView::HighlightColour()},
                  {2, ModelView::HoverColour()},
                  {3, ModelView::TintColour(Tint::OnlyInCompared)},
                  {4, ModelView::PlainColour()}};
  for (const auto& e : expected)
    QVERIFY2(HasHueOf(image, view->ToPixel(Centre(scene.boxes[e.box])), e.colour),
             scene.boxes[e.box].path.c_str());
  SaveScreenshot(image, "view-marks" + Suffix(drawn));
}

void KepnavView::ghostedAndIsolatedPartsFadeOrGo() {
  QFETCH(Drawn, drawn);
  Scene scene;
  scene.boxes = {Box("P/A", {0, 0, 0}, {1, 1, 1}), Box("P/B", {2, 0, 0}, {3, 1, 1})};
  scene.selected = {"P/A"};
  const auto view = ShownView(drawn, scene);
  const QPoint a = view->ToPixel(Centre(scene.boxes[0])), b = view->ToPixel(Centre(scene.boxes[1]));
  const QColor background(238, 241, 245);
  const QColor plain = view->Picture().pixelColor(b);
  ViewStyle style;
  style.others = Others::Ghosted;
  view->SetStyle(style);
  QImage image = view->Picture();
  QVERIFY(HasHueOf(image, a, ModelView::SelectionColour()));
  // A ghost lets the background through: between the part's own colour and the background.
  const QColor ghost = image.pixelColor(b);
  QVERIFY2(ghost != background && ghost != plain && ghost.lightness() > plain.lightness(),
           qPrintable(ghost.name()));
  SaveScreenshot(image, "view-ghost" + Suffix(drawn));
  style.others = Others::Hidden;
  view->SetStyle(style);
  image = view->Picture();
  QCOMPARE(image.pixelColor(b), background);
  QVERIFY(HasHueOf(image, a, ModelView::SelectionColour()));
  // An isolated path is the focus, whatever is selected.
  style.isolated = {"P/B"};
  view->SetStyle(style);
  image = view->Picture();
  QCOMPARE(image.pixelColor(a), background);
  QVERIFY(HasHueOf(image, b, ModelView::PlainColour()));
}

void KepnavView::eachStandardViewPutsAKnownPartWhereExpected_data() {
  QTest::addColumn<Drawn>("drawn");
  QTest::addColumn<StandardView>("standard");
  QTest::addColumn<QString>("part");
  // Where the part is drawn from the centre part: 1, 0 or -1; 2 when perspective decides.
  QTest::addColumn<int>("right");
  QTest::addColumn<int>("down");
  const struct {
    const char* name;
    StandardView view;
    const char* part;
    int right, down;
  } rows[] = {
      {"front, east to the right", StandardView::Front, "P/East", 1, 0},
      {"front, up above", StandardView::Front, "P/Up", 0, -1},
      {"back, east to the left", StandardView::Back, "P/East", -1, 0},
      {"left, north to the left", StandardView::Left, "P/North", -1, 0},
      {"right, north to the right", StandardView::Right, "P/North", 1, 0},
      {"top, east to the right", StandardView::Top, "P/East", 1, 0},
      {"top, north above", StandardView::Top, "P/North", 0, -1},
      {"bottom, north below", StandardView::Bottom, "P/North", 0, 1},
      {"iso, east to the right and below", StandardView::Iso, "P/East", 1, 1},
      {"iso, north to the right and above", StandardView::Iso, "P/North", 1, -1},
      {"iso, up above", StandardView::Iso, "P/Up", 2, -1},
  };
  for (const Drawn drawn : {Drawn::OpenGL, Drawn::Software})
    for (const auto& r : rows)
      QTest::newRow(
          (std::string(drawn == Drawn::OpenGL ? "opengl, " : "software, ") + r.name).c_str())
          << drawn << r.view << QString(r.part) << r.right << r.down;
}

void KepnavView::eachStandardViewPutsAKnownPartWhereExpected() {
  QFETCH(Drawn, drawn);
  QFETCH(StandardView, standard);
  QFETCH(QString, part);
  QFETCH(int, right);
  QFETCH(int, down);
  // A cube at the origin with one beside it along each axis: +X east, +Y north, +Z up.
  Scene scene;
  scene.boxes = {Box("P/Centre", {-1, -1, -1}, {1, 1, 1}), Box("P/East", {5, -1, -1}, {7, 1, 1}),
                 Box("P/North", {-1, 5, -1}, {1, 7, 1}), Box("P/Up", {-1, -1, 5}, {1, 1, 7})};
  scene.selected = {part.toStdString()};
  const auto view = ShownView(drawn, scene, standard);
  const SceneBox& box =
      *std::find_if(scene.boxes.begin(), scene.boxes.end(),
                    [&](const SceneBox& b) { return b.path == part.toStdString(); });
  const QPoint at = view->ToPixel(Centre(box)), centre = view->ToPixel({0, 0, 0});
  const auto sign = [](int d) { return std::abs(d) < 3 ? 0 : (d > 0 ? 1 : -1); };
  if (right != 2) QCOMPARE(sign(at.x() - centre.x()), right);
  if (down != 2) QCOMPARE(sign(at.y() - centre.y()), down);
  // And it is drawn there, not only projected there.
  QVERIFY(HasHueOf(view->Picture(), at, ModelView::SelectionColour()));
}

void KepnavView::theSectionRemovesWhatIsInFrontOfIt() {
  QFETCH(Drawn, drawn);
  Scene scene;
  scene.boxes = {Box("P/Near", {-1, 0, -1}, {1, 1, 1}), Box("P/Far", {-3, 5, -3}, {3, 6, 3})};
  scene.selected = {"P/Near"};
  const auto view = ShownView(drawn, scene);
  const QPoint middle = view->ToPixel({0, 0, 0});
  QVERIFY(HasHueOf(view->Picture(), middle, ModelView::SelectionColour()));
  // Keep what lies beyond y = 3: the near part is cut away, the far one shows.
  view->SetSection(std::array<double, 4>{0, 1, 0, -3});
  const QImage cut = view->Picture();
  QVERIFY(HasHueOf(cut, middle, ModelView::PlainColour()));
  SaveScreenshot(cut, "view-section" + Suffix(drawn));
  view->SetSection(std::nullopt);
  QVERIFY(HasHueOf(view->Picture(), middle, ModelView::SelectionColour()));
}

void KepnavView::aHoverSendsOnlyTheColoursThatChange() {
  Scene scene;
  for (int i = 0; i < 1000; ++i) {
    const double x = i % 40, y = i / 40;
    scene.boxes.push_back({"P/B" + std::to_string(i), {x, y, 0}, {x + 0.8, y + 0.8, 0.8}});
  }
  const auto view = ShownView(Drawn::OpenGL, scene, StandardView::Top);
  QVERIFY(!view->Picture().isNull());
  const GlViewRenderer* renderer = view->GlRenderer();
  QVERIFY(renderer);
  QVERIFY(renderer->GeometrySent());
  QCOMPARE(renderer->ColoursSent(), std::size_t{1000});
  // The pointer over a part pre-highlights it: its colour alone is sent.
  view->SetHitTest([&scene](const Vec3& o, const Vec3& d) {
    std::string nearest;
    double best = 1e300;
    for (const SceneBox& b : scene.boxes) {
      double in = 0, out = 1e300;
      for (int a = 0; a < 3; ++a) {
        double t0 = (b.min[a] - o[a]) / d[a], t1 = (b.max[a] - o[a]) / d[a];
        if (t0 > t1) std::swap(t0, t1);
        in = std::max(in, t0);
        out = std::min(out, t1);
      }
      if (in <= out && in < best) best = in, nearest = b.path;
    }
    return nearest;
  });
  const QPoint over = view->ToPixel(Centre(scene.boxes[500]));
  QTest::mouseMove(view.get(), over);
  QCOMPARE(view->Style().hovered, std::string("P/B500"));
  QVERIFY(HasHueOf(view->Picture(), over, ModelView::HoverColour()));
  QVERIFY(!renderer->GeometrySent());
  QCOMPARE(renderer->ColoursSent(), std::size_t{1});
  // Nothing changed: nothing sent.
  view->Picture();
  QCOMPARE(renderer->ColoursSent(), std::size_t{0});
  // On to the next part: the two colours that changed.
  QTest::mouseMove(view.get(), view->ToPixel(Centre(scene.boxes[501])));
  view->Picture();
  QCOMPARE(renderer->ColoursSent(), std::size_t{2});
}

void KepnavView::theTriadTurnsTheViewToTheSideClicked_data() {
  QTest::addColumn<int>("axis");
  QTest::addColumn<bool>("shift");
  QTest::addColumn<StandardView>("expected");
  QTest::newRow("z: top") << 2 << false << StandardView::Top;
  QTest::newRow("shift z: bottom") << 2 << true << StandardView::Bottom;
  QTest::newRow("x: right") << 0 << false << StandardView::Right;
  QTest::newRow("shift y: front") << 1 << true << StandardView::Front;
}

void KepnavView::theTriadTurnsTheViewToTheSideClicked() {
  QFETCH(int, axis);
  QFETCH(bool, shift);
  QFETCH(StandardView, expected);
  Scene scene;
  scene.boxes = {Box("P/A", {0, 0, 0}, {1, 1, 1})};
  // From the isometric view every axis end stands apart from the others.
  const auto view = ShownView(Drawn::OpenGL, scene, StandardView::Iso);
  ViewTriad* triad = view->Triad();
  QVERIFY(triad->isVisible());
  QTest::mouseClick(triad, Qt::LeftButton, shift ? Qt::ShiftModifier : Qt::NoModifier,
                    triad->EndOf(axis));
  const CameraPose wanted = view->Camera().PoseOf(expected);
  QTRY_VERIFY(std::abs(view->Camera().Pose().pitch - wanted.pitch) < 1e-6 &&
              std::abs(std::remainder(view->Camera().Pose().yaw - wanted.yaw, 6.283185307179586)) <
                  1e-6);
  QCOMPARE(view->Followed().standard, std::string(NameOf(expected)));
}

void KepnavView::dragAndWheelKeepThePointUnderTheCursor() {
  Scene scene;
  scene.boxes = {Box("P/Centre", {-1, -1, -1}, {1, 1, 1}), Box("P/East", {5, -1, -1}, {7, 1, 1})};
  const auto view = ShownView(Drawn::OpenGL, scene);
  // The front side of the east part, where the person presses.
  const Vec3 point{6, -1, 0.5};
  const QPoint pressed = view->ToPixel(point);
  const double yaw = view->Camera().Pose().yaw;
  QTest::mousePress(view.get(), Qt::LeftButton, Qt::NoModifier, pressed);
  for (int step = 1; step <= 4; ++step) {
    const QPoint at = pressed + QPoint(10 * step, 5 * step);
    QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view.get(), &move);
  }
  QTest::mouseRelease(view.get(), Qt::LeftButton, Qt::NoModifier, pressed + QPoint(40, 20));
  QVERIFY(std::abs(view->Camera().Pose().yaw - yaw) > 0.2);  // it turned
  QVERIFY((view->ToPixel(point) - pressed).manhattanLength() <= 1);
  // The wheel comes closer to the point under the cursor, which stays where it is.
  const QPoint under = view->ToPixel(point);
  const double distance = view->Camera().Pose().distance;
  QWheelEvent wheel(under, view->mapToGlobal(under), QPoint(), QPoint(0, 240), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(view.get(), &wheel);
  QVERIFY(view->Camera().Pose().distance < distance * 0.8);
  QVERIFY((view->ToPixel(point) - under).manhattanLength() <= 1);
}

void KepnavView::theBikeIsShownShadedWithEdges() {
  GuiDriver driver;
  ModelView* view = driver.Window().View();
  QVERIFY2(view->UsesOpenGL(), qPrintable(view->WhyNoOpenGL()));
  QVERIFY(view->Frame().edges);  // the bike's parts are large enough on the screen for them
  driver.ClickTree("Bike/Frame");
  const QImage image = view->Picture();
  QVERIFY(HasHueOf(image, driver.PixelOf("Bike/Frame/TopTube"), ModelView::SelectionColour()));
  QVERIFY(HasHueOf(image, driver.PixelOf("Bike/Saddle"), ModelView::PlainColour()));
  SaveScreenshot(driver.Window().grab().toImage(), "view-bike");
  QVERIFY(driver.Close());
}

void KepnavView::renderDrawsTheWindowsViewWithNoDisplay() {
  QTemporaryDir folder;
  const QString file = folder.filePath("front.png");
  QProcess render;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove("DISPLAY");
  // Under the address sanitizer: Mesa's driver leaks a few hundred bytes a process and is unloaded
  // before the report, which then cannot name it for a suppression (see main for this process).
  environment.insert("ASAN_OPTIONS", "detect_leaks=0");
  render.setProcessEnvironment(environment);
  render.start(KEPNAV_PROGRAM, {"--plugin", KEPNAV_SAMPLES_PLUGIN, "render", "--view", "front",
                                "--size", "640x400", "--select", "Bike/Saddle", "--out", file});
  QVERIFY(render.waitForFinished(60000));
  const QString said = render.readAllStandardError();
  QVERIFY2(render.exitCode() == 0 && !said.contains("software"), qPrintable(said));
  const QImage rendered(file);
  QCOMPARE(rendered.size(), QSize(640, 400));
  // The window's view of the same session, the same size and view.
  GuiDriver driver;
  driver.ClickTree("Bike/Saddle");
  ModelView view;
  view.resize(640, 400);
  view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  view.SetScene(driver.Window().View()->CurrentScene());
  view.ShowStandardView(StandardView::Front, false);
  const QImage shown = view.Picture().convertToFormat(QImage::Format_RGB32);
  int differ = 0;
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 640; ++x) {
      const QColor a = rendered.pixelColor(x, y), b = shown.pixelColor(x, y);
      if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
              std::abs(a.blue() - b.blue()) >
          48)
        ++differ;
    }
  QVERIFY2(differ < 640 * 400 / 100, qPrintable(QString::number(differ) + " pixels differ"));
  SaveScreenshot(rendered, "render-front");
  QVERIFY(driver.Close());
}

namespace {

/// `kepnav render` with these arguments, into `file`, with no display.
bool Render(const QStringList& arguments, const QString& file) {
  QProcess render;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove("DISPLAY");
  environment.insert("ASAN_OPTIONS", "detect_leaks=0");  // Mesa's, as above
  render.setProcessEnvironment(environment);
  render.start(KEPNAV_PROGRAM, QStringList{"--plugin", KEPNAV_SAMPLES_PLUGIN, "render"} +
                                   arguments + QStringList{"--out", file});
  if (!render.waitForFinished(60000) || render.exitCode() != 0) {
    qWarning("%s", render.readAllStandardError().constData());
    return false;
  }
  return true;
}

}  // namespace

void KepnavView::theViewIsSessionStateRecordedAndFollowed() {
  GuiDriver driver;
  ModelView* view = driver.Window().View();
  const auto transcript = [&] { return driver.Window().Transcript()->Text(); };
  // View → Front is a session action, and the view turns as the session says.
  const auto front = std::find_if(view->ViewActions().begin(), view->ViewActions().end(),
                                  [](QAction* a) { return a->objectName() == "ViewFront"; });
  QVERIFY(front != view->ViewActions().end());
  (*front)->trigger();
  driver.Settle();
  QVERIFY2(transcript().contains("<window>:1: view front"), qPrintable(transcript()));
  QCOMPARE(driver.Session().Host().View().now.standard, std::string("front"));
  QTRY_VERIFY(std::abs(view->Camera().Pose().yaw) < 1e-9 &&
              std::abs(view->Camera().Pose().pitch) < 1e-9);
  // An orbit is recorded as the camera where the person left it.
  const QPoint from = driver.PixelOf("Bike/Saddle");
  QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, from);
  QMouseEvent move(QEvent::MouseMove, from + QPoint(60, 0), view->mapToGlobal(from + QPoint(60, 0)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view, &move);
  QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, from + QPoint(60, 0));
  driver.Settle();
  QVERIFY2(transcript().contains("<window>:2: view camera "), qPrintable(transcript()));
  const ViewState& state = driver.Session().Host().View().now;
  QVERIFY(state.camera && state.standard.empty());
  QCOMPARE((*state.camera)[0], view->Camera().Pose().yaw);
  // The section's slider moves the plane; let go, it is a session action.
  driver.Window().Act({"view", "section", "y", "0"});
  driver.Settle();
  QSlider* slider = view->SectionSlider();
  QVERIFY(slider->isVisible());
  SaveScreenshot(driver.Window().grab().toImage(), "view-section-window");
  slider->setSliderDown(true);
  slider->setValue(slider->maximum());
  slider->setSliderDown(false);
  driver.Settle();
  const double farthest = view->CurrentScene().geometry->max[1];
  QCOMPARE(driver.Session().Host().View().now.sectionOffset, farthest);
  QVERIFY2(transcript().contains("view section y "), qPrintable(transcript()));
  driver.Window().Act({"view", "section", "off"});
  driver.Settle();
  QVERIFY(!slider->isVisible());
  // What a line asks, the view does: isolation.
  driver.Window().Act({"view", "isolate", "Bike/Saddle"});
  driver.Settle();
  QCOMPARE(view->Style().isolated, std::vector<std::string>{"Bike/Saddle"});
  QCOMPARE(view->Style().others, Others::Hidden);
  QVERIFY(driver.Close());
}

void KepnavView::aScriptsViewIsWhatTheWindowAndRenderShow() {
  QTemporaryDir folder;
  const QString script = folder.filePath("view.kepsession");
  {
    QFile file(script);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(
        "view front\nview section y 0\nview perspective off\nview save cut\nview top\n"
        "view restore cut\n");
  }
  QVERIFY(Render({"--script", script, "--size", "640x400"}, folder.filePath("script.png")));
  QVERIFY(Render({"--view", "front", "--section", "y:0", "--size", "640x400"},
                 folder.filePath("options.png")));
  // Perspective off is the script's alone: the pictures differ by it, so draw the options' one
  // orthographically as well through a second script.
  const QString ortho = folder.filePath("ortho.kepsession");
  {
    QFile file(ortho);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("view perspective off\n");
  }
  QVERIFY(Render({"--script", ortho, "--view", "front", "--section", "y:0", "--size", "640x400"},
                 folder.filePath("options.png")));
  QCOMPARE(QImage(folder.filePath("script.png")), QImage(folder.filePath("options.png")));
  // The window plays the same script to the same view.
  GuiDriver driver(script.toStdString());
  QTest::mouseClick(driver.Window().Transcript()->RunButton(), Qt::LeftButton);
  driver.Settle();
  ModelView* view = driver.Window().View();
  QCOMPARE(view->Followed().sectionAxis, std::string("y"));
  QVERIFY(!view->Camera().Perspective());
  QTRY_VERIFY(std::abs(view->Camera().Pose().yaw) < 1e-9 &&
              std::abs(view->Camera().Pose().pitch) < 1e-9);
  // Seen from the front with the front half cut away, a click meets only what lies behind y = 0.
  const std::string hit = view->PathAt(view->ToPixel({0, -100, 500}));
  if (!hit.empty()) {
    const KEPProductObject* object = driver.Session().Session().Model().FindObject(hit);
    QVERIFY(object);
    for (const KEPBox& box : object->WorldBoxes())
      QVERIFY2(box.at[1] + box.size[1] >= 0, hit.c_str());
  }
  QVERIFY(driver.Close());
}

// OpenGL needs a display: this test starts a virtual one of its own.
int main(int argc, char** argv) {
  // Mesa's software driver stays loaded to the end, so that what it leaks is named in a leak
  // report and tests/lsan.supp can leave it out; unloaded, its frames are unknown.
  dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_LAZY | RTLD_NODELETE);
  XvfbDisplay display;
  std::string error;
  if (!display.Start(error)) {
    std::fprintf(stderr, "KepnavViewTest: %s\n", error.c_str());
    return 1;
  }
  QApplication app(argc, argv);
  KepnavView test;
  return RunTests(test, argc, argv);
}
#include "KepnavViewTest.moc"
