// The boxes of product structures as a scene of rays holds them: placed in product coordinates,
// in tree order (each object's boxes, then its children's), each with its object and its depth.
// Walked by one thread: several, each over whole subtrees, were no faster on a loaded machine
// (the walk waits on memory, the objects of a large structure being scattered in it), cost more
// than the walk to start on a small structure, and took cores from the hierarchy's build.
#pragma once

#include "KEPBox.h"

#include <cstdint>
#include <vector>

class KEPProductObject;

struct KEPRayBox {
  KEPBox box;
  KEPProductObject* object;
  std::uint32_t depth;
};

struct KEPRayBoxes {
  std::vector<KEPRayBox> boxes;
  std::uint32_t deepest = 0;  // the largest depth of a box
  KEPVector3 low{};           // of every box (0 when there is none)
  KEPVector3 high{};

  /// The boxes of every object under `products`, shown or hidden, placed as the scan places them.
  static KEPRayBoxes Collect(const std::vector<KEPProductObject*>& products);
};
