// KEPMesh: the triangles of a part's shape, in the part's own coordinates (before its placement),
// and how they fall into the part's faces. One mesh is shared by every occurrence of its part (an
// assembly used twice holds it twice, by reference): it never changes once made, so that holders
// on any thread may read it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

struct KEPMesh {
  using Point = std::array<float, 3>;
  /// Three indices into `points`, counter-clockwise seen from outside the solid.
  using Triangle = std::array<std::uint32_t, 3>;
  /// Face k is the run of triangles from faceStarts[k] up to faceStarts[k + 1] (or the end); the
  /// first run starts at 0. Empty: the mesh is one face.
  std::vector<Point> points;
  std::vector<Triangle> triangles;
  std::vector<std::uint32_t> faceStarts;

  /// How many faces the runs make (at least one when there are triangles).
  std::size_t Faces() const {
    return faceStarts.empty() ? (triangles.empty() ? 0 : 1) : faceStarts.size();
  }
  /// The triangles of face `face`, [first, end); a face past the last is empty.
  std::array<std::uint32_t, 2> FaceRange(std::size_t face) const {
    const auto count = static_cast<std::uint32_t>(triangles.size());
    if (faceStarts.empty())
      return face == 0 ? std::array<std::uint32_t, 2>{0, count}
                       : std::array<std::uint32_t, 2>{count, count};
    if (face >= faceStarts.size()) return {count, count};
    const std::uint32_t end = face + 1 < faceStarts.size() ? faceStarts[face + 1] : count;
    return {faceStarts[face], end};
  }
};
