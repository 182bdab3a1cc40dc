#include "KEPRayScene.h"

#include "KEPProductObject.h"
#include "KEPRayHierarchy.h"

#include <cmath>
#include <optional>

namespace {

bool Traceable(const KEPVector3& origin, const KEPVector3& direction) {
  for (int axis = 0; axis < 3; ++axis)
    if (!std::isfinite(origin[axis]) || !std::isfinite(direction[axis])) return false;
  return direction != KEPVector3{};
}

}  // namespace

KEPRayScene::KEPRayScene() = default;
KEPRayScene::~KEPRayScene() = default;

bool KEPRayScene::HasHierarchy() { return KEPRayHierarchy::Available(); }

void KEPRayScene::Build(const std::vector<KEPProductObject*>& products) {
  _products = products;
  if (!HasHierarchy()) return;
  if (!_bvh) _bvh = std::make_unique<KEPRayHierarchy>();
  if (!_bvh->Build(products)) _bvh.reset();  // the hierarchy refused: every ray scans
}

std::size_t KEPRayScene::Boxes() const {
  if (_bvh) return _bvh->Boxes();
  std::size_t boxes = 0;
  const auto count = [&](auto&& self, const KEPProductObject* object) -> void {
    boxes += object->Boxes().size();
    for (const KEPProductObject* child : object->Children()) self(self, child);
  };
  for (const KEPProductObject* product : _products) count(count, product);
  return boxes;
}

KEPProductObject* KEPRayScene::Hit(const KEPVector3& origin, const KEPVector3& direction) const {
  if (!Traceable(origin, direction)) return nullptr;
  KEPProductObject* hit = nullptr;
  if (_bvh && _bvh->Hit(origin, direction, hit)) return hit;
  return Scan(_products, origin, direction);
}

KEPProductObject* KEPRayScene::Scan(const std::vector<KEPProductObject*>& products,
                                    const KEPVector3& origin, const KEPVector3& direction) {
  if (!Traceable(origin, direction)) return nullptr;
  KEPProductObject* best = nullptr;
  double bestDistance = 0;
  std::size_t bestDepth = 0;
  // The placements add up on the way down, so no object's boxes are copied to be placed.
  const auto visit = [&](auto&& self, KEPProductObject* object, std::size_t depth,
                         KEPVector3 offset) -> void {
    if (!object->IsVisible()) return;  // nor anything under it
    for (int axis = 0; axis < 3; ++axis) offset[axis] += object->Placement()[axis];
    for (const KEPBox& box : object->Boxes()) {
      const std::optional<double> distance = box.Moved(offset).Hit(origin, direction);
      if (!distance) continue;
      if (KEPRayHierarchy::Replaces(*distance, depth, best != nullptr, bestDistance, bestDepth)) {
        best = object;
        bestDistance = *distance;
        bestDepth = depth;
      }
    }
    for (KEPProductObject* child : object->Children()) self(self, child, depth + 1, offset);
  };
  for (KEPProductObject* product : products) visit(visit, product, 0, KEPVector3{});
  return best;
}
