/*
 * Draws a small cross of the three axes as the camera sees them and turns clicks on it into
 * standard views. Painting and hit testing both ask the same function where an axis ends, so a
 * click lands on what is drawn as long as the widget is repainted when the camera turns. The
 * chosen view goes to a callback; the camera is only read here.
 */
#include "ViewTriad.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace kepnav::gui {
namespace {

// The middle is at 42, and an axis reaches at most 28 plus its disc's radius of 8, so 36: the
// drawing stays inside the square.
constexpr int kSide = 84;
constexpr double kLength = 28;
constexpr int kClickRadius = 10;

const QColor kAxisColours[3] = {{215, 50, 50}, {40, 160, 60}, {50, 100, 220}};
const char* const kAxisNames[3] = {"X", "Y", "Z"};

}  // namespace

ViewTriad::ViewTriad(const ViewCamera& camera, std::function<void(StandardView)> choose,
                     QWidget* parent)
    : QWidget(parent), _camera(camera), _choose(std::move(choose)) {
  setObjectName("ViewTriad");
  setFixedSize(kSide, kSide);
  setAttribute(Qt::WA_TranslucentBackground);
  setCursor(Qt::PointingHandCursor);
  setToolTip(
      tr("Click an axis for the view from that side (Shift: the other side), the middle "
         "for the isometric view"));
}

// In the front view X ends at (70, 42), Z at (42, 14) and Y on the centre, as it points into the
// screen. Up is subtracted because y grows downwards.
QPoint ViewTriad::EndOf(int axis) const {
  const Vec3 right = _camera.Right(), up = _camera.Up();
  // The axis's unit vector seen on the screen: its parts along the camera's right and up.
  return {static_cast<int>(std::lround(kSide / 2.0 + kLength * right[axis])),
          static_cast<int>(std::lround(kSide / 2.0 - kLength * up[axis]))};
}

void ViewTriad::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QPoint centre(kSide / 2, kSide / 2);
  // The axes pointing away from the viewer first, so that those towards the viewer are on top.
  int order[3] = {0, 1, 2};
  const Vec3 forward = _camera.Forward();
  // A larger share along the line of sight means further away, so descending order paints from
  // back to front.
  std::sort(order, order + 3, [&](int a, int b) { return forward[a] > forward[b]; });
  for (int axis : order) {
    const QPoint end = EndOf(axis);
    painter.setPen(QPen(kAxisColours[axis], 2.5));
    painter.drawLine(centre, end);
    painter.setBrush(kAxisColours[axis]);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(end, 8, 8);
    painter.setPen(Qt::white);
    painter.drawText(QRect(end - QPoint(8, 8), QSize(16, 16)), Qt::AlignCenter, kAxisNames[axis]);
  }
  painter.setBrush(QColor(120, 120, 120));
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(centre, 4, 4);
}

void ViewTriad::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  const bool other = event->modifiers() & Qt::ShiftModifier;
  // The first column is the view from the axis's positive end, the second from its negative end.
  // Front looks along +Y, so +Y is seen from Back.
  static constexpr StandardView kFrom[3][2] = {{StandardView::Right, StandardView::Left},
                                               {StandardView::Back, StandardView::Front},
                                               {StandardView::Top, StandardView::Bottom}};
  // Axis ends are tried before the middle, so an end drawn over the centre takes the click. The
  // distance is the sum of both offsets: (6, 4) hits, (8, 3) does not.
  for (int axis = 0; axis < 3; ++axis)
    if ((at - EndOf(axis)).manhattanLength() <= kClickRadius) {
      _choose(kFrom[axis][other ? 1 : 0]);
      return;
    }
  if ((at - QPoint(kSide / 2, kSide / 2)).manhattanLength() <= kClickRadius)
    _choose(StandardView::Iso);
}

}  // namespace kepnav::gui
