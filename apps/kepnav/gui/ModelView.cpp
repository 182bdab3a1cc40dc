/*
 * Shows a product model in a widget and turns mouse, keys and menu actions into camera moves,
 * picks and view commands. An OpenGL surface or, failing that, a software one draws what Frame()
 * gathers from the scene, the colours, the camera and the section. Commands go through Request:
 * with _ask set their words are sent out and nothing changes here until Follow gets the new state;
 * without it they are applied to the last state at once. Follow acts on the differences from the
 * state before. Camera moves by hand take effect directly and are recorded when they end.
 */
#include "ModelView.h"

#include "ViewSurfaces.h"
#include "ViewTriad.h"

#include <QAction>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRubberBand>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

namespace kepnav::gui {
namespace {

// A press that moves less than this is a click, not a drag.
constexpr int kClickSlop = 4;
constexpr double kTurnPerPixel = 0.01;
constexpr int kAnimationMs = 300;
constexpr int kSliderSteps = 1000;

QColor ToQColor(const Rgb& c) { return {c[0], c[1], c[2]}; }

/// A number as a session line writes it, to ten significant digits.
std::string Number(double value) { return QString::number(value, 'g', 10).toStdString(); }

/// Offsets tried around a pixel, nearest first, when no part is right under it.
constexpr int kNear[][2] = {{2, 0},  {-2, 0}, {0, 2}, {0, -2}, {2, 2}, {-2, -2},
                            {2, -2}, {-2, 2}, {4, 0}, {-4, 0}, {0, 4}, {0, -4}};

// The bits of `i` choose the low or high side of the three axes, so 0 to 7 visit the eight
// corners: 5 is binary 101, giving high x, low y and high z.
Vec3 Corner(const SceneBox& b, int i) {
  return {i & 1 ? b.max[0] : b.min[0], i & 2 ? b.max[1] : b.min[1], i & 4 ? b.max[2] : b.min[2]};
}

/// Where along the ray it enters the box, if it does (a slab test).
std::optional<double> Enters(const Vec3& o, const Vec3& d, const Vec3& lo, const Vec3& hi) {
  // The ray's stay inside the box is narrowed axis by axis. Starting at 0 makes an origin inside
  // the box answer 0 and a box wholly behind the ray fail.
  double near = 0, far = std::numeric_limits<double>::infinity();
  for (int a = 0; a < 3; ++a) {
    // A ray parallel to this pair of sides never crosses them, and dividing by its component would
    // give infinities or NaN. It misses when it starts outside them; otherwise this axis sets no
    // limit.
    if (std::abs(d[a]) < 1e-300) {
      if (o[a] < lo[a] || o[a] > hi[a]) return std::nullopt;
      continue;
    }
    double t0 = (lo[a] - o[a]) / d[a], t1 = (hi[a] - o[a]) / d[a];
    // A ray running towards lower coordinates meets the high side first.
    if (t0 > t1) std::swap(t0, t1);
    near = std::max(near, t0);
    far = std::min(far, t1);
    if (near > far) return std::nullopt;
  }
  return near;
}

/// Where along the ray it meets the triangle, if it does.
std::optional<double> Meets(const Vec3& o, const Vec3& d, const float* p) {
  // The Möller–Trumbore test: `p` holds nine floats, three corners, and `u` and `v` are the hit's
  // weights along the two edges from the first. For corners (0,0,0), (4,0,0), (0,4,0) and a ray
  // from (1,1,5) along (0,0,-1), det is 16, u and v are 0.25 and t is 5.
  const Vec3 a{p[0], p[1], p[2]}, e1{p[3] - a[0], p[4] - a[1], p[5] - a[2]},
      e2{p[6] - a[0], p[7] - a[1], p[8] - a[2]};
  const Vec3 h{d[1] * e2[2] - d[2] * e2[1], d[2] * e2[0] - d[0] * e2[2],
               d[0] * e2[1] - d[1] * e2[0]};
  const double det = e1[0] * h[0] + e1[1] * h[1] + e1[2] * h[2];
  // The ray lies parallel to the triangle's plane, or the triangle has no area. The sign of det is
  // not tested, so a triangle is met from either side.
  if (std::abs(det) < 1e-300) return std::nullopt;
  const Vec3 s{o[0] - a[0], o[1] - a[1], o[2] - a[2]};
  const double u = (s[0] * h[0] + s[1] * h[1] + s[2] * h[2]) / det;
  if (u < 0 || u > 1) return std::nullopt;
  const Vec3 q{s[1] * e1[2] - s[2] * e1[1], s[2] * e1[0] - s[0] * e1[2],
               s[0] * e1[1] - s[1] * e1[0]};
  const double v = (d[0] * q[0] + d[1] * q[1] + d[2] * q[2]) / det;
  if (v < 0 || u + v > 1) return std::nullopt;
  const double t = (e2[0] * q[0] + e2[1] * q[1] + e2[2] * q[2]) / det;
  if (t < 0) return std::nullopt;
  return t;
}

}  // namespace

QColor ModelView::PlainColour() { return ToQColor(palette::kPlain); }
QColor ModelView::HighlightColour() { return ToQColor(palette::kHighlight); }
QColor ModelView::SelectionColour() { return ToQColor(palette::kSelection); }
QColor ModelView::HoverColour() { return ToQColor(palette::kHover); }
QColor ModelView::TintColour(Tint tint) { return ToQColor(palette::TintColour(tint)); }

ModelView::ModelView(QWidget* parent) : QWidget(parent) {
  setObjectName("ModelView");
  setFocusPolicy(Qt::StrongFocus);
  setMinimumSize(320, 240);
  // Without tracking, Qt sends moves only while a button is down, and nothing would light up under
  // a bare pointer.
  setMouseTracking(true);
  QString why;
  if (OpenGLAvailable(why)) {
    _gl = new GlSurface([this] { return Frame(); }, this);
    connect(_gl, &GlSurface::Failed, this, &ModelView::FallBack);
  } else {
    FallBack(why);
  }
  _animation = new QVariantAnimation(this);
  _animation->setStartValue(0.0);
  _animation->setEndValue(1.0);
  _animation->setDuration(kAnimationMs);
  _animation->setEasingCurve(QEasingCurve::InOutCubic);
  connect(_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    const double t = value.toDouble();
    CameraPose pose;
    // The remainder folds the difference into half a turn either way, so the view takes the
    // shorter way round: from 6.0 to 0.2 it turns by about +0.48, not by -5.8.
    pose.yaw = _from.yaw + std::remainder(_to.yaw - _from.yaw, 2 * 3.14159265358979323846) * t;
    pose.pitch = _from.pitch + (_to.pitch - _from.pitch) * t;
    for (int i = 0; i < 3; ++i)
      pose.target[i] = _from.target[i] + (_to.target[i] - _from.target[i]) * t;
    // The distance in proportion, so that a long way out and back reads as an even move.
    pose.distance = _from.distance * std::pow(_to.distance / _from.distance, t);
    _camera.SetPose(pose);
    // Already false at the last value, so that frame has its edges and the Rest that follows finds
    // nothing to do.
    _moving = t < 1;
    Redraw();
  });
  connect(_animation, &QVariantAnimation::finished, this, &ModelView::Rest);
  // A wheel has no release to mark its end, so the camera is recorded once 400 ms pass without
  // another notch.
  _cameraSettles = new QTimer(this);
  _cameraSettles->setSingleShot(true);
  _cameraSettles->setInterval(400);
  connect(_cameraSettles, &QTimer::timeout, this, [this] {
    Rest();
    RecordCamera();
  });
  // The section's plane along its axis, across what the product spans.
  _slider = new QSlider(Qt::Horizontal, this);
  _slider->setObjectName("SectionSlider");
  _slider->setRange(0, kSliderSteps);
  _slider->setToolTip(tr("Moves the section plane"));
  _slider->hide();
  connect(_slider, &QSlider::valueChanged, this, &ModelView::SliderMoved);
  // Letting go need not change the value, so valueChanged alone would miss it; this call turns the
  // final place into an action.
  connect(_slider, &QSlider::sliderReleased, this, [this] { SliderMoved(_slider->value()); });
  _triad = new ViewTriad(
      _camera, [this](StandardView v) { AskStandardView(v); }, this);
  BuildActions();
}

