// KEPTriangleSolid: a set of triangles taken as the surface of a solid. The volume and the centre
// of mass come from the divergence theorem: a cone from a reference point to each triangle,
// signed by which way the triangle faces, summed. On a closed surface the sum is the solid's
// figure whatever the point; the point taken is the centre of the set's box, so that a part far
// from the origin loses no precision and an open surface's figure does not move with it.
#pragma once

#include "KEPGeometryServices.h"

#include <optional>
#include <vector>

namespace KEPTriangleSolid {

using Point = KEPGeometryServices::Point;
using Triangle = KEPGeometryServices::Triangle;

struct Figures {
  double area = 0;
  double volume = 0;
  std::optional<Point> centreOfMass;  // none when the volume is 0
};
Figures Of(const std::vector<Triangle>& triangles);

/// Whether every side of a triangle is met by a side of another running the other way as often
/// (corners equal to within a billionth of the set's size): the surface then bounds a solid.
bool IsClosed(const std::vector<Triangle>& triangles);

/// Whether the (closed) surface winds around the point: the solid angle it spans from the point,
/// signed, over a whole sphere, is nearer 1 than 0.
bool Encloses(const std::vector<Triangle>& closed, const Point& point);

}  // namespace KEPTriangleSolid
