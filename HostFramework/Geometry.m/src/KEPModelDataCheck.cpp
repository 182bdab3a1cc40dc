/*
 * Validates a model's data and returns the first problem found as text, or nothing when every
 * check passes. Meshes are checked first, then rotations, then objects. The order matters: the
 * object checks look into meshes by index, and rely on the first loop having refused null ones.
 */
#include "KEPModelData.h"

#include "KEPText.h"

#include <cmath>

namespace {

bool Finite(const KEPMesh::Point& p) {
  return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

std::optional<std::string> MeshProblem(const KEPMesh& mesh) {
  for (std::size_t p = 0; p < mesh.points.size(); ++p)
    if (!Finite(mesh.points[p])) return "point " + std::to_string(p) + " is not finite";
  // Indices count from 0, so with 3 points a corner of 3 is already out of range.
  for (std::size_t t = 0; t < mesh.triangles.size(); ++t)
    for (std::uint32_t corner : mesh.triangles[t])
      if (corner >= mesh.points.size())
        return "triangle " + std::to_string(t) + " names point " + std::to_string(corner) + " of " +
               std::to_string(mesh.points.size());
  // Starts must begin at 0 and never fall, but may repeat, and may equal the triangle count, which
  // leaves a face empty. With 6 triangles, {0, 4, 4} passes, while {0, 5, 4} fails at face 2.
  for (std::size_t f = 0; f < mesh.faceStarts.size(); ++f) {
    const std::uint32_t start = mesh.faceStarts[f];
    const std::uint32_t floor = f == 0 ? 0 : mesh.faceStarts[f - 1];
    if ((f == 0 && start != 0) || start < floor || start > mesh.triangles.size())
      return "face " + std::to_string(f) + " starts at triangle " + std::to_string(start) +
             ", out of order";
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> KEPModelData::CheckGeometry() const {
  using KEPText::Quoted;
  for (std::size_t m = 0; m < meshes.size(); ++m) {
    if (!meshes[m]) return "mesh " + std::to_string(m) + " is missing";
    if (std::optional<std::string> problem = MeshProblem(*meshes[m]))
      return "mesh " + std::to_string(m) + ": " + *problem;
  }
  for (std::size_t r = 0; r < rotations.size(); ++r)
    for (double v : rotations[r])
      if (!std::isfinite(v)) return "rotation " + std::to_string(r) + " is not finite";
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const KEPObjectSpec& o = objects[i];
    // A lambda, so that the object's path is put together only when a check fails.
    const auto where = [&] { return "object " + Quoted(PathOf(i)) + ": "; };
    for (double v : o.placement)
      if (!std::isfinite(v)) return where() + "its placement is not finite";
    if (o.rotation != KEPObjectSpec::kNone && o.rotation >= rotations.size())
      return where() + "it names rotation " + std::to_string(o.rotation) + " of " +
             std::to_string(rotations.size());
    if (o.mesh != KEPObjectSpec::kNone && o.mesh >= meshes.size())
      return where() + "it names mesh " + std::to_string(o.mesh) + " of " +
             std::to_string(meshes.size());
    // The mesh index is known to be in range here. A face without a mesh is refused too, and
    // reported as one of a mesh with 0 faces.
    if (o.face != KEPObjectSpec::kNone &&
        (o.mesh == KEPObjectSpec::kNone || o.face >= meshes[o.mesh]->Faces()))
      return where() + "it names face " + std::to_string(o.face) + " of a mesh with " +
             std::to_string(o.mesh == KEPObjectSpec::kNone ? 0 : meshes[o.mesh]->Faces());
    if (o.colour)
      for (float c : *o.colour)
        if (!(c >= 0 && c <= 1)) return where() + "its colour is not within 0 to 1";
  }
  return std::nullopt;
}
