/*
 * Turns product objects or plain boxes into flat arrays of triangle corners and feature edges,
 * each entry tagged with its part's index. The product path first lists the shaped objects in tree
 * order, then reads each one's triangles and colour and appends one part, so part i belongs to
 * object i. Appending also updates the shared bounds and the mean part size. The remaining
 * functions read a finished geometry: its sphere, the boxes of its drawn parts, and whether a new
 * object list still matches it.
 */
#include "ViewGeometry.h"

#include "KEPGeometryServices.h"
#include "KEPProductObject.h"
#include "Scene.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <utility>

namespace kepnav::gui {
namespace {

// The cross product of the two sides leaving corner 0, scaled to unit length. A triangle without
// area keeps the zero vector, which avoids a division by zero; its dot product with any neighbour
// is 0, so an edge the two share counts as a crease.
Vec3 Normal(const std::array<Vec3, 3>& t) {
  const Vec3 a{t[1][0] - t[0][0], t[1][1] - t[0][1], t[1][2] - t[0][2]};
  const Vec3 b{t[2][0] - t[0][0], t[2][1] - t[0][1], t[2][2] - t[0][2]};
  Vec3 n{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  const double length = std::hypot(n[0], n[1], n[2]);
  if (length > 0)
    for (double& c : n) c /= length;
  return n;
}

void Push(std::vector<float>& to, const Vec3& p) {
  for (double c : p) to.push_back(static_cast<float>(c));
}

/// The objects that have a shape of their own, in tree order. A face that is a run of its part's
/// mesh is drawn with the part, as it is a piece of it.
void ShapedObjects(const KEPProductObject* object, std::vector<const KEPProductObject*>& out) {
  if (!object->Boxes().empty() ||
      (object->Mesh() && object->MeshFace() == KEPProductObject::kWholeMesh))
    out.push_back(object);
  // The walk goes on below an object that was itself listed, since its children may have shapes of
  // their own.
  for (const KEPProductObject* child : object->Children()) ShapedObjects(child, out);
}

}  // namespace

std::vector<const KEPProductObject*> ShapedObjects(const std::vector<KEPProductObject*>& products) {
  std::vector<const KEPProductObject*> objects;
  for (const KEPProductObject* product : products) ShapedObjects(product, objects);
  return objects;
}

// Counting starts at 1, so 0 is not among the first serials given out. The counter is atomic, so
// geometries built on different threads still get different numbers.
std::uint64_t ViewGeometry::NextSerial() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

Vec3 ViewGeometry::Centre() const {
  return {(min[0] + max[0]) / 2, (min[1] + max[1]) / 2, (min[2] + max[2]) / 2};
}

// Half the diagonal of the bounds, so the sphere passes through the box's corners: a box of 2 x 2
// x 1 has diagonal 3 and radius 1.5.
double ViewGeometry::Radius() const {
  return std::hypot(max[0] - min[0], max[1] - min[1], max[2] - min[2]) / 2;
}

void AddPart(ViewGeometry& geometry, const KEPProductObject* object,
             const std::vector<std::array<Vec3, 3>>& triangles, const Rgb& colour) {
  ViewPart part;
  part.object = object;
  part.colour = colour;
  const auto index = static_cast<std::uint32_t>(geometry.parts.size());
  part.firstCorner = static_cast<std::uint32_t>(geometry.cornerPart.size());
  part.corners = static_cast<std::uint32_t>(triangles.size() * 3);
  // Starting from a real corner keeps the origin out of the part's box. A part without triangles
  // is still added below, so that the part count keeps matching the object list that MadeOf
  // compares.
  if (!triangles.empty()) part.min = part.max = triangles.front()[0];
  // The corners that are the same point share an index, so that the triangles on each side of an
  // edge can be found; each edge keeps the normals of the triangles along it.
  std::map<Vec3, std::uint32_t> points;
  std::vector<Vec3> byIndex;
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::vector<Vec3>> sides;
  for (const auto& t : triangles) {
    std::uint32_t at[3];
    for (int i = 0; i < 3; ++i) {
      Push(geometry.corners, t[i]);
      geometry.cornerPart.push_back(index);
      for (int a = 0; a < 3; ++a) {
        part.min[a] = std::min(part.min[a], t[i][a]);
        part.max[a] = std::max(part.max[a], t[i][a]);
      }
      // The next free index is offered and taken only if the point is new. Points match by exact
      // coordinates, so corners that differ by a rounding error count as two points and the edge
      // between their triangles as two open ends.
      const auto [it, added] = points.emplace(t[i], static_cast<std::uint32_t>(byIndex.size()));
      if (added) byIndex.push_back(t[i]);
      at[i] = it->second;
    }
    const Vec3 n = Normal(t);
    // The smaller index goes first, so that neighbours walking the same edge in opposite
    // directions, 2 to 5 and 5 to 2, meet under one key.
    for (int i = 0; i < 3; ++i) sides[std::minmax(at[i], at[(i + 1) % 3])].push_back(n);
  }
  // Comparing cosines spares an arc cosine per edge: the normals part by more than 30 degrees when
  // their dot product is below about 0.866. On a box, two perpendicular sides give 0 and keep
  // their edge, while the two triangles of one side give 1 and their diagonal is dropped.
  const double crease = std::cos(kCreaseDegrees * 3.14159265358979323846 / 180);
  for (const auto& [ends, normals] : sides) {
    bool feature = normals.size() != 2;  // the surface ends there, or more than two sides meet
    if (!feature) {
      const Vec3& a = normals[0];
      const Vec3& b = normals[1];
      feature = a[0] * b[0] + a[1] * b[1] + a[2] * b[2] < crease;
    }
    if (!feature) continue;
    Push(geometry.edges, byIndex[ends.first]);
    Push(geometry.edges, byIndex[ends.second]);
    geometry.edgePart.push_back(index);
    geometry.edgePart.push_back(index);
  }
  // The first part replaces the zero bounds, which would otherwise pull the origin into every
  // geometry.
  if (geometry.parts.empty()) {
    geometry.min = part.min;
    geometry.max = part.max;
  }
  for (int a = 0; a < 3; ++a) {
    geometry.min[a] = std::min(geometry.min[a], part.min[a]);
    geometry.max[a] = std::max(geometry.max[a], part.max[a]);
  }
  // Must run before the part is appended, as n is the number of parts already averaged. With a
  // mean of 10 over 2 parts, a new diagonal of 16 gives (10 * 2 + 16) / 3 = 12.
  const double n = static_cast<double>(geometry.parts.size());
  geometry.meanPartSize =
      (geometry.meanPartSize * n + std::hypot(part.max[0] - part.min[0], part.max[1] - part.min[1],
                                              part.max[2] - part.min[2])) /
      (n + 1);
  geometry.parts.push_back(part);
}

std::vector<std::array<Vec3, 3>> BoxTriangles(const Vec3& lo, const Vec3& hi) {
  // Corner i takes hi on axis a when bit a of i is set; each side counter-clockwise from outside.
  const auto c = [&](int i) -> Vec3 {
    return {i & 1 ? hi[0] : lo[0], i & 2 ? hi[1] : lo[1], i & 4 ? hi[2] : lo[2]};
  };
  // Each row goes round one side, so the cut from its first to its third corner gives two
  // triangles with the same winding. Corner 5 (binary 101) is high x, low y, high z.
  static constexpr int kSides[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                       {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
  std::vector<std::array<Vec3, 3>> triangles;
  triangles.reserve(12);
  for (const auto& s : kSides) {
    triangles.push_back({c(s[0]), c(s[1]), c(s[2])});
    triangles.push_back({c(s[0]), c(s[2]), c(s[3])});
  }
  return triangles;
}

std::shared_ptr<const ViewGeometry> GeometryOfBoxes(const std::vector<SceneBox>& boxes) {
  auto geometry = std::make_shared<ViewGeometry>();
  for (const SceneBox& box : boxes)
    AddPart(*geometry, nullptr, BoxTriangles(box.min, box.max), kDefaultColour);
  return geometry;
}

std::shared_ptr<const ViewGeometry> GeometryOfProducts(
    const std::vector<KEPProductObject*>& products) {
  auto geometry = std::make_shared<ViewGeometry>();
  for (const KEPProductObject* object : ShapedObjects(products)) {
    std::vector<std::array<Vec3, 3>> triangles;
    for (const auto& t : KEPGeometryServices::Triangles(object)) triangles.push_back(t);
    Rgb colour = kDefaultColour;
    // Clamping first keeps the rounded value within a byte: 0.5 becomes 128 and 1.2 becomes 255.
    if (const auto own = KEPGeometryServices::Colour(object))
      for (int i = 0; i < 3; ++i)
        colour[i] = static_cast<std::uint8_t>(std::lround(std::clamp((*own)[i], 0.f, 1.f) * 255));
    AddPart(*geometry, object, triangles, colour);
  }
  return geometry;
}

std::vector<std::pair<Vec3, Vec3>> DrawnBoxes(const ViewGeometry& geometry,
                                              const std::vector<Rgba>& colours) {
  std::vector<std::pair<Vec3, Vec3>> boxes;
  // Stops at the shorter of the two lists, so parts without a colour are left out.
  for (std::size_t i = 0; i < geometry.parts.size() && i < colours.size(); ++i)
    if (colours[i][3] != 0) boxes.emplace_back(geometry.parts[i].min, geometry.parts[i].max);
  return boxes;
}

// Compares addresses and order only; a change of shape inside the same object is not noticed.
bool MadeOf(const ViewGeometry& geometry, const std::vector<const KEPProductObject*>& objects) {
  if (geometry.parts.size() != objects.size()) return false;
  for (std::size_t i = 0; i < objects.size(); ++i)
    if (geometry.parts[i].object != objects[i]) return false;
  return true;
}

}  // namespace kepnav::gui
