/*
 * Checks section axis names and turns a view's section into plane coefficients; the check comes
 * first because the axis text is then indexed unguarded.
 */
#include "ViewState.h"

namespace kepnav {

bool IsSectionAxis(const std::string& axis) {
  const std::string bare = !axis.empty() && axis[0] == '-' ? axis.substr(1) : axis;
  return bare == "x" || bare == "y" || bare == "z";
}

std::optional<std::array<double, 4>> SectionPlaneOf(const ViewState& view) {
  if (!IsSectionAxis(view.sectionAxis)) return std::nullopt;
  const bool flipped = view.sectionAxis[0] == '-';
  const double sign = flipped ? -1 : 1;
  std::array<double, 4> plane{0, 0, 0, -sign * view.sectionOffset};
  // "y" at 2 gives {0, 1, 0, -2}, keeping y >= 2; "-y" gives {0, -1, 0, 2}, keeping y <= 2.
  plane[static_cast<std::size_t>(view.sectionAxis[flipped ? 1 : 0] - 'x')] = sign;
  return plane;
}

const std::vector<std::string>& StandardViewNames() {
  static const std::vector<std::string> names = {"iso",   "front", "back",  "left",
                                                 "right", "top",   "bottom"};
  return names;
}

}  // namespace kepnav