ModelView::~ModelView() = default;

// Reached from the constructor when OpenGL is not available, or later by the surface's own Failed
// signal. In the second case the surface may still be running the code that sent the signal, hence
// deleteLater() instead of delete. A repeated call just replaces the reason.
void ModelView::FallBack(const QString& why) {
  _whyNot = why;
  if (_gl) {
    _gl->hide();
    _gl->deleteLater();
    _gl = nullptr;
  }
  if (!_software) {
    _software = new SoftwareSurface([this] { return Frame(); }, why, this);
    // The resize that would have placed this surface may be long over, so it takes the widget's
    // present size here.
    _software->setGeometry(rect());
    _software->show();
    // Over the surface that came last, as over the first.
    if (_triad) _triad->raise();
    if (_slider) _slider->raise();
  }
}

void ModelView::BuildActions() {
  const auto add = [this](const QString& text, const QString& name, const QKeySequence& key,
                          auto&& slot) {
    auto* action = new QAction(text, this);
    action->setObjectName(name);
    action->setShortcut(key);
    // The keys are bare letters and digits, so they act only while the view or a child of it has
    // the focus; typing in another part of the window is left alone.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(action, &QAction::triggered, this, slot);
    addAction(action);
    _actions.push_back(action);
    return action;
  };
  add(tr("Fit &Selection"), "FitSelection", QKeySequence(Qt::Key_S), [this] { FitSelection(); });
  struct Standard {
    const char* text;
    const char* name;
    Qt::Key key;
    StandardView view;
  };
  static constexpr Standard kViews[] = {
      {QT_TR_NOOP("&Front"), "ViewFront", Qt::Key_1, StandardView::Front},
      {QT_TR_NOOP("&Back"), "ViewBack", Qt::Key_2, StandardView::Back},
      {QT_TR_NOOP("&Left"), "ViewLeft", Qt::Key_3, StandardView::Left},
      {QT_TR_NOOP("&Right"), "ViewRight", Qt::Key_4, StandardView::Right},
      {QT_TR_NOOP("&Top"), "ViewTop", Qt::Key_5, StandardView::Top},
      {QT_TR_NOOP("Botto&m"), "ViewBottom", Qt::Key_6, StandardView::Bottom},
      {QT_TR_NOOP("&Isometric"), "ViewIso", Qt::Key_0, StandardView::Iso},
  };
  for (const Standard& s : kViews)
    add(tr(s.text), s.name, QKeySequence(s.key), [this, v = s.view] { AskStandardView(v); });
  _perspective = add(tr("&Perspective"), "Perspective", QKeySequence(Qt::Key_P), [this](bool on) {
    Request({"view", "perspective", on ? "on" : "off"},
            [](ViewState& state, const std::vector<std::string>& words) {
              state.perspective = words[2] == "on";
            });
  });
  _perspective->setCheckable(true);
  _perspective->setChecked(_camera.Perspective());
  struct Cut {
    const char* text;
    const char* name;
    const char* axis;
  };
  static constexpr Cut kCuts[] = {{QT_TR_NOOP("Section along &X"), "SectionX", "x"},
                                  {QT_TR_NOOP("Section along &Y"), "SectionY", "y"},
                                  {QT_TR_NOOP("Section along &Z"), "SectionZ", "z"}};
  for (const Cut& c : kCuts)
    add(tr(c.text), c.name, QKeySequence(), [this, axis = c.axis] {
      // Through the middle of what is drawn; the slider then moves it.
      const double middle = _scene.geometry ? _scene.geometry->Centre()[axis[0] - 'x'] : 0;
      // The axis letter less 'x' gives the component, 0 to 2. The words then read, for instance,
      // "view section y 12.5", and the change below takes the axis from word 2 and the offset from
      // word 3.
      Request({"view", "section", axis, Number(middle)},
              [](ViewState& state, const std::vector<std::string>& words) {
                state.sectionAxis = words[2];
                state.sectionOffset = std::strtod(words[3].c_str(), nullptr);
              });
    });
  add(tr("Section &Off"), "SectionOff", QKeySequence(), [this] {
    Request({"view", "section", "off"},
            [](ViewState& state, const std::vector<std::string>&) { state.sectionAxis.clear(); });
  });
  QAction* right = add(
      tr("Orbit with the Right &Button"), "OrbitRight", QKeySequence(),
      [this](bool on) { SetMouseLayout(on ? MouseLayout::RightOrbits : MouseLayout::LeftOrbits); });
  right->setCheckable(true);
  QAction* edges =
      add(tr("&Edges"), "Edges", QKeySequence(Qt::Key_E), [this](bool on) { SetEdges(on); });
  edges->setCheckable(true);
  edges->setChecked(_edges);
}

