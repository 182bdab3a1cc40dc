#include "KEPTriangleDistance.h"

#include "KEPVectorMath.h"

#include <algorithm>
#include <cstdint>
#include <limits>

using namespace KEPVectorMath;

namespace KEPTriangleDistance {
namespace {

struct Closest {
  double squared;
  Point onFirst;
  Point onSecond;
};

/// The nearest points of the segments p1-q1 and p2-q2 (either may be a point).
Closest SegmentToSegment(const Point& p1, const Point& q1, const Point& p2, const Point& q2) {
  const Point d1 = Minus(q1, p1);
  const Point d2 = Minus(q2, p2);
  const Point r = Minus(p1, p2);
  const double a = Dot(d1, d1);
  const double e = Dot(d2, d2);
  const double f = Dot(d2, r);
  double s = 0;
  double t = 0;
  if (a <= 0 && e <= 0) {
  } else if (a <= 0) {
    t = std::clamp(f / e, 0.0, 1.0);
  } else {
    const double c = Dot(d1, r);
    if (e <= 0) {
      s = std::clamp(-c / a, 0.0, 1.0);
    } else {
      const double b = Dot(d1, d2);
      const double denominator = a * e - b * b;  // 0 when parallel: any s will do, take 0
      s = denominator > 0 ? std::clamp((b * f - c * e) / denominator, 0.0, 1.0) : 0.0;
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.0, 1.0);
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.0, 1.0);
      }
    }
  }
  const Point c1 = Plus(p1, Times(d1, s));
  const Point c2 = Plus(p2, Times(d2, t));
  const Point gap = Minus(c2, c1);
  return {Dot(gap, gap), c1, c2};
}

/// Whether the corners lie on a line (or a point), so that the triangle has no plane: its sides
/// alone then stand for it.
bool IsFlat(const Triangle& t) {
  const Point ab = Minus(t[1], t[0]);
  const Point ac = Minus(t[2], t[0]);
  const Point n = Cross(ab, ac);
  return Dot(n, n) <= 1e-24 * Dot(ab, ab) * Dot(ac, ac);
}

/// The point of the (not flat) triangle nearest to p, by the region of the plane p falls in.
Point NearestOnTriangle(const Point& p, const Triangle& t) {
  const Point& a = t[0];
  const Point& b = t[1];
  const Point& c = t[2];
  const Point ab = Minus(b, a);
  const Point ac = Minus(c, a);
  const Point ap = Minus(p, a);
  const double d1 = Dot(ab, ap);
  const double d2 = Dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) return a;
  const Point bp = Minus(p, b);
  const double d3 = Dot(ab, bp);
  const double d4 = Dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return b;
  const double vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return Plus(a, Times(ab, d1 / (d1 - d3)));
  const Point cp = Minus(p, c);
  const double d5 = Dot(ab, cp);
  const double d6 = Dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return c;
  const double vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return Plus(a, Times(ac, d2 / (d2 - d6)));
  const double va = d3 * d6 - d5 * d4;
  if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0)
    return Plus(b, Times(Minus(c, b), (d4 - d3) / ((d4 - d3) + (d5 - d6))));
  const double denominator = 1 / (va + vb + vc);
  return Plus(a, Plus(Times(ab, vb * denominator), Times(ac, vc * denominator)));
}

/// Where the segment p-q passes through the (not flat) triangle, if it does; a segment in the
/// triangle's plane is left to the tests of sides and corners.
std::optional<Point> Crossing(const Point& p, const Point& q, const Triangle& t) {
  const Point n = Cross(Minus(t[1], t[0]), Minus(t[2], t[0]));
  const double dp = Dot(n, Minus(p, t[0]));
  const double dq = Dot(n, Minus(q, t[0]));
  if ((dp > 0 && dq > 0) || (dp < 0 && dq < 0) || dp == dq) return std::nullopt;
  const Point x = Plus(p, Times(Minus(q, p), dp / (dp - dq)));
  for (int k = 0; k < 3; ++k) {
    const Point& from = t[k];
    const Point& to = t[(k + 1) % 3];
    if (Dot(Cross(Minus(to, from), Minus(x, from)), n) < 0) return std::nullopt;
  }
  return x;
}

