#include "ModelView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QRubberBand>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace kepnav::gui {
namespace {

// A press that moves less than this is a click, not a drag.
constexpr int kClickSlop = 4;
constexpr double kTurnPerPixel = 0.01;

struct Face {
  int corners[4];
  Vec3 normal;
};

// Corner i of a box takes max on axis a when bit a of i is set.
constexpr Face kFaces[6] = {
    {{0, 2, 6, 4}, {-1, 0, 0}}, {{1, 5, 7, 3}, {1, 0, 0}},  {{0, 4, 5, 1}, {0, -1, 0}},
    {{2, 3, 7, 6}, {0, 1, 0}},  {{0, 1, 3, 2}, {0, 0, -1}}, {{4, 6, 7, 5}, {0, 0, 1}},
};

Vec3 Corner(const SceneBox& b, int i) {
  return {i & 1 ? b.max[0] : b.min[0], i & 2 ? b.max[1] : b.min[1], i & 4 ? b.max[2] : b.min[2]};
}

struct DrawnFace {
  QPolygonF polygon;
  double depth;
  QColor colour;
};

}  // namespace

QColor ModelView::PlainColour() { return {150, 160, 175}; }
QColor ModelView::HighlightColour() { return {40, 170, 90}; }
QColor ModelView::SelectionColour() { return {255, 140, 0}; }
QColor ModelView::TintColour(Tint tint) {
  switch (tint) {
    case Tint::OnlyInContext:
      return {50, 110, 230};
    case Tint::OnlyInCompared:
      return {200, 60, 170};
    case Tint::Changed:
      return {225, 190, 20};
    case Tint::None:
      break;
  }
  return PlainColour();
}

ModelView::ModelView(QWidget* parent) : QWidget(parent) {
  setObjectName("ModelView");
  setFocusPolicy(Qt::StrongFocus);
  setMinimumSize(320, 240);
  setAutoFillBackground(false);
}

void ModelView::SetScene(Scene scene) {
  _scene = std::move(scene);
  if (!_fitted && !_scene.boxes.empty()) FitAll();
  update();
}

void ModelView::FitAll() {
  _moved = false;
  _camera.SetViewport(width(), height());
  if (auto bounds = _scene.Bounds()) {
    _camera.Fit(bounds->first, bounds->second);
    _fitted = true;
  }
  update();
}

QPoint ModelView::ToPixel(const Vec3& point) const {
  const ScreenPoint s = _camera.Project(point);
  return {static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y))};
}

std::string ModelView::PathAt(const QPoint& pixel) const {
  Vec3 origin, direction;
  _camera.Ray(pixel.x() + 0.5, pixel.y() + 0.5, origin, direction);
  return _hit ? _hit(origin, direction) : std::string();
}

void ModelView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(rect(), QColor(238, 241, 245));
  if (_scene.boxes.empty()) {
    painter.setPen(QColor(110, 110, 110));
    painter.drawText(rect(), Qt::AlignCenter, tr("No part has a shape to show"));
    return;
  }
  const Vec3 viewer = _camera.TowardsViewer();
  std::vector<DrawnFace> faces;
  faces.reserve(_scene.boxes.size() * 3);
  for (const SceneBox& box : _scene.boxes) {
    const Mark mark = _scene.MarkOf(box);
    const QColor base = mark == Mark::Selected      ? SelectionColour()
                        : mark == Mark::Highlighted ? HighlightColour()
                                                    : TintColour(_scene.TintOf(box));
    ScreenPoint corners[8];
    for (int i = 0; i < 8; ++i) corners[i] = _camera.Project(Corner(box, i));
    for (const Face& f : kFaces) {
      const double facing =
          f.normal[0] * viewer[0] + f.normal[1] * viewer[1] + f.normal[2] * viewer[2];
      if (facing <= 1e-9) continue;  // turned away: hidden behind the box's own front faces
      DrawnFace drawn;
      drawn.depth = 0;
      for (int c : f.corners) {
        drawn.polygon << QPointF(corners[c].x, corners[c].y);
        drawn.depth += corners[c].depth / 4;
      }
      // The more a face looks at the viewer, the lighter; the hue stays that of the mark.
      drawn.colour = base.darker(100 + static_cast<int>(std::lround(45 * (1 - facing))));
      faces.push_back(std::move(drawn));
    }
  }
  // Far faces first, so that nearer ones cover them.
  std::stable_sort(faces.begin(), faces.end(),
                   [](const DrawnFace& a, const DrawnFace& b) { return a.depth > b.depth; });
  for (const DrawnFace& f : faces) {
    painter.setPen(QPen(f.colour.darker(160), 1));
    painter.setBrush(f.colour);
    painter.drawPolygon(f.polygon);
  }
}

void ModelView::resizeEvent(QResizeEvent*) {
  _camera.SetViewport(width(), height());
  // Until the person moves the view, it keeps the whole product in sight.
  if (!_moved) FitAll();
}

void ModelView::mousePressEvent(QMouseEvent* event) {
  _dragging = event->button();
  _pressedAt = _lastAt = event->position().toPoint();
}

void ModelView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  const QPoint delta = at - _lastAt;
  _lastAt = at;
  if (_dragging == Qt::RightButton) {
    _camera.Rotate(delta.x() * kTurnPerPixel, delta.y() * kTurnPerPixel);
    _moved = true;
    update();
  } else if (_dragging == Qt::MiddleButton) {
    _camera.Pan(delta.x(), delta.y());
    _moved = true;
    update();
  } else if (_dragging == Qt::LeftButton && (at - _pressedAt).manhattanLength() > kClickSlop) {
    if (!_band) _band = new QRubberBand(QRubberBand::Rectangle, this);
    _band->setGeometry(QRect(_pressedAt, at).normalized());
    _band->show();
  }
}

void ModelView::mouseReleaseEvent(QMouseEvent* event) {
  const Qt::MouseButton was = _dragging;
  _dragging = Qt::NoButton;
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
  emit Clicked(PathAt(at), (event->modifiers() & Qt::ControlModifier) != 0);
}

void ModelView::wheelEvent(QWheelEvent* event) {
  const double steps = event->angleDelta().y() / 120.0;
  const QPointF at = event->position();
  _camera.Zoom(std::pow(1.2, steps), at.x(), at.y());
  _moved = true;
  update();
}

void ModelView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F) {
    FitAll();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace kepnav::gui
