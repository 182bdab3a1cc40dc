// The camera of the 3D view. Z is up, as in the product; the front view looks along +Y, so that X
// goes right and Z up on the screen. The camera looks at a target point from a distance, turned by
// a yaw about Z (0: front, pi/2: from the left) and a pitch (pi/2: from above); the screen's right
// never depends on the pitch, so the top and bottom views are as well defined as the others. It
// projects in perspective (a vertical angle of 30 degrees) or orthographically with the size seen
// at the target kept, so that switching does not change what is in sight. Screen x goes right and
// y down, in the widget's pixels; depth is the distance along the line of sight.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace kepnav::gui {

using Vec3 = std::array<double, 3>;
/// Column-major, as OpenGL takes it.
using Matrix4 = std::array<float, 16>;

struct ScreenPoint {
  double x = 0;
  double y = 0;
  double depth = 0;  // along the line of sight; behind the eye when <= 0
};

enum class StandardView { Front, Back, Left, Right, Top, Bottom, Iso };
/// A standard view by the name the session language gives it (iso, front, ...), or none.
std::optional<StandardView> StandardViewNamed(std::string_view name);
const char* NameOf(StandardView view);

/// Where the camera stands: what it looks at, from where, and how much it sees.
struct CameraPose {
  double yaw = 0;
  double pitch = 0;
  Vec3 target{0, 0, 0};
  double distance = 1000;  // from the eye to the target
};

class ViewCamera {
 public:
  ViewCamera();
  void SetViewport(int width, int height);
  int Width() const { return _width; }
  int Height() const { return _height; }

  void SetPerspective(bool on) { _perspective = on; }
  bool Perspective() const { return _perspective; }
  /// The sphere that holds the product: near and far planes follow it.
  void SetDepthRange(const Vec3& centre, double radius);

  const CameraPose& Pose() const { return _pose; }
  void SetPose(const CameraPose& pose);
  /// The pose of a standard view looking at the same target from the same distance.
  CameraPose PoseOf(StandardView view) const;
  void SetView(StandardView view) { SetPose(PoseOf(view)); }
  /// The pose that shows the box from `min` to `max` whole, with a margin, turned as `pose`.
  CameraPose FittedPose(const CameraPose& pose, const Vec3& min, const Vec3& max) const {
    return FittedPose(pose, {{min, max}});
  }
  /// The same for every corner of these boxes (closer than their common box: the corners of a
  /// product's box are often far from any part), looking at the middle of their common box.
  CameraPose FittedPose(const CameraPose& pose,
                        const std::vector<std::pair<Vec3, Vec3>>& boxes) const;
  void Fit(const Vec3& min, const Vec3& max) { SetPose(FittedPose(_pose, min, max)); }

  /// Turns the view by these angles (radians) about `pivot`, which stays where it is drawn.
  void Orbit(double yaw, double pitch, const Vec3& pivot);
  /// Turns the view about its target.
  void Rotate(double yaw, double pitch) { Orbit(yaw, pitch, _pose.target); }
  /// Moves the picture by this many pixels.
  void Pan(double dx, double dy);
  /// Comes closer by `factor` (> 1 closer), keeping what is drawn under (x, y) in place: `under`,
  /// the point of the product seen there, or else the point of the target's plane.
  void Zoom(double factor, double x, double y, const std::optional<Vec3>& under = std::nullopt);

  ScreenPoint Project(const Vec3& point) const;
  /// The direction from the product towards the viewer (for a perspective view: at the target).
  Vec3 TowardsViewer() const;
  /// The ray through the pixel (x, y): from the eye (orthographic: from in front of the depth
  /// range) into the screen, of unit length.
  void Ray(double x, double y, Vec3& origin, Vec3& direction) const;
  Vec3 Eye() const;

  /// How many pixels a length at the target spans on the screen.
  double PixelsPerUnitAtTarget() const;
  /// Product to clip space, and product to the camera's own frame (for lighting).
  Matrix4 ViewProjection() const;
  Matrix4 ViewMatrix() const;

  /// The camera's frame: right, up and the line of sight (unit vectors, product coordinates).
  Vec3 Right() const;
  Vec3 Up() const;
  Vec3 Forward() const;

 private:
  /// Half the height of what is seen at the target, in product units.
  double HalfHeightAtTarget() const;
  void NearFar(double& nearPlane, double& farPlane) const;

  CameraPose _pose;
  bool _perspective = true;
  Vec3 _centre{0, 0, 0};
  double _radius = 1000;
  int _width = 1;
  int _height = 1;
};

}  // namespace kepnav::gui
