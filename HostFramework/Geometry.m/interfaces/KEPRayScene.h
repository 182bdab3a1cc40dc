// KEPRayScene: what a ray from the user's eye meets first among the boxes and the triangles of
// the product structures, for the session's picks. The triangles of the parts' meshes are in a
// hierarchy of their own (each mesh once, its occurrences as instances), or scanned without one;
// a hit on a triangle names the face that holds it. Every object's boxes (in product coordinates)
// are put once, in tree order, into a bounding-volume hierarchy when the build has one (Embree; the
// Windows build has none and scans every box); shown and hidden objects share it, and whether an
// object is seen is asked of the object when a ray meets it, so that show and hide need no
// rebuild. A change of the structures or of their shapes does: the owner calls Build again.
//
// Both ways give the same answer as the scan (Scan): the nearest box hit, an object deeper in the
// tree between hits at the same distance (within kTie: a face drawn on its part's side), then the
// first in tree order; hidden objects and what they hold are not hit. A ray whose origin or
// direction is not finite, or whose direction is zero, meets nothing.
//
// The scene borrows the objects: they must outlive it, or the next Build. One ray at a time.
#pragma once

#include "KEPBox.h"
#include "KEPHostFramework_export.h"

#include <cstddef>
#include <memory>
#include <vector>

class KEPProductObject;
class KEPRayHierarchy;
class KEPRayMeshes;

class KEPHOST_API KEPRayScene {
 public:
  /// Distances closer than this are one distance.
  static constexpr double kTie = 1e-9;

  KEPRayScene();
  ~KEPRayScene();
  KEPRayScene(const KEPRayScene&) = delete;
  KEPRayScene& operator=(const KEPRayScene&) = delete;

  /// Whether this build traces rays through a hierarchy (else Hit scans).
  static bool HasHierarchy();
  /// Takes the boxes of every object under `products` (hidden ones too), replacing what it held.
  void Build(const std::vector<KEPProductObject*>& products);
  /// How many boxes the scene holds.
  std::size_t Boxes() const;
  /// How many triangles of meshes it holds (a shared mesh once per occurrence).
  std::size_t Triangles() const;
  /// The object the ray meets first (see above), or null.
  KEPProductObject* Hit(const KEPVector3& origin, const KEPVector3& direction) const;
  /// The same by visiting every box and triangle of `products`: the reference that Hit agrees
  /// with (to the bit on boxes; on triangles, but where single precision tells two apart
  /// differently).
  static KEPProductObject* Scan(const std::vector<KEPProductObject*>& products,
                                const KEPVector3& origin, const KEPVector3& direction);

 private:
  static KEPProductObject* ScanBoxes(const std::vector<KEPProductObject*>& products,
                                     const KEPVector3& origin, const KEPVector3& direction,
                                     double* distance, std::size_t* depth);
  static KEPProductObject* ScanAll(const std::vector<KEPProductObject*>& products,
                                   const KEPVector3& origin, const KEPVector3& direction,
                                   bool triangles, double* distance, std::size_t* depth);
  std::unique_ptr<KEPRayHierarchy> _bvh;  // null without a hierarchy
  std::unique_ptr<KEPRayMeshes> _meshes;
  std::vector<KEPProductObject*> _products;
};