ViewFrame ModelView::Frame() const {
  ViewFrame frame;
  // The frame borrows the geometry and the colours, so it must not be kept past the next change of
  // scene.
  frame.geometry = _scene.geometry.get();
  frame.colours = &_colours;
  frame.viewProjection = _camera.ViewProjection();
  frame.view = _camera.ViewMatrix();
  // While the camera moves, the edges wait: on a software renderer they cost as much again as the
  // sides, and the eye does not miss them until the view rests.
  frame.edges = _edges && !_moving && _scene.geometry && EdgesShowAt(*_scene.geometry, _camera);
  frame.section = _section;
  frame.width = std::max(width(), 1);
  frame.height = std::max(height(), 1);
  return frame;
}

const GlViewRenderer* ModelView::GlRenderer() const { return _gl ? _gl->Renderer() : nullptr; }

QImage ModelView::Picture() {
  if (_gl) return _gl->grabFramebuffer();
  return _software ? _software->Picture() : QImage();
}

// update() merely asks for a paint, and Qt merges requests made before it comes, so callers may
// redraw several times in a row at little cost.
void ModelView::Redraw() {
  if (_gl) _gl->update();
  if (_software) _software->update();
  if (_triad) _triad->update();
}

// Ends a move by drag, wheel or animation. Whichever caller first finds the flag set clears it and
// redraws; later ones do nothing.
void ModelView::Rest() {
  if (!std::exchange(_moving, false)) return;
  Redraw();  // with the edges again
}

