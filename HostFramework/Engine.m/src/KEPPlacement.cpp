/*
 * Composes placements, each a rotation followed by a translation, and applies them to points and
 * boxes. The rotated flag lets Then and Apply skip the matrix work, so a rotation counts only
 * while it is set.
 */
#include "KEPPlacement.h"

#include <algorithm>

namespace {

KEPVector3 Rotate(const KEPRotation& r, const KEPVector3& p) {
  return {r[0] * p[0] + r[1] * p[1] + r[2] * p[2], r[3] * p[0] + r[4] * p[1] + r[5] * p[2],
          r[6] * p[0] + r[7] * p[1] + r[8] * p[2]};
}

}  // namespace

// The child's placement acts first, then this one. So the child's translation is turned by this
// rotation before it is added, and the matrices multiply as this times child.
KEPPlacement KEPPlacement::Then(const KEPRotation& childRotation, bool childRotated,
                                const KEPVector3& childTranslation) const {
  KEPPlacement out;
  const KEPVector3 moved = rotated ? Rotate(rotation, childTranslation) : childTranslation;
  for (int axis = 0; axis < 3; ++axis) out.translation[axis] = translation[axis] + moved[axis];
  out.rotated = rotated || childRotated;
  if (!rotated)
    out.rotation = childRotation;
  else if (!childRotated)
    out.rotation = rotation;
  else
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col)
        out.rotation[row * 3 + col] = rotation[row * 3] * childRotation[col] +
                                      rotation[row * 3 + 1] * childRotation[3 + col] +
                                      rotation[row * 3 + 2] * childRotation[6 + col];
  return out;
}

KEPVector3 KEPPlacement::Apply(const KEPVector3& point) const {
  const KEPVector3 turned = rotated ? Rotate(rotation, point) : point;
  return {turned[0] + translation[0], turned[1] + translation[1], turned[2] + translation[2]};
}

// A turned box becomes the axis-aligned box around its eight corners, so it can grow. A quarter
// turn about z, with no translation, takes a box at (0, 0, 0) of size (2, 1, 1) to (-1, 0, 0) with
// size (1, 2, 1).
KEPBox KEPPlacement::Apply(const KEPBox& box) const {
  if (!rotated) return box.Moved(translation);
  KEPVector3 low{}, high{};
  for (int bits = 0; bits < 8; ++bits) {
    const KEPVector3 corner = Apply(KEPVector3{box.at[0] + (bits & 1 ? box.size[0] : 0),
                                               box.at[1] + (bits & 2 ? box.size[1] : 0),
                                               box.at[2] + (bits & 4 ? box.size[2] : 0)});
    for (int axis = 0; axis < 3; ++axis) {
      // Corner 0 sets both bounds, since the zeros they start with need not lie in the box.
      low[axis] = bits == 0 ? corner[axis] : std::min(low[axis], corner[axis]);
      high[axis] = bits == 0 ? corner[axis] : std::max(high[axis], corner[axis]);
    }
  }
  return {low, {high[0] - low[0], high[1] - low[1], high[2] - low[2]}};
}
