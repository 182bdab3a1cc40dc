/*
 * Measures a set of triangles as a solid: its area, signed volume and centre of mass, whether its
 * surface closes, and whether it winds around a point. The functions share no state and work from
 * the triangles alone. The volume and the winding test describe a solid only when the surface is
 * closed, which neither checks, so the closing test belongs before them.
 */
#include "KEPTriangleSolid.h"

#include "KEPVectorMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

using namespace KEPVectorMath;

namespace KEPTriangleSolid {
namespace {

// Starts from the first corner, so the set must not be empty; both callers return early when it
// is.
KEPGeometryServices::Bounds BoxOf(const std::vector<Triangle>& triangles) {
  KEPGeometryServices::Bounds box{triangles[0][0], triangles[0][0]};
  for (const Triangle& t : triangles)
    for (const Point& corner : t)
      for (int axis = 0; axis < 3; ++axis) {
        box.low[axis] = std::min(box.low[axis], corner[axis]);
        box.high[axis] = std::max(box.high[axis], corner[axis]);
      }
  return box;
}

Point Middle(const KEPGeometryServices::Bounds& box) { return Times(Plus(box.low, box.high), 0.5); }

}  // namespace

Figures Of(const std::vector<Triangle>& triangles) {
  Figures figures;
  if (triangles.empty()) return figures;
  const Point reference = Middle(BoxOf(triangles));
  Point moment{};
  for (const Triangle& t : triangles) {
    const Point a = Minus(t[0], reference);
    const Point b = Minus(t[1], reference);
    const Point c = Minus(t[2], reference);
    figures.area += Length(Cross(Minus(b, a), Minus(c, a))) / 2;
    // The cone from the reference point: a tetrahedron, its centre a quarter of its corners.
    const double cone = Dot(a, Cross(b, c)) / 6;
    figures.volume += cone;
    moment = Plus(moment, Times(Plus(a, Plus(b, c)), cone / 4));
  }
  // Moment and volume carry the same sign, so a surface facing wholly inwards still gives the
  // right centre.
  if (figures.volume != 0)
    figures.centreOfMass = Plus(reference, Times(moment, 1 / figures.volume));
  return figures;
}

bool IsClosed(const std::vector<Triangle>& triangles) {
  if (triangles.empty()) return false;
  const KEPGeometryServices::Bounds box = BoxOf(triangles);
  const double size = Length(Minus(box.high, box.low));
  if (!(size > 0)) return false;
  const double step = size * 1e-9;
  using Key = std::array<std::int64_t, 3>;
  const auto key = [&](const Point& p) {
    Key k;
    // Counted from the box's low corner, so keys run from 0 to about 1e9: with a size of 10 the
    // step is 1e-8, and a corner 5 above the low side gets 500000000.
    for (int axis = 0; axis < 3; ++axis) k[axis] = std::llround((p[axis] - box.low[axis]) / step);
    return k;
  };
  // Each side as its two corners in order, and +1 or -1 for the way it runs: on a closed surface
  // the ways of every side add up to 0.
  struct Side {
    Key low, high;
    int way;
  };
  std::vector<Side> sides;
  sides.reserve(triangles.size() * 3);
  for (const Triangle& t : triangles)
    for (int k = 0; k < 3; ++k) {
      const Key from = key(t[k]);
      const Key to = key(t[(k + 1) % 3]);
      if (from == to) continue;  // a side of no length bounds nothing
      // The smaller key goes first, so triangles sharing a side store the same pair, and the sort
      // puts them next to each other.
      sides.push_back(from < to ? Side{from, to, 1} : Side{to, from, -1});
    }
  std::sort(sides.begin(), sides.end(), [](const Side& x, const Side& y) {
    return x.low != y.low ? x.low < y.low : x.high < y.high;
  });
  for (std::size_t i = 0; i < sides.size();) {
    int sum = 0;
    std::size_t j = i;
    for (; j < sides.size() && sides[j].low == sides[i].low && sides[j].high == sides[i].high; ++j)
      sum += sides[j].way;
    if (sum != 0) return false;
    i = j;
  }
  return !sides.empty();
}

bool Encloses(const std::vector<Triangle>& closed, const Point& point) {
  double angle = 0;
  for (const Triangle& t : closed) {
    const Point a = Minus(t[0], point);
    const Point b = Minus(t[1], point);
    const Point c = Minus(t[2], point);
    const double la = Length(a);
    const double lb = Length(b);
    const double lc = Length(c);
    const double numerator = Dot(a, Cross(b, c));
    const double denominator = la * lb * lc + Dot(a, b) * lc + Dot(a, c) * lb + Dot(b, c) * la;
    // The arctangent is half the triangle's signed solid angle. From a cube's centre the sum is 4
    // pi in size, a ratio of 1; from outside it cancels to 0.
    angle += 2 * std::atan2(numerator, denominator);
  }
  return std::abs(angle / (4 * std::numbers::pi)) > 0.5;
}

}  // namespace KEPTriangleSolid
