// KEPVectorMath: the few operations on points the geometry services need, on std::array so that
// the public header stays on standard types.
#pragma once

#include "KEPGeometryServices.h"

#include <cmath>

namespace KEPVectorMath {

using Point = KEPGeometryServices::Point;

inline Point Minus(const Point& a, const Point& b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
inline Point Plus(const Point& a, const Point& b) {
  return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}
inline Point Times(const Point& a, double s) { return {a[0] * s, a[1] * s, a[2] * s}; }
inline double Dot(const Point& a, const Point& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
inline Point Cross(const Point& a, const Point& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
inline double Length(const Point& a) { return std::sqrt(Dot(a, a)); }

}  // namespace KEPVectorMath
