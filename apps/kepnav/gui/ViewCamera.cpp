/*
 * Turns a pose (target, yaw, pitch and distance) into the axes, matrices, rays and screen
 * positions of a view, and changes that pose for orbiting, panning and zooming. The eye and axes
 * are not stored but derived from the pose at each use, so they cannot disagree with it. Distance
 * also sets the scale in orthographic projection, which lets both projections share the same zoom
 * and pan arithmetic. Viewport size and depth range are separate state, and need to be current
 * before fitting, projecting or building matrices.
 */
#include "ViewCamera.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace kepnav::gui {
namespace {

constexpr double kPi = std::numbers::pi;
const double kTanHalfAngle = std::tan(kPi / 12);  // a vertical angle of 30 degrees
constexpr double kMargin = 0.92;                  // of the viewport a fitted product fills

Vec3 Add(const Vec3& a, const Vec3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
Vec3 Sub(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec3 Scale(const Vec3& a, double s) { return {a[0] * s, a[1] * s, a[2] * s}; }
double Dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Three perpendicular unit vectors, so a dot product with each gives a point's coordinates in the
// camera's frame.
struct Frame {
  Vec3 right, up, forward;
};

// Angles of zero look along +y with +x to the right and +z up; positive pitch looks down. Right
// never has a z part, so the horizon stays level and the frame is defined even looking straight
// down, where up becomes +y.
Frame FrameOf(double yaw, double pitch) {
  const double cy = std::cos(yaw), sy = std::sin(yaw), cp = std::cos(pitch), sp = std::sin(pitch);
  const Vec3 forward{sy * cp, cy * cp, -sp};
  const Vec3 right{cy, -sy, 0};
  // up = right x forward
  const Vec3 up{right[1] * forward[2] - right[2] * forward[1],
                right[2] * forward[0] - right[0] * forward[2],
                right[0] * forward[1] - right[1] * forward[0]};
  return {right, up, forward};
}

/// The same angle within (-pi, pi].
double Wrapped(double angle) { return std::remainder(angle, 2 * kPi); }

// One table serves both lookups, so a name written by NameOf is read back by StandardViewNamed.
constexpr std::pair<StandardView, const char*> kViewNames[] = {
    {StandardView::Iso, "iso"},      {StandardView::Front, "front"}, {StandardView::Back, "back"},
    {StandardView::Left, "left"},    {StandardView::Right, "right"}, {StandardView::Top, "top"},
    {StandardView::Bottom, "bottom"}};

}  // namespace

// The match is exact, case included; an unknown name gives no view rather than a default.
std::optional<StandardView> StandardViewNamed(std::string_view name) {
  for (const auto& [view, text] : kViewNames)
    if (name == text) return view;
  return std::nullopt;
}

const char* NameOf(StandardView view) {
  for (const auto& [v, text] : kViewNames)
    if (v == view) return text;
  return "iso";
}

ViewCamera::ViewCamera() { _pose = PoseOf(StandardView::Iso); }

// At least one pixel each way, because the aspect ratio and the size of a pixel divide by these.
void ViewCamera::SetViewport(int width, int height) {
  _width = std::max(width, 1);
  _height = std::max(height, 1);
}

void ViewCamera::SetDepthRange(const Vec3& centre, double radius) {
  _centre = centre;
  // A positive radius keeps the near and far planes apart in orthographic projection, whose matrix
  // divides by their difference.
  _radius = std::max(radius, 1e-6);
}

// Brings a pose within its limits: yaw wrapped, pitch held between straight up and straight down,
// and distance kept above a floor that follows the radius, 0.01 for a radius of 100.
void ViewCamera::SetPose(const CameraPose& pose) {
  _pose = pose;
  _pose.yaw = Wrapped(_pose.yaw);
  _pose.pitch = std::clamp(_pose.pitch, -kPi / 2, kPi / 2);
  _pose.distance = std::max(_pose.distance, _radius * 1e-4);
}

// Only the angles change; target and distance are carried over from the current pose.
CameraPose ViewCamera::PoseOf(StandardView view) const {
  CameraPose pose = _pose;
  switch (view) {
    case StandardView::Front:
      pose.yaw = 0, pose.pitch = 0;
      break;
    case StandardView::Back:
      pose.yaw = kPi, pose.pitch = 0;
      break;
    case StandardView::Left:
      pose.yaw = kPi / 2, pose.pitch = 0;
      break;
    case StandardView::Right:
      pose.yaw = -kPi / 2, pose.pitch = 0;
      break;
    case StandardView::Top:
      pose.yaw = 0, pose.pitch = kPi / 2;
      break;
    case StandardView::Bottom:
      pose.yaw = 0, pose.pitch = -kPi / 2;
      break;
    // From the front, right and above, along the diagonal of a cube.
    case StandardView::Iso:
      // Forward becomes (-1, 1, -1) / sqrt 3, with a pitch of about 35.26 degrees.
      pose.yaw = -kPi / 4, pose.pitch = std::asin(1 / std::sqrt(3.0));
      break;
  }
  return pose;
}

// Keeps the given angles and finds the target and distance that show all the boxes. With no boxes
// the pose comes back as it was.
CameraPose ViewCamera::FittedPose(const CameraPose& turned,
                                  const std::vector<std::pair<Vec3, Vec3>>& boxes) const {
  CameraPose pose = turned;
  if (boxes.empty()) return pose;
  Vec3 min = boxes.front().first, max = boxes.front().second;
  for (const auto& [lo, hi] : boxes)
    for (int a = 0; a < 3; ++a) {
      min[a] = std::min(min[a], lo[a]);
      max[a] = std::max(max[a], hi[a]);
    }
  const Frame f = FrameOf(pose.yaw, pose.pitch);
  for (int i = 0; i < 3; ++i) pose.target[i] = (min[i] + max[i]) / 2;
  const double aspect = static_cast<double>(_width) / _height;
  double distance = 0, halfHeight = 0;
  // Measuring each box's own corners, not those of the box around them all, avoids standing
  // farther off than needed.
  for (const auto& [lo, hi] : boxes)
    for (int corner = 0; corner < 8; ++corner) {
      // The bits of the corner number pick the low or high side per axis: 5 is high x, low y, high
      // z.
      const Vec3 c =
          Sub({corner & 1 ? hi[0] : lo[0], corner & 2 ? hi[1] : lo[1], corner & 4 ? hi[2] : lo[2]},
              pose.target);
      // The depth is signed, negative towards the eye. A corner at height 1 and depth -1 needs 1 /
      // (0.268 * 0.92) + 1, about 5.06.
      const double r = std::abs(Dot(c, f.right)), u = std::abs(Dot(c, f.up)), d = Dot(c, f.forward);
      // In perspective, a corner nearer the eye needs more distance.
      distance = std::max({distance, r / (kTanHalfAngle * aspect * kMargin) - d,
                           u / (kTanHalfAngle * kMargin) - d});
      halfHeight = std::max({halfHeight, u / kMargin, r / (aspect * kMargin)});
    }
  const double radius = std::hypot(max[0] - min[0], max[1] - min[1], max[2] - min[2]) / 2;
  // In orthographic projection the distance is chosen so that HalfHeightAtTarget gives back the
  // wanted half height.
  pose.distance = std::max(_perspective ? distance : halfHeight / kTanHalfAngle, radius * 1e-3);
  // A single point has no extent and would give zero, which leaves no scale to work with.
  if (!(pose.distance > 0)) pose.distance = 1;
  return pose;
}

Vec3 ViewCamera::Right() const { return FrameOf(_pose.yaw, _pose.pitch).right; }
Vec3 ViewCamera::Up() const { return FrameOf(_pose.yaw, _pose.pitch).up; }
Vec3 ViewCamera::Forward() const { return FrameOf(_pose.yaw, _pose.pitch).forward; }
Vec3 ViewCamera::Eye() const { return Sub(_pose.target, Scale(Forward(), _pose.distance)); }
Vec3 ViewCamera::TowardsViewer() const { return Scale(Forward(), -1); }

// Half the height seen in the target's plane, the same in both projections.
double ViewCamera::HalfHeightAtTarget() const { return _pose.distance * kTanHalfAngle; }

double ViewCamera::PixelsPerUnitAtTarget() const { return _height / (2 * HalfHeightAtTarget()); }

void ViewCamera::Orbit(double yaw, double pitch, const Vec3& pivot) {
  const Frame was = FrameOf(_pose.yaw, _pose.pitch);
  CameraPose pose = _pose;
  pose.yaw += yaw;
  // Clamp before taking the new frame, so that the target turns by exactly the angle the pose
  // does.
  pose.pitch = std::clamp(pose.pitch + pitch, -kPi / 2, kPi / 2);
  const Frame now = FrameOf(pose.yaw, pose.pitch);
  // The target keeps its place relative to the pivot in the turning frame: a rigid turn.
  const Vec3 t = Sub(_pose.target, pivot);
  pose.target =
      Add(pivot, Add(Add(Scale(now.right, Dot(t, was.right)), Scale(now.up, Dot(t, was.up))),
                     Scale(now.forward, Dot(t, was.forward))));
  SetPose(pose);
}

// The target moves against the drag so that the product follows it; screen y runs down, hence the
// opposite signs. With a half height of 3 in a viewport 600 high, a pixel is 0.01 units.
void ViewCamera::Pan(double dx, double dy) {
  const Frame f = FrameOf(_pose.yaw, _pose.pitch);
  const double perPixel = 2 * HalfHeightAtTarget() / _height;
  _pose.target = Add(_pose.target, Add(Scale(f.right, -dx * perPixel), Scale(f.up, dy * perPixel)));
}

void ViewCamera::Zoom(double factor, double x, double y, const std::optional<Vec3>& under) {
  // Zero, negative, infinite and NaN factors are ignored, as they would spoil the pose for good.
  if (!(factor > 0) || !std::isfinite(factor)) return;
  const Frame f = FrameOf(_pose.yaw, _pose.pitch);
  const double perPixel = 2 * HalfHeightAtTarget() / _height;
  const Vec3 onPlane = Add(_pose.target, Add(Scale(f.right, (x - _width / 2.0) * perPixel),
                                             Scale(f.up, -(y - _height / 2.0) * perPixel)));
  // In perspective the eye moves along the ray towards the point, which stays on that ray; in
  // orthographic projection depth does not matter and the target's plane is as good as any.
  const Vec3 towards = _perspective && under ? *under : onPlane;
  const Vec3 eye = Eye();
  // A factor of 2 takes the eye half way to the point and halves the distance, so the point keeps
  // its place on the screen.
  const Vec3 moved = Add(eye, Scale(Sub(towards, eye), 1 - 1 / factor));
  CameraPose pose = _pose;
  pose.distance /= factor;
  pose.target = Add(moved, Scale(f.forward, pose.distance));
  SetPose(pose);
}

ScreenPoint ViewCamera::Project(const Vec3& point) const {
  const Frame f = FrameOf(_pose.yaw, _pose.pitch);
  const Vec3 v = Sub(point, Eye());
  const double r = Dot(v, f.right), u = Dot(v, f.up), d = Dot(v, f.forward);
  const double halfPixels = _height / 2.0;
  // The floor on depth avoids dividing by zero at or behind the eye; the true depth is returned
  // too, so a negative value tells such points apart.
  const double scale = _perspective ? halfPixels / (std::max(d, 1e-12) * kTanHalfAngle)
                                    : halfPixels / HalfHeightAtTarget();
  return {_width / 2.0 + r * scale, _height / 2.0 - u * scale, d};
}

void ViewCamera::Ray(double x, double y, Vec3& origin, Vec3& direction) const {
  const Frame f = FrameOf(_pose.yaw, _pose.pitch);
  // Both axes divide by half the height because pixels are square: the right edge of an 800 by 600
  // viewport is at 1.33.
  const double sx = (x - _width / 2.0) / (_height / 2.0),
               sy = -(y - _height / 2.0) / (_height / 2.0);
  if (_perspective) {
    origin = Eye();
    Vec3 d =
        Add(f.forward, Add(Scale(f.right, sx * kTanHalfAngle), Scale(f.up, sy * kTanHalfAngle)));
    // Unit length, so that a parameter along the ray is a true distance.
    direction = Scale(d, 1 / std::sqrt(Dot(d, d)));
    return;
  }
  const double half = HalfHeightAtTarget();
  const Vec3 onPlane = Add(_pose.target, Add(Scale(f.right, sx * half), Scale(f.up, sy * half)));
  // Start in front of all the product, wherever the target is.
  const double front = Dot(Sub(_centre, onPlane), f.forward) - 2 * _radius;
  // The smaller value lies farther back, so the start is never ahead of the eye.
  origin = Add(onPlane, Scale(f.forward, std::min(front, -_pose.distance)));
  direction = f.forward;
}

void ViewCamera::NearFar(double& nearPlane, double& farPlane) const {
  const double centre = Dot(Sub(_centre, Eye()), Forward());
  // The one percent margin keeps surfaces on the edge of the sphere from being cut.
  farPlane = centre + _radius * 1.01;
  if (!_perspective) {
    // This may be negative: parallel rays let geometry behind the eye be drawn.
    nearPlane = centre - _radius * 1.01;
    return;
  }
  // With everything behind the eye, a positive far plane still gives the perspective matrix a
  // positive near plane.
  if (farPlane <= 0) farPlane = 1;
  // The depth buffer's precision follows far / near: keep it under 10^5.
  nearPlane = std::max(centre - _radius * 1.01, farPlane * 1e-5);
}

Matrix4 ViewCamera::ViewMatrix() const {
  const Frame f = FrameOf(_pose.yaw, _pose.pitch);
  const Vec3 eye = Eye();
  // The translation that brings the eye to the origin, one value per axis.
  const auto row = [&](const Vec3& axis) { return -Dot(axis, eye); };
  const Vec3 back = Scale(f.forward, -1);  // the camera looks down its own -z
  return {static_cast<float>(f.right[0]),   static_cast<float>(f.up[0]),
          static_cast<float>(back[0]),      0,
          static_cast<float>(f.right[1]),   static_cast<float>(f.up[1]),
          static_cast<float>(back[1]),      0,
          static_cast<float>(f.right[2]),   static_cast<float>(f.up[2]),
          static_cast<float>(back[2]),      0,
          static_cast<float>(row(f.right)), static_cast<float>(row(f.up)),
          static_cast<float>(row(back)),    1};
}

// Near maps to depth -1 and far to 1. With planes at 1 and 3, p[10] is -2 and p[14] is -3: a point
// 3 ahead gets z = 3 and w = 3, so 1.
Matrix4 ViewCamera::ViewProjection() const {
  double n = 0, fa = 0;
  NearFar(n, fa);
  const double aspect = static_cast<double>(_width) / _height;
  std::array<double, 16> p{};  // column-major
  if (_perspective) {
    const double focal = 1 / kTanHalfAngle;
    p[0] = focal / aspect;
    p[5] = focal;
    p[10] = (fa + n) / (n - fa);
    p[11] = -1;
    p[14] = 2 * fa * n / (n - fa);
  } else {
    const double hh = HalfHeightAtTarget();
    p[0] = 1 / (hh * aspect);
    p[5] = 1 / hh;
    p[10] = -2 / (fa - n);
    p[14] = -(fa + n) / (fa - n);
    p[15] = 1;
  }
  const Matrix4 v = ViewMatrix();
  Matrix4 out{};
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      double s = 0;
      // Projection times view, so a point meets the view first; both are column-major.
      for (int k = 0; k < 4; ++k) s += p[k * 4 + r] * v[c * 4 + k];
      out[c * 4 + r] = static_cast<float>(s);
    }
  return out;
}

}  // namespace kepnav::gui
