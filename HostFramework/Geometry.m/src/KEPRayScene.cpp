/*
 * Finds the product object a ray meets first, with boxes and mesh triangles competing under one
 * rule, KEPRayHierarchy::Replaces. Build comes before Hit and prepares the meshes and, where
 * available, a hierarchy of the boxes. Hit takes the nearest box from the hierarchy, or from a
 * scan when there is none or it returns false, and then lets the nearest triangle challenge it.
 * Scan needs no Build: it walks the tree it is given and tests boxes and triangles in one pass.
 */
#include "KEPRayScene.h"

#include "KEPProductObject.h"
#include "KEPRayHierarchy.h"
#include "KEPRayMeshes.h"

#include <cmath>
#include <optional>

namespace {

// A zero direction is refused because distances are measured in units of the direction.
bool Traceable(const KEPVector3& origin, const KEPVector3& direction) {
  for (int axis = 0; axis < 3; ++axis)
    if (!std::isfinite(origin[axis]) || !std::isfinite(direction[axis])) return false;
  return direction != KEPVector3{};
}

}  // namespace

KEPRayScene::KEPRayScene() : _meshes(std::make_unique<KEPRayMeshes>()) {}
KEPRayScene::~KEPRayScene() = default;

bool KEPRayScene::HasHierarchy() { return KEPRayHierarchy::Available(); }

void KEPRayScene::Build(const std::vector<KEPProductObject*>& products) {
  // Only the pointers are copied: the objects must outlive their use here, as Hit and Boxes walk
  // them again.
  _products = products;
  _meshes->Build(products);
  if (!HasHierarchy()) return;
  if (!_bvh) _bvh = std::make_unique<KEPRayHierarchy>();
  if (!_bvh->Build(products)) _bvh.reset();  // the hierarchy refused: every ray scans
}

std::size_t KEPRayScene::Boxes() const {
  if (_bvh) return _bvh->Boxes();
  std::size_t boxes = 0;
  // A lambda cannot name itself, so it is handed itself as `self` to recurse. Hidden objects are
  // counted too.
  const auto count = [&](auto&& self, const KEPProductObject* object) -> void {
    boxes += object->Boxes().size();
    for (const KEPProductObject* child : object->Children()) self(self, child);
  };
  for (const KEPProductObject* product : _products) count(count, product);
  return boxes;
}

std::size_t KEPRayScene::Triangles() const { return _meshes->Triangles(); }

KEPProductObject* KEPRayScene::Hit(const KEPVector3& origin, const KEPVector3& direction) const {
  if (!Traceable(origin, direction)) return nullptr;
  KEPProductObject* hit = nullptr;
  double distance = 0;
  std::size_t depth = 0;
  if (!_bvh || !_bvh->Hit(origin, direction, hit, distance, depth)) {
    // With no triangles in the built meshes there is nothing to merge, so the plain scan's answer
    // is final.
    if (_meshes->Triangles() == 0) return Scan(_products, origin, direction);
    hit = ScanBoxes(_products, origin, direction, &distance, &depth);
  }
  // A triangle wins over a box by the scan's rule; between the two at one distance and depth,
  // the box, as the scan meets an object's boxes before its triangles.
  const std::optional<KEPRayMeshes::Hit> triangle = _meshes->Trace(origin, direction);
  // `hit != nullptr` tells Replaces whether there is a box to beat; without one, `distance` and
  // `depth` mean nothing.
  if (triangle && KEPRayHierarchy::Replaces(triangle->distance, triangle->depth, hit != nullptr,
                                            distance, depth))
    return triangle->object;
  return hit;
}

KEPProductObject* KEPRayScene::Scan(const std::vector<KEPProductObject*>& products,
                                    const KEPVector3& origin, const KEPVector3& direction) {
  return Traceable(origin, direction) ? ScanAll(products, origin, direction, true, nullptr, nullptr)
                                      : nullptr;
}

// Does not check the ray, unlike Scan; Hit has done so before calling.
KEPProductObject* KEPRayScene::ScanBoxes(const std::vector<KEPProductObject*>& products,
                                         const KEPVector3& origin, const KEPVector3& direction,
                                         double* distance, std::size_t* depth) {
  return ScanAll(products, origin, direction, false, distance, depth);
}

KEPProductObject* KEPRayScene::ScanAll(const std::vector<KEPProductObject*>& products,
                                       const KEPVector3& origin, const KEPVector3& direction,
                                       bool triangles, double* distanceOut, std::size_t* depthOut) {
  KEPProductObject* best = nullptr;
  double bestDistance = 0;
  std::size_t bestDepth = 0;
  const auto offer = [&](KEPProductObject* object, double distance, std::size_t depth) {
    // Both boxes and triangles pass through here, so the outcome follows the same rule that Hit
    // applies between its two partial answers.
    if (KEPRayHierarchy::Replaces(distance, depth, best != nullptr, bestDistance, bestDepth)) {
      best = object;
      bestDistance = distance;
      bestDepth = depth;
    }
  };
  // The placements add up on the way down, so no object's boxes are copied to be placed.
  const auto visit = [&](auto&& self, KEPProductObject* object, std::size_t depth,
                         const KEPPlacement& father) -> void {
    if (!object->IsVisible()) return;  // nor anything under it
    // Passed to the children as their father's placement, so each level adds only its own step.
    const KEPPlacement placement =
        father.Then(object->Rotation(), object->IsRotated(), object->Placement());
    for (const KEPBox& box : object->Boxes())
      if (const std::optional<double> d = placement.Apply(box).Hit(origin, direction))
        offer(object, *d, depth);
    // Each object tests its own run of its mesh: a face's run is its part's too, and the face,
    // deeper, wins the tie.
    if (triangles && object->Mesh() != nullptr) {
      const std::array<std::uint32_t, 2> range = object->MeshRange();
      if (const std::optional<double> d = KEPRayMeshes::Nearest(
              *object->Mesh(), range[0], range[1], placement, origin, direction, nullptr))
        offer(object, *d, depth);
    }
    for (KEPProductObject* child : object->Children()) self(self, child, depth + 1, placement);
  };
  for (KEPProductObject* product : products) visit(visit, product, 0, KEPPlacement{});
  // On a miss both stay 0, so a caller must look at the returned pointer before using them.
  if (distanceOut) *distanceOut = bestDistance;
  if (depthOut) *depthOut = bestDepth;
  return best;
}
