// KEPRayMeshes: the triangles of the meshes of product structures, for a KEPRayScene. Each object
// with a mesh of its own (a part) is one occurrence: its placement in product coordinates and its
// faces (the children that name runs of its mesh). Built once; with Embree each mesh is one scene,
// shared by every occurrence of it as an instance, so that an assembly used a thousand times costs
// its triangles once. Without Embree, every ray tests every triangle.
//
// A hit names the face whose run holds the triangle, or the part when it has no such face or the
// face is hidden (a hidden face's part is still there, as with boxes); hidden parts are skipped.
#pragma once

#include "KEPBox.h"
#include "KEPMesh.h"
#include "KEPPlacement.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class KEPProductObject;

class KEPRayMeshes {
 public:
  struct Hit {
    KEPProductObject* object;
    double distance;  // in units of the ray's direction, in double precision
    std::uint32_t depth;
  };

  KEPRayMeshes();
  ~KEPRayMeshes();
  KEPRayMeshes(const KEPRayMeshes&) = delete;
  KEPRayMeshes& operator=(const KEPRayMeshes&) = delete;

  /// Takes the meshes of every object under `products`, shown or hidden.
  void Build(const std::vector<KEPProductObject*>& products);
  /// How many triangles the occurrences hold (a shared mesh counted once per occurrence).
  std::size_t Triangles() const;
  /// The nearest triangle the ray meets; `origin` and `direction` finite, direction not zero.
  std::optional<Hit> Trace(const KEPVector3& origin, const KEPVector3& direction) const;

  /// The nearest of the triangles [first, end) of `mesh`, placed, that the ray meets in front of
  /// its origin (Möller and Trumbore's test in double precision, both sides), and which.
  static std::optional<double> Nearest(const KEPMesh& mesh, std::uint32_t first, std::uint32_t end,
                                       const KEPPlacement& placement, const KEPVector3& origin,
                                       const KEPVector3& direction, std::uint32_t* triangle);
  /// The face of `part` (a child naming a run of its mesh) that holds `triangle`, if it is seen;
  /// else the part.
  static KEPProductObject* FaceOf(KEPProductObject* part, std::uint32_t triangle,
                                  std::uint32_t* depthUp);

  struct Occurrence {
    KEPProductObject* object;
    KEPPlacement placement;
    std::uint32_t depth;
    std::uint32_t first;
    std::uint32_t end;
  };
  const Occurrence& At(std::size_t at) const { return _occurrences[at]; }

 private:
  std::vector<Occurrence> _occurrences;
  void Release();
  void* _scene = nullptr;          // RTCScene of the instances; null without Embree
  std::vector<void*> _meshScenes;  // RTCScene of each distinct mesh
};
