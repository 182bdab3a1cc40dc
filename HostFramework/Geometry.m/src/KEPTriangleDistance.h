// KEPTriangleDistance: how near two sets of triangles come, and where. Each set is put in a tree
// of boxes (a bounding-volume hierarchy, median split along the longest side) and the two trees
// are walked together, nearest pairs of boxes first: a pair of boxes farther apart than the
// nearest triangles found so far is never opened, so that two parts of many triangles each cost
// far fewer than the product of their counts.
#pragma once

#include "KEPGeometryServices.h"

#include <optional>
#include <vector>

namespace KEPTriangleDistance {

using Point = KEPGeometryServices::Point;
using Triangle = KEPGeometryServices::Triangle;
using Nearest = KEPGeometryServices::Nearest;

/// The nearest points of two triangles: 0 and a point they share when they cross or touch.
/// A triangle whose corners lie on a line is taken as its sides.
Nearest BetweenTriangles(const Triangle& a, const Triangle& b);

/// The nearest points of the surfaces the two sets make; none when either is empty.
std::optional<Nearest> BetweenSurfaces(const std::vector<Triangle>& first,
                                       const std::vector<Triangle>& second);

}  // namespace KEPTriangleDistance
