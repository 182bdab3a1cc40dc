/*
 * Answers geometric questions about product objects: bounds, triangles, colour, unit, nearest
 * points, area, volume, centre of mass and closedness. The questions about bounds and solids first
 * turn an object into a flat list of triangles and work on that list, while colour and unit are
 * looked up along the chain of parents. Distance between two objects has a shorter path: when both
 * consist of unturned boxes, the boxes are compared directly, and otherwise both sides go through
 * triangles. Nothing is kept between calls, so each call gathers its triangles or boxes again.
 */
#include "KEPGeometryServices.h"

#include "KEPProductObject.h"
#include "KEPShapeTriangles.h"
#include "KEPTriangleDistance.h"
#include "KEPTriangleSolid.h"

#include <algorithm>
#include <cmath>

namespace {

using Point = KEPGeometryServices::Point;

/// The boxes `object` is made of, placed in product coordinates (see the header), when it is made
/// of boxes alone and none is turned: then their distances are exact. None when a mesh or a
/// rotation is met on the way (its triangles tell then).
std::optional<std::vector<KEPBox>> ExactBoxes(const KEPProductObject* object) {
  std::vector<KEPBox> boxes;
  // An empty list, unlike nullopt, still counts as exact: MinimumDistance then has no pair to
  // compare and returns none without trying triangles.
  if (object == nullptr) return boxes;
  // From here on placements are only added together, which is right only while nothing is turned.
  if (object->WorldPlacement().rotated) return std::nullopt;
  // Sums the ancestors alone; the object's own placement is added when it is popped below, so
  // adding it here would count it twice.
  KEPVector3 offset{};
  for (const KEPProductObject* o = object->Parent(); o != nullptr; o = o->Parent())
    for (int axis = 0; axis < 3; ++axis) offset[axis] += o->Placement()[axis];
  // Explicitly stacked: a structure may be deeper than the call stack would like.
  struct Visit {
    const KEPProductObject* object;
    KEPVector3 offset;  // its father's
  };
  std::vector<Visit> stack{{object, offset}};
  while (!stack.empty()) {
    Visit visit = stack.back();
    stack.pop_back();
    if (visit.object->Mesh() != nullptr || visit.object->IsRotated()) return std::nullopt;
    for (int axis = 0; axis < 3; ++axis) visit.offset[axis] += visit.object->Placement()[axis];
    // An object with boxes of its own is represented by them, and its children are not visited.
    if (!visit.object->Boxes().empty()) {
      for (const KEPBox& box : visit.object->Boxes()) boxes.push_back(box.Moved(visit.offset));
      continue;
    }
    const auto& children = visit.object->Children();
    // Pushed last to first so that they are popped in tree order; MinimumDistance keeps the first
    // of equally near pairs, so this order decides which points it reports.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      stack.push_back({*it, visit.offset});
  }
  return boxes;
}

Point High(const KEPBox& box) {
  return {box.at[0] + box.size[0], box.at[1] + box.size[1], box.at[2] + box.size[2]};
}

/// The nearest points of two boxes: along each axis, where their extents overlap, the middle of
/// the overlap for both; else the facing sides.
KEPGeometryServices::Nearest Between(const KEPBox& a, const KEPBox& b) {
  KEPGeometryServices::Nearest nearest{0, {}, {}};
  const Point aHigh = High(a);
  const Point bHigh = High(b);
  double squared = 0;
  for (int axis = 0; axis < 3; ++axis) {
    // Strict, so boxes that just touch fall to the last branch, where the middle is the shared
    // side and the gap is 0.
    if (aHigh[axis] < b.at[axis]) {
      nearest.onFirst[axis] = aHigh[axis];
      nearest.onSecond[axis] = b.at[axis];
    } else if (bHigh[axis] < a.at[axis]) {
      nearest.onFirst[axis] = a.at[axis];
      nearest.onSecond[axis] = bHigh[axis];
    } else {
      // With extents 0 to 4 and 2 to 10, the overlap runs from 2 to 4 and both points get 3. When
      // one box lies inside another, this happens on all three axes and the distance is 0, as for
      // a solid within a solid.
      const double middle =
          (std::max(a.at[axis], b.at[axis]) + std::min(aHigh[axis], bHigh[axis])) / 2;
      nearest.onFirst[axis] = nearest.onSecond[axis] = middle;
    }
    // Negative when the second box lies on the lower side; squaring drops the sign. Gaps of 3, 4
    // and 0 give a distance of 5.
    const double gap = nearest.onSecond[axis] - nearest.onFirst[axis];
    squared += gap * gap;
  }
  nearest.distance = std::sqrt(squared);
  return nearest;
}

}  // namespace

