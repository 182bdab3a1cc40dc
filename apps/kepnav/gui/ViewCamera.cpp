#include "ViewCamera.h"

#include <algorithm>
#include <cmath>

namespace kepnav::gui {
namespace {

// A three-quarter view from the front left and a little above: a product reads as a solid.
constexpr double kStartYaw = -0.45;
constexpr double kStartPitch = 0.3;
constexpr double kMaxPitch = 1.5;  // just short of looking straight down

}  // namespace

ViewCamera::ViewCamera() : _yaw(kStartYaw), _pitch(kStartPitch) {}

void ViewCamera::SetViewport(int width, int height) {
  _width = std::max(width, 1);
  _height = std::max(height, 1);
}

void ViewCamera::Rotate(double yaw, double pitch) {
  _yaw += yaw;
  _pitch = std::clamp(_pitch + pitch, -kMaxPitch, kMaxPitch);
}

void ViewCamera::Pan(double dx, double dy) {
  _panX += dx;
  _panY += dy;
}

void ViewCamera::Zoom(double factor, double x, double y) {
  if (!(factor > 0)) return;
  // The pixel under the cursor stays where it is: its offset from the picture's origin scales.
  const double ox = x - _width / 2.0 - _panX;
  const double oy = y - _height / 2.0 - _panY;
  _panX += ox - ox * factor;
  _panY += oy - oy * factor;
  _scale *= factor;
}

void ViewCamera::Fit(const Vec3& min, const Vec3& max) {
  for (int i = 0; i < 3; ++i) _centre[i] = (min[i] + max[i]) / 2;
  const double radius =
      std::max(1e-9, std::hypot(max[0] - min[0], max[1] - min[1], max[2] - min[2]) / 2);
  // The box's corners as this view turns them: the picture is as wide and high as they spread.
  double halfWidth = 1e-9, halfHeight = 1e-9;
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 v = ToView(
        {corner & 1 ? max[0] : min[0], corner & 2 ? max[1] : min[1], corner & 4 ? max[2] : min[2]});
    halfWidth = std::max(halfWidth, std::abs(v[0]));
    halfHeight = std::max(halfHeight, std::abs(v[2]));
  }
  constexpr double kMargin = 0.92;
  _scale = kMargin * std::min(_width / (2 * halfWidth), _height / (2 * halfHeight));
  _reach = 4 * radius;
  _panX = _panY = 0;
}

Vec3 ViewCamera::ToView(const Vec3& p) const {
  const double x = p[0] - _centre[0], y = p[1] - _centre[1], z = p[2] - _centre[2];
  // Yaw about z, then pitch about the new x axis.
  const double cy = std::cos(_yaw), sy = std::sin(_yaw);
  const double x1 = cy * x - sy * y, y1 = sy * x + cy * y;
  const double cp = std::cos(_pitch), sp = std::sin(_pitch);
  return {x1, cp * y1 - sp * z, sp * y1 + cp * z};  // right, depth, up
}

Vec3 ViewCamera::FromView(const Vec3& v) const {
  const double cp = std::cos(_pitch), sp = std::sin(_pitch);
  const double y1 = cp * v[1] + sp * v[2], z = -sp * v[1] + cp * v[2];
  const double cy = std::cos(_yaw), sy = std::sin(_yaw);
  return {cy * v[0] + sy * y1, -sy * v[0] + cy * y1, z};
}

ScreenPoint ViewCamera::Project(const Vec3& point) const {
  const Vec3 v = ToView(point);
  return {_width / 2.0 + _panX + _scale * v[0], _height / 2.0 + _panY - _scale * v[2], v[1]};
}

Vec3 ViewCamera::TowardsViewer() const {
  const Vec3 d = FromView({0, -1, 0});
  return d;
}

void ViewCamera::Ray(double x, double y, Vec3& origin, Vec3& direction) const {
  const Vec3 v{(x - _width / 2.0 - _panX) / _scale, -_reach, -(y - _height / 2.0 - _panY) / _scale};
  origin = FromView(v);
  for (int i = 0; i < 3; ++i) origin[i] += _centre[i];
  direction = FromView({0, 1, 0});
}

}  // namespace kepnav::gui
