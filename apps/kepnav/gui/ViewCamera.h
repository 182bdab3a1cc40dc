// The orthographic camera of the 3D view: a rotation (yaw about the product's up axis z, then
// pitch), a scale in pixels per product unit, a pan in pixels and the point of the product shown at
// the centre of the viewport. Screen x goes right and y down; depth grows away from the viewer.
#pragma once

#include <array>

namespace kepnav::gui {

using Vec3 = std::array<double, 3>;

struct ScreenPoint {
  double x = 0;
  double y = 0;
  double depth = 0;
};

class ViewCamera {
 public:
  ViewCamera();
  void SetViewport(int width, int height);
  /// Turns the view by these angles, in radians.
  void Rotate(double yaw, double pitch);
  /// Moves the picture by this many pixels.
  void Pan(double dx, double dy);
  /// Scales the picture by `factor` (> 1 comes closer), keeping the point under (x, y) in place.
  void Zoom(double factor, double x, double y);
  /// Centres and scales so that the box from `min` to `max` fills the viewport with a margin.
  void Fit(const Vec3& min, const Vec3& max);

  ScreenPoint Project(const Vec3& point) const;
  /// The direction from the product towards the viewer, in product coordinates.
  Vec3 TowardsViewer() const;
  /// The ray through the pixel (x, y): its origin lies in front of everything the fit saw, its
  /// direction points into the screen (unit length).
  void Ray(double x, double y, Vec3& origin, Vec3& direction) const;

 private:
  Vec3 ToView(const Vec3& p) const;
  Vec3 FromView(const Vec3& v) const;

  double _yaw;
  double _pitch;
  double _scale = 1;
  double _panX = 0;
  double _panY = 0;
  Vec3 _centre{0, 0, 0};
  double _reach = 1000;  // how far in front of the centre a ray starts
  int _width = 1;
  int _height = 1;
};

}  // namespace kepnav::gui
