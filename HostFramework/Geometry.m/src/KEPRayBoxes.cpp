#include "KEPRayBoxes.h"

#include "KEPProductObject.h"

#include <algorithm>

KEPRayBoxes KEPRayBoxes::Collect(const std::vector<KEPProductObject*>& products) {
  KEPRayBoxes out;
  // Explicitly stacked: a structure may be deeper than the call stack would like.
  struct Visit {
    KEPProductObject* object;
    std::uint32_t depth;
    KEPPlacement father;  // its father's placement in product coordinates
  };
  std::vector<Visit> stack;
  for (auto it = products.rbegin(); it != products.rend(); ++it) stack.push_back({*it, 0, {}});
  while (!stack.empty()) {
    Visit visit = stack.back();
    stack.pop_back();
    // Added up on the way down, as the scan adds them, so that the boxes are placed to the bit.
    const KEPProductObject* o = visit.object;
    const KEPPlacement placement = visit.father.Then(o->Rotation(), o->IsRotated(), o->Placement());
    for (const KEPBox& box : visit.object->Boxes()) {
      const KEPBox placed = placement.Apply(box);
      const bool first = out.boxes.empty();
      for (int axis = 0; axis < 3; ++axis) {
        const double top = placed.at[axis] + placed.size[axis];
        out.low[axis] = first ? placed.at[axis] : std::min(out.low[axis], placed.at[axis]);
        out.high[axis] = first ? top : std::max(out.high[axis], top);
      }
      out.boxes.push_back({placed, visit.object, visit.depth});
      out.deepest = std::max(out.deepest, visit.depth);
    }
    const auto& children = visit.object->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      stack.push_back({*it, visit.depth + 1, placement});
  }
  return out;
}
