// KEPPlacement: where an object lies in its father's coordinates: a rotation, then a translation
// (p' = R p + t). Most objects have no rotation: for them the placement is the translation alone,
// added as it always was, so that boxes placed through it stay exact to the bit.
#pragma once

#include "KEPBox.h"
#include "KEPHostFramework_export.h"

#include <array>

/// A rotation as a 3×3 matrix, row by row.
using KEPRotation = std::array<double, 9>;
inline constexpr KEPRotation kKEPNoRotation{1, 0, 0, 0, 1, 0, 0, 0, 1};

struct KEPHOST_API KEPPlacement {
  KEPRotation rotation = kKEPNoRotation;
  KEPVector3 translation{};
  bool rotated = false;  // whether `rotation` is other than kKEPNoRotation

  /// The placement of a child placed by (`rotation`, `translation`) in this one's coordinates:
  /// this one after the child's.
  KEPPlacement Then(const KEPRotation& childRotation, bool childRotated,
                    const KEPVector3& childTranslation) const;
  /// A point of the object's coordinates in its father's.
  KEPVector3 Apply(const KEPVector3& point) const;
  /// The box that holds the box `box` once placed: the box moved, when there is no rotation.
  KEPBox Apply(const KEPBox& box) const;
};
