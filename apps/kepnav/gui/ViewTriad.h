// The axis triad in a corner of the 3D view: X, Y and Z as the camera turns them (red, green,
// blue), so that the person always knows which way is up and where the front is. A click on the
// end of an axis asks for the standard view that looks at the product from that side (Z: top,
// X: right, Y: back; the same with Shift from the other side: bottom, left, front), on its middle
// for the isometric view.
#pragma once

#include "ViewCamera.h"

#include <QWidget>

#include <functional>

namespace kepnav::gui {

class ViewTriad : public QWidget {
  Q_OBJECT

 public:
  /// `camera` (borrowed) must outlive the triad; `choose` is called with the view clicked.
  ViewTriad(const ViewCamera& camera, std::function<void(StandardView)> choose, QWidget* parent);
  /// Where the end of an axis (0: X, 1: Y, 2: Z) is drawn, in the triad's pixels.
  QPoint EndOf(int axis) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  const ViewCamera& _camera;
  std::function<void(StandardView)> _choose;
};

}  // namespace kepnav::gui
