/*
 * Moves axis-aligned boxes and finds where a ray first meets one, as a multiple of the direction
 * vector.
 */
#include "KEPBox.h"

#include <algorithm>
#include <limits>

KEPBox KEPBox::Moved(const KEPVector3& offset) const {
  KEPBox moved = *this;
  for (int axis = 0; axis < 3; ++axis) moved.at[axis] += offset[axis];
  return moved;
}

std::optional<double> KEPBox::Hit(const KEPVector3& origin, const KEPVector3& direction) const {
  if (direction[0] == 0 && direction[1] == 0 && direction[2] == 0) return std::nullopt;
  // Slabs: the ray is inside the box while it is between both planes of every axis.
  double enter = 0;
  double leave = std::numeric_limits<double>::infinity();
  for (int axis = 0; axis < 3; ++axis) {
    const double low = at[axis];
    const double high = at[axis] + size[axis];
    // Dividing by zero would give infinity or NaN; the origin alone decides here.
    if (direction[axis] == 0) {
      if (origin[axis] < low || origin[axis] > high) return std::nullopt;
      continue;
    }
    double t0 = (low - origin[axis]) / direction[axis];
    double t1 = (high - origin[axis]) / direction[axis];
    // From 10 with direction -1, a box from 2 to 5 gives 8 and 5, swapped to 5 and 8.
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return std::nullopt;
  }
  // 0 when the origin is inside; a box behind it made leave negative and was refused above.
  return enter;
}
