// The 3D view: the parts of the products shaded with a depth buffer, their feature edges, the
// highlighted set, the selection, the part under the cursor and the compare tints in colours of
// their own. It draws with OpenGL where a context can be made, and otherwise in software, saying
// so in the view.
//
// The person orbits with the left button about the point under the cursor, pans with the middle
// button, zooms towards the cursor with the wheel (or, in the other layout, orbits with the right
// button and bands with the left), fits with F and turns to the standard views with the keys of
// the view's actions. A click on a part asks for that part (picked, or with Ctrl added to the
// selection); a band (Shift and the left button) adds the parts it holds to the selection. The
// view only says what the person pointed at; the window decides what action that is.
#pragma once

#include "Scene.h"
#include "ViewCamera.h"
#include "ViewFrame.h"
#include "ViewState.h"
#include "ViewStyle.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QRubberBand;
class QSlider;
class QTimer;
class QVariantAnimation;

namespace kepnav::gui {

class GlSurface;
class GlViewRenderer;
class SoftwareSurface;

/// Which button orbits: the left (pan with the middle, band with Shift and the left), or the right
/// (pan with the middle, band with the left).
enum class MouseLayout { LeftOrbits, RightOrbits };

class ModelView : public QWidget {
  Q_OBJECT

 public:
  explicit ModelView(QWidget* parent = nullptr);
  ~ModelView() override;
  /// What a ray from `origin` along `direction` (product coordinates) meets first: the path of the
  /// object, or empty. The session's own ray test, so that the view picks exactly as `pick-at`.
  using HitTest = std::function<std::string(const Vec3& origin, const Vec3& direction)>;
  void SetHitTest(HitTest hit) { _hit = std::move(hit); }
  /// Shows this scene; the first scene with parts is fitted.
  void SetScene(Scene scene);
  const Scene& CurrentScene() const { return _scene; }
  ViewCamera& Camera() { return _camera; }
  /// Where a point of the product is drawn, in the widget's pixels.
  QPoint ToPixel(const Vec3& point) const;
  /// The path of the part drawn at this pixel, or empty; a part within a few pixels counts when
  /// none is right under it (thin parts, edges). What the section cuts away is not met.
  std::string PathAt(const QPoint& pixel) const;

  /// Where the view's own requests go (standard views, projection, section, the camera after an
  /// orbit, a pan or a zoom): the window turns them into session actions, so that they are
  /// recorded and replayed, and the view follows the session. Without one, the view applies them.
  using Ask = std::function<void(const std::vector<std::string>& words)>;
  void SetAsk(Ask ask) { _ask = std::move(ask); }
  /// Follows the session's state of the view: applies what changed since the last call.
  void Follow(const ViewState& state);
  const ViewState& Followed() const { return _followed; }

  /// Whether the view draws with OpenGL; why not, when it does not.
  bool UsesOpenGL() const { return _gl != nullptr; }
  const QString& WhyNoOpenGL() const { return _whyNot; }
  /// The slider that moves the section plane: shown while a section is on.
  QSlider* SectionSlider() const { return _slider; }
  /// The OpenGL renderer once it has drawn (null before, and in software).
  const GlViewRenderer* GlRenderer() const;
  /// What the view shows now, as a picture of its size.
  QImage Picture();
  /// The frame the view draws now.
  ViewFrame Frame() const;

  void SetStyle(const ViewStyle& style);
  const ViewStyle& Style() const { return _style; }
  void SetMouseLayout(MouseLayout layout) { _layout = layout; }
  void SetEdges(bool on);
  bool Edges() const { return _edges; }
  /// The section plane keeps what lies where a*x + b*y + c*z + d >= 0; none keeps everything.
  void SetSection(const std::optional<std::array<double, 4>>& plane);
  /// Turns to a standard view with everything in sight; `animate`: the camera moves there.
  void ShowStandardView(StandardView view, bool animate = true);
  void SetPerspective(bool on);
  /// The view's own actions (standard views, projection, edges, fit), for the window's menu; their
  /// keys work while the view has the focus.
  const std::vector<QAction*>& ViewActions() const { return _actions; }

  static QColor PlainColour();
  static QColor HighlightColour();
  static QColor SelectionColour();
  static QColor HoverColour();
  /// Compare's colours (Scene::tints); PlainColour for Tint::None.
  static QColor TintColour(Tint tint);

 public slots:
  void FitAll();
  void FitSelection();

 signals:
  /// A click on a part (`path`), or in the void (`path` empty); `extend` when Ctrl was held.
  void Clicked(const std::string& path, bool extend);
  /// A band was drawn around these parts.
  void Banded(const std::vector<std::string>& paths);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FallBack(const QString& why);
  /// Asks for a change of the view's state: through the window, or applied here.
  void Request(const std::vector<std::string>& words,
               void (*change)(ViewState&, const std::vector<std::string>&));
  void RecordCamera();
  std::string RayHit(double x, double y) const;
  void Hover(const QPoint& pixel);
  /// The section's slider: shown while a section is on, at its offset; moved, it moves the plane.
  void ShowSectionSlider();
  void SliderMoved(int value);
  double SectionOffsetAt(int value) const;

  void Redraw();
  /// The camera stopped: drawn again whole.
  void Rest();
  void Recolour();
  void MoveTo(const CameraPose& pose, bool animate);
  /// The nearest point of a seen part the ray through the pixel meets, if any.
  std::optional<Vec3> PointAt(const QPoint& pixel) const;
  void BuildActions();
  /// The bounds of each part drawn (or of each selected part drawn).
  std::vector<std::pair<Vec3, Vec3>> DrawnBoxes(bool selectedOnly) const;

  Scene _scene;
  std::vector<Rgba> _colours;  // one per part, as drawn
  PathIndex _paths;
  ViewStyle _style;
  HitTest _hit;
  ViewCamera _camera;
  bool _edges = true;
  std::array<double, 4> _section{0, 0, 0, 1};
  MouseLayout _layout = MouseLayout::LeftOrbits;
  bool _fitted = false;
  bool _moved = false;   // the person turned, moved or zoomed the view since it was last fitted
  bool _moving = false;  // the camera is moving (a drag, the wheel, an animation): no edges
  Qt::MouseButton _dragging = Qt::NoButton;
  bool _banding = false;
  bool _dragged = false;
  Vec3 _pivot{0, 0, 0};
  QPoint _pressedAt;
  QPoint _lastAt;
  QRubberBand* _band = nullptr;  // owned by the widget
  GlSurface* _gl = nullptr;      // owned by the widget; null when drawn in software
  SoftwareSurface* _software = nullptr;
  QString _whyNot;
  QVariantAnimation* _animation = nullptr;  // owned by the widget
  CameraPose _from, _to;
  std::vector<QAction*> _actions;  // owned by the widget
  Ask _ask;
  ViewState _followed;
  QTimer* _cameraSettles = nullptr;  // owned by the widget: a zoom is recorded when the wheel rests
  QAction* _perspective = nullptr;   // owned by the widget
  QSlider* _slider = nullptr;        // owned by the widget
};

}  // namespace kepnav::gui