void Keep(Closest& best, const Closest& candidate) {
  if (candidate.squared < best.squared) best = candidate;
}

/// Point p against triangle t, as the pair (p, nearest on t), or (nearest on t, p) when `tFirst`.
Closest PointToTriangle(const Point& p, const Triangle& t, bool tFirst) {
  Closest best{std::numeric_limits<double>::infinity(), {}, {}};
  if (IsFlat(t)) {
    for (int k = 0; k < 3; ++k) Keep(best, SegmentToSegment(t[k], t[(k + 1) % 3], p, p));
    if (!tFirst) std::swap(best.onFirst, best.onSecond);
    return best;
  }
  const Point on = NearestOnTriangle(p, t);
  const Point gap = Minus(on, p);
  return tFirst ? Closest{Dot(gap, gap), on, p} : Closest{Dot(gap, gap), p, on};
}

// The bounding-volume hierarchy of one set of triangles.
struct Node {
  KEPGeometryServices::Bounds box;
  std::uint32_t first;  // a leaf's first triangle in `order`, or an inner node's first child
  std::uint32_t count;  // a leaf's triangles; 0 for an inner node (its children: first, first+1)
};

class Tree {
 public:
  static constexpr std::uint32_t kLeafSize = 4;

  explicit Tree(const std::vector<Triangle>& triangles) : _triangles(triangles) {
    const auto n = static_cast<std::uint32_t>(triangles.size());
    _order.resize(n);
    std::vector<Point> centres(n);  // three times the centre: only compared
    for (std::uint32_t i = 0; i < n; ++i) {
      _order[i] = i;
      for (int axis = 0; axis < 3; ++axis)
        centres[i][axis] = (triangles[i][0][axis] + triangles[i][1][axis] + triangles[i][2][axis]);
    }
    struct Range {
      std::uint32_t node, begin, end;
    };
    _nodes.push_back({});
    std::vector<Range> stack{{0, 0, n}};
    while (!stack.empty()) {
      const Range r = stack.back();
      stack.pop_back();
      _nodes[r.node].box = BoxOf(r.begin, r.end);
      if (r.end - r.begin <= kLeafSize) {
        _nodes[r.node].first = r.begin;
        _nodes[r.node].count = r.end - r.begin;
        continue;
      }
      const KEPGeometryServices::Bounds& box = _nodes[r.node].box;
      int axis = 0;
      for (int k = 1; k < 3; ++k)
        if (box.high[k] - box.low[k] > box.high[axis] - box.low[axis]) axis = k;
      const std::uint32_t middle = r.begin + (r.end - r.begin) / 2;
      std::nth_element(
          _order.begin() + r.begin, _order.begin() + middle, _order.begin() + r.end,
          [&](std::uint32_t i, std::uint32_t j) { return centres[i][axis] < centres[j][axis]; });
      const auto left = static_cast<std::uint32_t>(_nodes.size());
      _nodes[r.node].first = left;
      _nodes[r.node].count = 0;
      _nodes.push_back({});
      _nodes.push_back({});
      stack.push_back({left, r.begin, middle});
      stack.push_back({left + 1, middle, r.end});
    }
  }

  const Node& At(std::uint32_t node) const { return _nodes[node]; }
  const Triangle& TriangleAt(std::uint32_t index) const { return _triangles[_order[index]]; }

 private:
  KEPGeometryServices::Bounds BoxOf(std::uint32_t begin, std::uint32_t end) const {
    KEPGeometryServices::Bounds box{_triangles[_order[begin]][0], _triangles[_order[begin]][0]};
    for (std::uint32_t i = begin; i < end; ++i)
      for (const Point& corner : _triangles[_order[i]])
        for (int axis = 0; axis < 3; ++axis) {
          box.low[axis] = std::min(box.low[axis], corner[axis]);
          box.high[axis] = std::max(box.high[axis], corner[axis]);
        }
    return box;
  }

