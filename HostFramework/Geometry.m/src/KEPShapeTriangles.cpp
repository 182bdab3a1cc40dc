/*
 * Collects the triangles of an object into a flat list in product coordinates. A stack of objects,
 * each with its accumulated placement, is walked from the given one down, and a branch ends at the
 * first object with boxes or a mesh. Visibility plays no part, and what `out` already holds is
 * kept.
 */
#include "KEPShapeTriangles.h"

#include "KEPProductObject.h"

namespace {

using Point = KEPGeometryServices::Point;
using Triangle = KEPGeometryServices::Triangle;

void AppendBox(const KEPBox& box, const KEPPlacement& placement, std::vector<Triangle>& out) {
  // The corners of a unit box by their bits (x, y, z), and its sides as two triangles each,
  // counter-clockwise seen from outside.
  static constexpr int kSides[12][3] = {{0, 2, 3}, {0, 3, 1},   // z low
                                        {4, 5, 7}, {4, 7, 6},   // z high
                                        {0, 1, 5}, {0, 5, 4},   // y low
                                        {2, 6, 7}, {2, 7, 3},   // y high
                                        {0, 4, 6}, {0, 6, 2},   // x low
                                        {1, 3, 7}, {1, 7, 5}};  // x high
  // Without rotation the box stays parallel to the axes and is moved once. With rotation it is
  // left where it is, and its corners are placed one by one below.
  const KEPBox moved = placement.rotated ? box : box.Moved(placement.translation);
  const Point high{moved.at[0] + moved.size[0], moved.at[1] + moved.size[1],
                   moved.at[2] + moved.size[2]};
  Point corners[8];
  for (int bits = 0; bits < 8; ++bits) {
    // A set bit picks the high side of its axis: corner 5 (bits 0 and 2) is high x, low y, high z.
    const Point corner{bits & 1 ? high[0] : moved.at[0], bits & 2 ? high[1] : moved.at[1],
                       bits & 4 ? high[2] : moved.at[2]};
    corners[bits] = placement.rotated ? placement.Apply(corner) : corner;
  }
  for (const auto& side : kSides)
    out.push_back({corners[side[0]], corners[side[1]], corners[side[2]]});
}

void AppendMesh(const KEPProductObject& object, const KEPPlacement& placement,
                std::vector<Triangle>& out) {
  const KEPMesh& mesh = *object.Mesh();
  const std::array<std::uint32_t, 2> range = object.MeshRange();
  const auto point = [&](std::uint32_t at) {
    const KEPMesh::Point& p = mesh.points[at];
    return placement.Apply(KEPVector3{p[0], p[1], p[2]});
  };
  // The run must be ordered and lie within the mesh: the subtraction is unsigned, and the loop
  // reads each triangle of the run unchecked.
  out.reserve(out.size() + (range[1] - range[0]));
  for (std::uint32_t t = range[0]; t < range[1]; ++t)
    out.push_back(
        {point(mesh.triangles[t][0]), point(mesh.triangles[t][1]), point(mesh.triangles[t][2])});
}

}  // namespace

void KEPAppendShapeTriangles(const KEPProductObject* object, std::vector<Triangle>& out) {
  if (object == nullptr) return;
  struct Visit {
    const KEPProductObject* object;
    KEPPlacement placement;  // its own, in product coordinates
  };
  // Starts from the world placement, so that an object deep in a structure also comes out in
  // product coordinates.
  std::vector<Visit> stack{{object, object->WorldPlacement()}};
  while (!stack.empty()) {
    const Visit visit = stack.back();
    stack.pop_back();
    const KEPProductObject& o = *visit.object;
    const bool own = !o.Boxes().empty() || o.Mesh() != nullptr;
    for (const KEPBox& box : o.Boxes()) AppendBox(box, visit.placement, out);
    if (o.Mesh() != nullptr) AppendMesh(o, visit.placement, out);
    if (own) continue;
    const auto& children = o.Children();
    // Reversed so that the first child is popped first and the triangles come out in the
    // children's order.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      stack.push_back(
          {*it, visit.placement.Then((*it)->Rotation(), (*it)->IsRotated(), (*it)->Placement())});
  }
}