void ModelView::Recolour() {
  // Colours run parallel to the geometry's parts and the scene's looks: one index means the same
  // part in the three lists. They are therefore made anew whenever the scene is replaced.
  _colours = PartColours(_scene, _style);
  Redraw();
}

void ModelView::SetScene(Scene scene) {
  _scene = std::move(scene);
  // A scene may come with boxes alone. They are then made into geometry, with one look for each
  // box in the same order, so that the rest of the class need not tell the two kinds apart.
  if (!_scene.geometry) {
    _scene.geometry = GeometryOfBoxes(_scene.boxes);
    _scene.looks.clear();
    for (const SceneBox& box : _scene.boxes) _scene.looks.push_back({box.path, true, box.compared});
  }
  _camera.SetDepthRange(_scene.geometry->Centre(), _scene.geometry->Radius());
  _paths.Build(_scene);
  Recolour();
  // The first scene with something in it is fitted; later ones leave the camera where the person
  // has put it.
  if (!_fitted && !_scene.geometry->Empty()) FitAll();
}

void ModelView::SetStyle(const ViewStyle& style) {
  _style = style;
  Recolour();
}

void ModelView::SetEdges(bool on) {
  _edges = on;
  Redraw();
}

void ModelView::SetSection(const std::optional<std::array<double, 4>>& plane) {
  // No section is the plane 0, 0, 0, 1: its value is 1 at every point, so the tests for "cut away"
  // below need no special case.
  _section = plane ? *plane : std::array<double, 4>{0, 0, 0, 1};
  Redraw();
}

void ModelView::SetPerspective(bool on) {
  _camera.SetPerspective(on);
  Redraw();
}

void ModelView::MoveTo(const CameraPose& pose, bool animate) {
  // A running animation would write over the new pose at its next step. A fresh one starts from
  // wherever the camera has got to, so an interrupted move goes on without a jump.
  _animation->stop();
  if (!animate || !isVisible()) {
    _camera.SetPose(pose);
    Redraw();
    return;
  }
  _from = _camera.Pose();
  _to = pose;
  _animation->start();
}

