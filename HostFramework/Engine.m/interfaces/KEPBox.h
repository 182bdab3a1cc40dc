// KEPBox: an axis-aligned box of a shape, by its lower corner and its sizes along x, y and z (all
// greater than 0 for a box that a data file may give). A plain value: shapes hold boxes by value.
#pragma once

#include "KEPHostFramework_export.h"

#include <array>
#include <optional>

using KEPVector3 = std::array<double, 3>;

struct KEPHOST_API KEPBox {
  KEPVector3 at{};    // the corner with the smallest coordinates
  KEPVector3 size{};  // extent along each axis

  /// The box moved by `offset`.
  KEPBox Moved(const KEPVector3& offset) const;
  /// The distance along the ray, in units of `direction`, at which the ray from `origin` first
  /// meets the box: 0 when the origin is inside, none when the ray misses it or only leaves it
  /// behind the origin. A zero direction meets nothing.
  std::optional<double> Hit(const KEPVector3& origin, const KEPVector3& direction) const;
};