std::optional<KEPGeometryServices::Bounds> KEPGeometryServices::Box(
    const KEPProductObject* object) {
  const std::vector<Triangle> triangles = Triangles(object);
  if (triangles.empty()) return std::nullopt;
  // Starts from a real corner, not from zero, so that a shape away from the origin does not get
  // bounds stretched to it.
  Bounds bounds{triangles[0][0], triangles[0][0]};
  for (const Triangle& triangle : triangles)
    for (const Point& corner : triangle)
      for (int axis = 0; axis < 3; ++axis) {
        bounds.low[axis] = std::min(bounds.low[axis], corner[axis]);
        bounds.high[axis] = std::max(bounds.high[axis], corner[axis]);
      }
  return bounds;
}

std::vector<KEPGeometryServices::Triangle> KEPGeometryServices::Triangles(
    const KEPProductObject* object) {
  std::vector<Triangle> triangles;
  KEPAppendShapeTriangles(object, triangles);
  return triangles;
}

std::optional<std::array<float, 3>> KEPGeometryServices::Colour(const KEPProductObject* object) {
  // The nearest colour wins: the object's own, else that of the closest ancestor that has one.
  for (const KEPProductObject* o = object; o != nullptr; o = o->Parent())
    if (const std::optional<KEPProductObject::Colour> colour = o->OwnColour()) return colour;
  return std::nullopt;
}

std::string KEPGeometryServices::Unit(const KEPProductObject* object) {
  // The unit is read from the root alone; a unit on an object further down is not consulted.
  const KEPProductObject* root = object;
  while (root != nullptr && root->Parent() != nullptr) root = root->Parent();
  return root ? std::string(root->Unit()) : std::string();
}

std::optional<KEPGeometryServices::Nearest> KEPGeometryServices::MinimumDistance(
    const KEPProductObject* first, const KEPProductObject* second) {
  const std::optional<std::vector<KEPBox>> a = ExactBoxes(first);
  const std::optional<std::vector<KEPBox>> b = ExactBoxes(second);
  // One side without exact boxes sends both to triangles, since the two kinds are not compared
  // with each other.
  if (!a || !b) return MinimumDistance(Triangles(first), Triangles(second));
  std::optional<Nearest> nearest;
  for (const KEPBox& boxA : *a)
    for (const KEPBox& boxB : *b) {
      const Nearest n = Between(boxA, boxB);
      if (!nearest || n.distance < nearest->distance) nearest = n;
    }
  return nearest;
}

// The overloads taking an object gather its triangles on each call; a caller with several
// questions can call Triangles once and pass the list to the other overloads.
double KEPGeometryServices::Area(const KEPProductObject* object) { return Area(Triangles(object)); }

double KEPGeometryServices::Volume(const KEPProductObject* object) {
  return Volume(Triangles(object));
}

std::optional<KEPGeometryServices::Point> KEPGeometryServices::CentreOfMass(
    const KEPProductObject* object) {
  return CentreOfMass(Triangles(object));
}

bool KEPGeometryServices::IsClosed(const KEPProductObject* object) {
  return IsClosed(Triangles(object));
}

std::optional<KEPGeometryServices::Nearest> KEPGeometryServices::MinimumDistance(
    const std::vector<Triangle>& first, const std::vector<Triangle>& second) {
  std::optional<Nearest> nearest = KEPTriangleDistance::BetweenSurfaces(first, second);
  if (!nearest || nearest->distance == 0) return nearest;
  // Surfaces apart may still be a solid inside a solid: then any corner of the inner one is
  // inside the outer, and the solids meet there.
  const auto inside = [](const std::vector<Triangle>& outer, const std::vector<Triangle>& inner) {
    // Closedness is asked first because an open surface has no inside for a corner to lie in.
    return KEPTriangleSolid::IsClosed(outer) && KEPTriangleSolid::Encloses(outer, inner[0][0]);
  };
  // Either solid may be the outer one, so both ways are tried; the point reported is the inner
  // one's corner, given for both sides.
  if (inside(second, first)) return Nearest{0, first[0][0], first[0][0]};
  if (inside(first, second)) return Nearest{0, second[0][0], second[0][0]};
  return nearest;
}

double KEPGeometryServices::Area(const std::vector<Triangle>& triangles) {
  return KEPTriangleSolid::Of(triangles).area;
}

double KEPGeometryServices::Volume(const std::vector<Triangle>& triangles) {
  return KEPTriangleSolid::Of(triangles).volume;
}

std::optional<KEPGeometryServices::Point> KEPGeometryServices::CentreOfMass(
    const std::vector<Triangle>& triangles) {
  return KEPTriangleSolid::Of(triangles).centreOfMass;
}

bool KEPGeometryServices::IsClosed(const std::vector<Triangle>& triangles) {
  return KEPTriangleSolid::IsClosed(triangles);
}