  const std::vector<Triangle>& _triangles;  // borrowed: the tree lives within one call
  std::vector<std::uint32_t> _order;
  std::vector<Node> _nodes;
};

double SquaredGap(const KEPGeometryServices::Bounds& a, const KEPGeometryServices::Bounds& b) {
  double squared = 0;
  for (int axis = 0; axis < 3; ++axis) {
    const double gap = std::max({0.0, b.low[axis] - a.high[axis], a.low[axis] - b.high[axis]});
    squared += gap * gap;
  }
  return squared;
}

double SquaredDiagonal(const KEPGeometryServices::Bounds& b) {
  const Point d = Minus(b.high, b.low);
  return Dot(d, d);
}

}  // namespace

Nearest BetweenTriangles(const Triangle& a, const Triangle& b) {
  // One passing through the other: a side of one crosses the other (sides in the other's plane
  // meet as sides below).
  const bool aFlat = IsFlat(a);
  const bool bFlat = IsFlat(b);
  for (int k = 0; k < 3; ++k) {
    if (!bFlat)
      if (const auto x = Crossing(a[k], a[(k + 1) % 3], b)) return {0, *x, *x};
    if (!aFlat)
      if (const auto x = Crossing(b[k], b[(k + 1) % 3], a)) return {0, *x, *x};
  }
  // Apart: the nearest points are a corner and the other's inside, or a side and a side.
  Closest best{std::numeric_limits<double>::infinity(), {}, {}};
  for (int k = 0; k < 3; ++k) {
    Keep(best, PointToTriangle(a[k], b, false));
    Keep(best, PointToTriangle(b[k], a, true));
    for (int j = 0; j < 3; ++j)
      Keep(best, SegmentToSegment(a[k], a[(k + 1) % 3], b[j], b[(j + 1) % 3]));
  }
  return {std::sqrt(best.squared), best.onFirst, best.onSecond};
}

std::optional<Nearest> BetweenSurfaces(const std::vector<Triangle>& first,
                                       const std::vector<Triangle>& second) {
  if (first.empty() || second.empty()) return std::nullopt;
  const Tree a(first);
  const Tree b(second);
  Nearest best{std::numeric_limits<double>::infinity(), {}, {}};
  double bestSquared = best.distance;
  struct Pair {
    std::uint32_t a, b;
    double squaredGap;
  };
  std::vector<Pair> stack{{0, 0, SquaredGap(a.At(0).box, b.At(0).box)}};
  while (!stack.empty() && bestSquared > 0) {
    const Pair pair = stack.back();
    stack.pop_back();
    if (pair.squaredGap >= bestSquared) continue;
    const Node& na = a.At(pair.a);
    const Node& nb = b.At(pair.b);
    if (na.count > 0 && nb.count > 0) {
      for (std::uint32_t i = na.first; i < na.first + na.count; ++i)
        for (std::uint32_t j = nb.first; j < nb.first + nb.count; ++j) {
          const Nearest n = BetweenTriangles(a.TriangleAt(i), b.TriangleAt(j));
          if (n.distance * n.distance < bestSquared) {
            best = n;
            bestSquared = n.distance * n.distance;
          }
        }
      continue;
    }
    // Open the larger box of the two (the other when that one is a leaf), nearer child last so
    // that it is walked first and tightens the bound early.
    const bool openA =
        nb.count > 0 || (na.count == 0 && SquaredDiagonal(na.box) >= SquaredDiagonal(nb.box));
    Pair children[2];
    for (std::uint32_t k = 0; k < 2; ++k) {
      children[k] = openA ? Pair{na.first + k, pair.b, 0} : Pair{pair.a, nb.first + k, 0};
      children[k].squaredGap = SquaredGap(a.At(children[k].a).box, b.At(children[k].b).box);
    }
    if (children[0].squaredGap < children[1].squaredGap) std::swap(children[0], children[1]);
    for (const Pair& child : children)
      if (child.squaredGap < bestSquared) stack.push_back(child);
  }
  return best;
}

}  // namespace KEPTriangleDistance