std::vector<std::pair<Vec3, Vec3>> ModelView::DrawnBoxes(bool selectedOnly) const {
  if (!_scene.geometry) return {};
  // The gui:: is needed: inside the class the plain name finds this method and hides the free
  // function.
  if (!selectedOnly) return gui::DrawnBoxes(*_scene.geometry, _colours);
  // Alpha 0 stands for "not drawn", so clearing it for unselected parts in a copy of the colours
  // leaves just the boxes of selected ones. Parts hidden already stay out, selected or not.
  std::vector<Rgba> selected = _colours;
  for (std::size_t i = 0; i < selected.size() && i < _scene.looks.size(); ++i)
    if (_scene.MarkOf(_scene.looks[i].path) != Mark::Selected) selected[i][3] = 0;
  return gui::DrawnBoxes(*_scene.geometry, selected);
}

void ModelView::ShowStandardView(StandardView view, bool animate) {
  _camera.SetViewport(width(), height());
  _moved = true;  // the person chose this view: a resize keeps it
  MoveTo(_camera.FittedPose(_camera.PoseOf(view), DrawnBoxes(false)), animate);
}

// Clears _moved, so that resizes fit the product again until the person next moves the view. The
// pose is set without animation because resizeEvent calls this too. With nothing drawn _fitted is
// left as it was, and the first scene that has parts is still fitted.
void ModelView::FitAll() {
  _moved = false;
  _camera.SetViewport(width(), height());
  const auto boxes = DrawnBoxes(false);
  if (boxes.empty()) return;
  _camera.SetPose(_camera.FittedPose(_camera.Pose(), boxes));
  _fitted = true;
  Redraw();
}

void ModelView::FitSelection() {
  const auto boxes = DrawnBoxes(true);
  // With nothing selected in sight the key still does something useful: it shows the whole
  // product.
  if (boxes.empty()) return FitAll();
  _camera.SetViewport(width(), height());
  _moved = true;
  MoveTo(_camera.FittedPose(_camera.Pose(), boxes), true);
}

QPoint ModelView::ToPixel(const Vec3& point) const {
  const ScreenPoint s = _camera.Project(point);
  return {static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y))};
}

std::string ModelView::RayHit(double x, double y) const {
  if (!_hit) return {};
  Vec3 origin, direction;
  _camera.Ray(x, y, origin, direction);
  // The ray starts where it enters what the section keeps: what is cut away is not met.
  const auto& p = _section;
  const double kept = p[0] * origin[0] + p[1] * origin[1] + p[2] * origin[2] + p[3];
  const double along = p[0] * direction[0] + p[1] * direction[1] + p[2] * direction[2];
  if (kept < 0) {
    if (!(along > 0)) return {};  // it never enters
    // Moves the origin along the ray onto the plane. With the plane 1, 0, 0, -5, which keeps x
    // from 5 up, a ray from x = 2 along (1,0,0) has kept -3 and along 1, so it moves 3 and starts
    // at x = 5.
    for (int i = 0; i < 3; ++i) origin[i] += direction[i] * (-kept / along);
  }
  return _hit(origin, direction);
}

std::string ModelView::PathAt(const QPoint& pixel) const {
  // The half takes the ray through the middle of the pixel. Over empty background the offsets are
  // all tried, which makes 13 rays; the first that finds something ends the search, so thin parts
  // are easier to point at.
  const double x = pixel.x() + 0.5, y = pixel.y() + 0.5;
  std::string path = RayHit(x, y);
  for (const auto& d : kNear) {
    if (!path.empty()) break;
    path = RayHit(x + d[0], y + d[1]);
  }
  return path;
}

void ModelView::Hover(const QPoint& pixel) {
  std::string path = PathAt(pixel);
  // Most moves stay on the same object, and returning here spares them the recolouring and the
  // redraw.
  if (path == _style.hovered) return;
  // Only the parts under the old and the new pointed object change colour.
  std::vector<std::size_t> changed = _paths.PartsUnder(_style.hovered);
  const std::vector<std::size_t> now = _paths.PartsUnder(path);
  changed.insert(changed.end(), now.begin(), now.end());
  // Set after the old path's parts were collected and before the colours are worked out, since
  // PartColour reads the style: the old parts lose the hover colour and the new ones gain it.
  _style.hovered = std::move(path);
  for (std::size_t i : changed)
    if (i < _colours.size()) _colours[i] = PartColour(_scene, _style, i);
  Redraw();
}

