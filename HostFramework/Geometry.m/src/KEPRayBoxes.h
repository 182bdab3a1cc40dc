// The boxes of product structures as a scene of rays holds them: placed in product coordinates,
// in tree order (each object's boxes, then its children's), each with its object and its depth.
// Walked by one thread: several, each over whole subtrees, were no faster on a loaded machine
// (the walk waits on memory, the objects of a large structure being scattered in it), cost more
// than the walk to start on a small structure, and took cores from the hierarchy's build.
#pragma once

#include "KEPBox.h"
#include "KEPPlacement.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class KEPProductObject;

struct KEPRayBox {
  KEPBox box;
  KEPProductObject* object;
  std::uint32_t depth;
};

/// The boxes in blocks of a fixed size: a list of a million boxes grows without being copied over
/// as a vector would be (which, with the fresh pages of each copy, took as long as the walk).
class KEPRayBoxList {
 public:
  std::size_t size() const { return _size; }
  bool empty() const { return _size == 0; }
  const KEPRayBox& operator[](std::size_t at) const { return _blocks[at >> kShift][at & kMask]; }
  void push_back(const KEPRayBox& box) {
    if ((_size & kMask) == 0) _blocks.push_back(std::make_unique<KEPRayBox[]>(kMask + 1));
    _blocks.back()[_size & kMask] = box;
    ++_size;
  }

 private:
  static constexpr unsigned kShift = 14;  // 16,384 boxes, 1 MiB, a block
  static constexpr std::size_t kMask = (std::size_t{1} << kShift) - 1;
  std::vector<std::unique_ptr<KEPRayBox[]>> _blocks;
  std::size_t _size = 0;
};

struct KEPRayBoxes {
  KEPRayBoxList boxes;
  std::uint32_t deepest = 0;  // the largest depth of a box
  KEPVector3 low{};           // of every box (0 when there is none)
  KEPVector3 high{};

  /// The boxes of every object under `products`, shown or hidden, placed as the scan places them.
  static KEPRayBoxes Collect(const std::vector<KEPProductObject*>& products);
};
