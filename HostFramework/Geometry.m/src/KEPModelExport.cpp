/*
 * Flattens trees of product objects into one list of specs, in which each object refers to its
 * parent, rotation and mesh by index. The walk keeps its own stack and visits a parent before its
 * children, so a parent's index is known when its children are pushed. Meshes shared between
 * objects are stored once, while an object that has only boxes gets a new mesh made from them.
 */
#include "KEPModelExport.h"

#include "KEPProductObject.h"

#include <unordered_map>

namespace {

/// The boxes as one mesh of one face, in the object's coordinates.
std::shared_ptr<KEPMesh> BoxesAsMesh(const std::vector<KEPBox>& boxes) {
  // Corners are numbered by bits: 1 for the far x, 2 for the far y, 4 for the far z, so corner 5
  // is far in x and z. Each pair of triangles covers one side, wound counter-clockwise seen from
  // outside when the sizes are positive. Renumbering the corners below would break this table.
  static constexpr int kSides[12][3] = {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6},
                                        {0, 1, 5}, {0, 5, 4}, {2, 6, 7}, {2, 7, 3},
                                        {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
  auto mesh = std::make_shared<KEPMesh>();
  for (const KEPBox& box : boxes) {
    // Corners are offset by the points already stored: corner 5 of the second box becomes point
    // 13.
    const auto first = static_cast<std::uint32_t>(mesh->points.size());
    for (int bits = 0; bits < 8; ++bits)
      mesh->points.push_back({static_cast<float>(box.at[0] + (bits & 1 ? box.size[0] : 0)),
                              static_cast<float>(box.at[1] + (bits & 2 ? box.size[1] : 0)),
                              static_cast<float>(box.at[2] + (bits & 4 ? box.size[2] : 0))});
    for (const auto& side : kSides)
      mesh->triangles.push_back({first + static_cast<std::uint32_t>(side[0]),
                                 first + static_cast<std::uint32_t>(side[1]),
                                 first + static_cast<std::uint32_t>(side[2])});
  }
  return mesh;
}

}  // namespace

KEPModelData KEPModelExport::Collect(const std::vector<KEPProductObject*>& products) {
  KEPModelData data;
  if (!products.empty()) data.unit = std::string(products.front()->Unit());
  std::unordered_map<const KEPMesh*, std::uint32_t> meshes;
  struct Visit {
    const KEPProductObject* object;
    std::size_t parent;
  };
  std::vector<Visit> stack;
  // Pushed in reverse, so that the last-in, first-out stack yields the products in their given
  // order.
  for (auto it = products.rbegin(); it != products.rend(); ++it)
    stack.push_back({*it, KEPObjectSpec::kNoParent});
  std::vector<std::string> types;
  while (!stack.empty()) {
    const Visit visit = stack.back();
    stack.pop_back();
    const KEPProductObject& o = *visit.object;
    KEPObjectSpec spec;
    spec.name = o.Name();
    spec.type = o.Type();
    spec.parent = visit.parent;
    spec.placement = o.Placement();
    spec.colour = o.OwnColour();
    if (o.IsRotated()) {
      spec.rotation = static_cast<std::uint32_t>(data.rotations.size());
      data.rotations.push_back(o.Rotation());
    }
    if (const std::shared_ptr<const KEPMesh> mesh = o.SharedMesh()) {
      // The index offered is the one the mesh would get if appended. It comes from the model's
      // list, not from the map's size, because meshes made from boxes are in that list but not in
      // the map.
      auto [it, added] =
          meshes.try_emplace(mesh.get(), static_cast<std::uint32_t>(data.meshes.size()));
      if (added) data.meshes.push_back(mesh);
      spec.mesh = it->second;
      spec.face = o.MeshFace();
    } else if (!o.Boxes().empty()) {
      spec.mesh = static_cast<std::uint32_t>(data.meshes.size());
      data.meshes.push_back(BoxesAsMesh(o.Boxes()));
    }
    bool known = false;
    // A plain search keeps the types in the order they are first met, each once.
    for (const std::string& type : types) known = known || type == spec.type;
    if (!known) types.push_back(spec.type);
    // The spec is moved from here, so its type has to be copied into the list before this.
    data.objects.push_back(std::move(spec));
    const std::size_t at = data.objects.size() - 1;
    const auto& children = o.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back({*it, at});
  }
  for (std::string& type : types) data.types.push_back({std::move(type), ""});
  return data;
}
