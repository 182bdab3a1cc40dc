// KEPRayHierarchy: the boxes of a KEPRayScene in a bounding-volume hierarchy (Embree 3, when the
// build has it). Each box is one primitive of one user geometry, tested by the same slab test as
// the scan (KEPBox::Hit, in double precision), so that both give the same distances to the bit:
// the hierarchy, in single precision, only chooses which boxes to test, and its bounds are
// widened to never leave one out. A ray keeps every hit within a window of the nearest one so
// far, wide enough for the rule of ties, then applies the scan's rule to them in tree order.
#pragma once

#include "KEPBox.h"
#include "KEPRayBoxes.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

class KEPProductObject;

class KEPRayHierarchy {
 public:
  /// Whether this build has the hierarchy (else nothing below does anything).
  static bool Available();
  /// The process's Embree device (an RTCDevice), made on first use; null without the hierarchy.
  static void* SharedDevice();
  /// The rule of the scan: whether a hit at `distance`, `depth` levels down, replaces the best
  /// so far (if `haveBest`): nearer by more than KEPRayScene::kTie, or as near and deeper.
  static bool Replaces(double distance, std::size_t depth, bool haveBest, double bestDistance,
                       std::size_t bestDepth);

  KEPRayHierarchy();
  ~KEPRayHierarchy();
  KEPRayHierarchy(const KEPRayHierarchy&) = delete;
  KEPRayHierarchy& operator=(const KEPRayHierarchy&) = delete;

  /// Takes the boxes of every object under `products`; false when the hierarchy could not be
  /// made (the library refused it): the caller then scans.
  bool Build(const std::vector<KEPProductObject*>& products);
  std::size_t Boxes() const { return _boxes.size(); }
  /// Sets `hit` to the object the ray meets first, or null; false when this ray cannot be traced
  /// through the hierarchy (a direction too long or too short for its single precision): the
  /// caller then scans. `origin` and `direction` finite, the direction not zero.
  /// `distance` and `depth` receive the hit's.
  bool Hit(const KEPVector3& origin, const KEPVector3& direction, KEPProductObject*& hit,
           double& distance, std::size_t& depth) const;

  using Box = KEPRayBox;
  /// A box a ray met, and where.
  struct Candidate {
    std::uint32_t box;
    double distance;
  };
  const Box& At(std::uint32_t box) const { return _boxes[box]; }
  double Padding() const { return _padding; }
  double Window() const { return _window; }

 private:
  KEPRayBoxList _boxes;
  [[maybe_unused]] KEPBox _bounds{};  // of every box
  double _window = 0;                 // how far past the nearest hit a hit may still win a tie
  double _padding = 0;                // how far the hierarchy's bounds reach past the boxes
  [[maybe_unused]] void* _scene = nullptr;  // RTCScene, null when there are no boxes
  void Release();
  mutable std::vector<Candidate> _candidates;  // one ray's, kept to spare an allocation per ray
};
