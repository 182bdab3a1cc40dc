// The 3D view as session state: what the `view ...` actions of the session language set (a
// standard view or a camera, the projection, the section plane, what is isolated or ghosted) and
// the viewpoints saved by name. The session host keeps it; `run` plays the actions headless, the
// window follows it after each action and `render` draws what a script left. It knows nothing of
// widgets.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kepnav {

struct ViewState {
  /// The standard view asked last (iso, front, ...): the view turned to it with everything in
  /// sight. Empty once a camera is given.
  std::string standard = "iso";
  /// Yaw, pitch (radians), the point looked at (x, y, z) and the distance to it: where the person
  /// left the camera.
  std::optional<std::array<double, 6>> camera;
  bool perspective = true;
  /// x, y, z, -x, -y or -z; empty: no section. Cuts away what lies before `sectionOffset` along
  /// the axis (on the axis's own side for -x, -y, -z).
  std::string sectionAxis;
  double sectionOffset = 0;
  /// The parts kept as they are; the others hidden, or ghosted when `ghost`. Empty: all shown.
  std::vector<std::string> focus;
  bool ghost = false;

  bool operator==(const ViewState&) const = default;
};

struct SessionView {
  ViewState now;
  std::map<std::string, ViewState> saved;
  /// Counts the changes of `now`, so that a front end can tell that one came.
  std::uint64_t changes = 0;
};

/// The plane a*x + b*y + c*z + d >= 0 that keeps what the section keeps; none without a section.
std::optional<std::array<double, 4>> SectionPlaneOf(const ViewState& view);
/// Whether `axis` is one the section takes (x, y, z, -x, -y, -z).
bool IsSectionAxis(const std::string& axis);
/// The standard views by name, in the order the language lists them.
const std::vector<std::string>& StandardViewNames();

}  // namespace kepnav