// `change` is a plain function pointer, so the lambdas passed for it cannot capture anything and
// must read their values from `words`. The state thus gets what the command's text says, rounding
// included.
void ModelView::Request(const std::vector<std::string>& words,
                        void (*change)(ViewState&, const std::vector<std::string>&)) {
  if (_ask) {
    _ask(words);
    return;
  }
  ViewState next = _followed;
  change(next, words);
  Follow(next);
}

void ModelView::AskStandardView(StandardView view) {
  Request({"view", NameOf(view)}, [](ViewState& state, const std::vector<std::string>& words) {
    state.standard = words[1];
    // A standard view and a free camera replace each other; RecordCamera does the reverse and
    // clears the name.
    state.camera.reset();
  });
}

void ModelView::RecordCamera() {
  const CameraPose& p = _camera.Pose();
  // The order is yaw, pitch, the target's three coordinates, distance; Follow reads the six back
  // by the same positions, so the two must change together.
  const std::array<double, 6> camera{p.yaw,       p.pitch,     p.target[0],
                                     p.target[1], p.target[2], p.distance};
  if (!_ask) {
    _followed.camera = camera;
    _followed.standard.clear();
    return;
  }
  std::vector<std::string> words{"view", "camera"};
  for (double v : camera) words.push_back(Number(v));
  _ask(words);
}

void ModelView::Follow(const ViewState& state) {
  // Stored before anything is applied, because ShowSectionSlider below reads _followed and not
  // `state`.
  const ViewState was = std::exchange(_followed, state);
  if (state.perspective != was.perspective) {
    _camera.SetPerspective(state.perspective);
    const QSignalBlocker quiet(_perspective);
    _perspective->setChecked(state.perspective);
    Redraw();
  }
  if (state.sectionAxis != was.sectionAxis || state.sectionOffset != was.sectionOffset) {
    SetSection(SectionPlaneOf(state));
    ShowSectionSlider();
  }
  if (state.focus != was.focus || state.ghost != was.ghost) {
    _style.isolated = state.focus;
    // The ghost setting counts only while something is in focus; with no focus the other parts are
    // shown as usual.
    _style.others = state.focus.empty() ? Others::Shown
                    : state.ghost       ? Others::Ghosted
                                        : Others::Hidden;
    Recolour();
  }
  if (state.camera && state.camera != was.camera) {
    const auto& c = *state.camera;
    CameraPose pose{c[0], c[1], {c[2], c[3], c[4]}, c[5]};
    const CameraPose& now = _camera.Pose();
    // The camera the view itself recorded is where it already is.
    const bool there = std::abs(now.yaw - pose.yaw) < 1e-6 &&
                       std::abs(now.pitch - pose.pitch) < 1e-6 &&
                       std::abs(now.distance - pose.distance) <= 1e-6 * pose.distance;
    _moved = true;
    if (!there) MoveTo(pose, true);
  } else if (!state.standard.empty() && (state.standard != was.standard || was.camera)) {
    // A name that matches no standard view leaves the camera as it is.
    if (const auto view = StandardViewNamed(state.standard)) ShowStandardView(*view);
  }
}

