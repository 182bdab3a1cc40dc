// The 3D view: the boxes of the visible parts, drawn with a painter in an orthographic projection,
// the highlighted set and the current selection in colours of their own. The person turns the view
// with the right button, moves it with the middle button, zooms with the wheel and fits it with F.
// A click on a part asks for that part (picked, or with Ctrl added to the selection); a drag with
// the left button draws a band, and the parts whose boxes it holds are added to the selection. The
// view only says what the person pointed at; the window decides what action that is.
#pragma once

#include "Scene.h"
#include "ViewCamera.h"

#include <QColor>
#include <QPoint>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QRubberBand;

namespace kepnav::gui {

class ModelView : public QWidget {
  Q_OBJECT

 public:
  explicit ModelView(QWidget* parent = nullptr);
  /// What a ray from `origin` along `direction` (product coordinates) meets first: the path of the
  /// object, or empty. The session's own ray test, so that the view picks exactly as `pick-at`.
  using HitTest = std::function<std::string(const Vec3& origin, const Vec3& direction)>;
  void SetHitTest(HitTest hit) { _hit = std::move(hit); }
  /// Shows this scene; the first scene with boxes is fitted.
  void SetScene(Scene scene);
  const Scene& CurrentScene() const { return _scene; }
  ViewCamera& Camera() { return _camera; }
  /// Where a point of the product is drawn, in the widget's pixels.
  QPoint ToPixel(const Vec3& point) const;
  /// The path of the part drawn at this pixel, or empty.
  std::string PathAt(const QPoint& pixel) const;

  static QColor PlainColour();
  static QColor HighlightColour();
  static QColor SelectionColour();
  /// Compare's colours (Scene::tints); PlainColour for Tint::None.
  static QColor TintColour(Tint tint);

 public slots:
  void FitAll();

 signals:
  /// A click on a part (`path`), or in the void (`path` empty); `extend` when Ctrl was held.
  void Clicked(const std::string& path, bool extend);
  /// A band was drawn around these parts.
  void Banded(const std::vector<std::string>& paths);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  Scene _scene;
  HitTest _hit;
  ViewCamera _camera;
  bool _fitted = false;
  bool _moved = false;  // the person turned, moved or zoomed the view since it was last fitted
  Qt::MouseButton _dragging = Qt::NoButton;
  QPoint _pressedAt;
  QPoint _lastAt;
  QRubberBand* _band = nullptr;  // owned by the widget
};

}  // namespace kepnav::gui