std::optional<Vec3> ModelView::PointAt(const QPoint& pixel) const {
  if (!_scene.geometry) return std::nullopt;
  Vec3 o, d;
  _camera.Ray(pixel.x() + 0.5, pixel.y() + 0.5, o, d);
  const ViewGeometry& g = *_scene.geometry;
  // The nearest hit so far. A part whose box the ray enters no nearer than this is skipped without
  // looking at its triangles, which saves most of the work in a large model.
  double best = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < g.parts.size() && i < _colours.size(); ++i) {
    // Parts that are not drawn do not stop the ray, so the point comes from what is visible behind
    // them.
    if (_colours[i][3] == 0) continue;
    const ViewPart& part = g.parts[i];
    const auto enters = Enters(o, d, part.min, part.max);
    if (!enters || *enters >= best) continue;
    for (std::uint32_t c = part.firstCorner; c < part.firstCorner + part.corners; c += 3) {
      // `c` counts corners and a corner is three floats. In a part whose first corner is 30, the
      // second triangle starts at corner 33, which is float 99.
      const auto t = Meets(o, d, &g.corners[static_cast<std::size_t>(c) * 3]);
      if (!t || *t >= best) continue;
      const Vec3 at{o[0] + d[0] * *t, o[1] + d[1] * *t, o[2] + d[2] * *t};
      // A hit on the cut side is dropped without touching `best`, so a triangle farther along the
      // ray can still be the answer.
      if (_section[0] * at[0] + _section[1] * at[1] + _section[2] * at[2] + _section[3] < 0)
        continue;  // cut away
      best = *t;
    }
  }
  if (!std::isfinite(best)) return std::nullopt;
  return Vec3{o[0] + d[0] * best, o[1] + d[1] * best, o[2] + d[2] * best};
}

double ModelView::SectionOffsetAt(int value) const {
  if (!_scene.geometry || _followed.sectionAxis.empty()) return 0;
  const std::size_t a = static_cast<std::size_t>(_followed.sectionAxis.back() - 'x');
  const double lo = _scene.geometry->min[a], hi = _scene.geometry->max[a];
  // With a product from -20 to 80 along the axis, slider value 250 of 1000 gives -20 + 100 * 0.25
  // = 5.
  return lo + (hi - lo) * value / kSliderSteps;
}

void ModelView::ShowSectionSlider() {
  if (_followed.sectionAxis.empty() || !_scene.geometry) {
    _slider->hide();
    return;
  }
  const std::size_t a = static_cast<std::size_t>(_followed.sectionAxis.back() - 'x');
  const double lo = _scene.geometry->min[a], hi = _scene.geometry->max[a];
  // Setting the value would otherwise emit valueChanged, and SliderMoved would answer the state
  // just followed with a new request, its offset rounded to a slider step.
  const QSignalBlocker quiet(_slider);
  // The reverse of SectionOffsetAt. A product flat along the axis has no span to divide by, so the
  // slider then stands at 0.
  _slider->setValue(hi > lo ? static_cast<int>(std::lround((_followed.sectionOffset - lo) /
                                                           (hi - lo) * kSliderSteps))
                            : 0);
  _slider->show();
  _slider->raise();
}

void ModelView::SliderMoved(int value) {
  const double offset = SectionOffsetAt(value);
  if (_slider->isSliderDown()) {
    // While the person drags, the cut follows at once; the action comes when the slider is let go.
    ViewState live = _followed;
    // The offset changes in a copy: _followed keeps the value from before the drag, so that Follow
    // sees a difference when the final action comes.
    live.sectionOffset = offset;
    SetSection(SectionPlaneOf(live));
    return;
  }
  Request({"view", "section", _followed.sectionAxis, Number(offset)},
          [](ViewState& state, const std::vector<std::string>& words) {
            state.sectionOffset = std::strtod(words[3].c_str(), nullptr);
          });
}

void ModelView::resizeEvent(QResizeEvent*) {
  // No layout manages the children, so they are placed by hand here. The slider keeps 12 pixels
  // free on both sides until it reaches its full width: in a view 320 wide it is 296, from 384 on
  // it is 360.
  if (_gl) _gl->setGeometry(rect());
  if (_software) _software->setGeometry(rect());
  _slider->setGeometry(12, height() - 40, std::min(360, width() - 24), 24);
  _triad->move(width() - _triad->width() - 8, height() - _triad->height() - 8);
  _camera.SetViewport(width(), height());
  // Until the person moves the view, it keeps the whole product in sight.
  if (!_moved) FitAll();
}

void ModelView::mousePressEvent(QMouseEvent* event) {
  _animation->stop();
  _dragging = event->button();
  _dragged = false;
  _pressedAt = _lastAt = event->position().toPoint();
  // Settled at the press, so pressing or releasing Shift halfway does not turn a selection band
  // into an orbit or back.
  _banding = _dragging == Qt::LeftButton &&
             (_layout == MouseLayout::RightOrbits || (event->modifiers() & Qt::ShiftModifier));
  // The point under the cursor stays where it is while the view turns about it.
  _pivot = PointAt(_pressedAt).value_or(_camera.Pose().target);
}

void ModelView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  const QPoint delta = at - _lastAt;
  _lastAt = at;
  if (_dragging == Qt::NoButton) {
    Hover(at);
    return;
  }
  // Three pixels across and two down make 5 and start a drag; two and two make 4 and are still a
  // click. The flag stays set until the next press, so returning to the start does not make the
  // drag a click again.
  if ((at - _pressedAt).manhattanLength() > kClickSlop) _dragged = true;
  if (!_dragged) return;
  const Qt::MouseButton orbits =
      _layout == MouseLayout::LeftOrbits ? Qt::LeftButton : Qt::RightButton;
  if (_banding) {
    if (!_band) _band = new QRubberBand(QRubberBand::Rectangle, this);
    _band->setGeometry(QRect(_pressedAt, at).normalized());
    _band->show();
  } else if (_dragging == orbits) {
    _camera.Orbit(delta.x() * kTurnPerPixel, delta.y() * kTurnPerPixel, _pivot);
    _moved = _moving = true;
    Redraw();
  } else if (_dragging == Qt::MiddleButton) {
    _camera.Pan(delta.x(), delta.y());
    _moved = _moving = true;
    Redraw();
  }
}

void ModelView::mouseReleaseEvent(QMouseEvent* event) {
  const Qt::MouseButton was = _dragging;
  _dragging = Qt::NoButton;
  const Qt::MouseButton orbits =
      _layout == MouseLayout::LeftOrbits ? Qt::LeftButton : Qt::RightButton;
  // The end of an orbit or a pan: the whole drag is recorded as one camera, and returning here
  // keeps it from also counting as a click.
  if (_dragged && !_banding && (was == orbits || was == Qt::MiddleButton)) {
    Rest();
    RecordCamera();
    return;
  }
  if (was != Qt::LeftButton || event->button() != Qt::LeftButton) return;
  const QPoint at = event->position().toPoint();
  if (_band && _band->isVisible()) {
    _band->hide();
    // A part is in the band when its whole drawn box is.
    const QRect band = QRect(_pressedAt, at).normalized();
    std::vector<std::string> inside;
    for (const SceneBox& box : _scene.boxes) {
      bool all = true;
      for (int i = 0; i < 8 && all; ++i) all = band.contains(ToPixel(Corner(box, i)));
      // Boxes may share a path, and an object is to be told once.
      if (all && std::find(inside.begin(), inside.end(), box.path) == inside.end())
        inside.push_back(box.path);
    }
    // A part's faces come with the part: only the outermost objects are told.
    std::erase_if(inside, [&](const std::string& path) {
      return std::any_of(inside.begin(), inside.end(), [&](const std::string& other) {
        return other != path && IsUnder(path, other);
      });
    });
    if (!inside.empty()) emit Banded(inside);
    return;
  }
  // The path is empty when the click met nothing, and the signal is sent all the same. The flag
  // tells whether Ctrl was held.
  emit Clicked(PathAt(at), (event->modifiers() & Qt::ControlModifier) != 0);
}

void ModelView::wheelEvent(QWheelEvent* event) {
  _animation->stop();
  // An ordinary wheel notch is 120 units and gives a factor of 1.2. A finer wheel sending 30 gives
  // 1.2 to the power 0.25, about 1.047, so four such steps add up to one notch.
  const double steps = event->angleDelta().y() / 120.0;
  const QPointF at = event->position();
  _camera.Zoom(std::pow(1.2, steps), at.x(), at.y(), PointAt(at.toPoint()));
  _moved = _moving = true;
  Redraw();
  // Starting a running timer sets it back to its full time, so a quick series of notches is
  // recorded as one camera.
  _cameraSettles->start();
}

void ModelView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F) {
    FitAll();
    return;
  }
  // Passing other keys on lets the base class ignore them, so they reach the parent widget.
  QWidget::keyPressEvent(event);
}

}  // namespace kepnav::gui
