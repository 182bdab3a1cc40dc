#include "KEPSessionLoader.h"

#include "KEPHostSession.h"
#include "KEPPLMDocument.h"
#include "KEPPositionIndex.h"
#include "KEPText.h"
#include "KEPTypeTableKeys.h"

#include <algorithm>
#include <cstdint>

namespace {

using KEPText::Quoted;

/// Declares the data's types to the session in one batch, each type's parent and each object's
/// type found by position in one pass each, as the reader did. The entry of each object's type,
/// or null for a type out of the table (in data made by code), which the session then looks up.
std::vector<const KEPProductObject::Kind*> DeclareTypes(const KEPModelData& data,
                                                        KEPHostSession& session) {
  KEPPositionIndex types;
  (void)types.Build(static_cast<std::uint32_t>(data.types.size()), KEPTypeKeys{&data.types});
  std::vector<std::uint32_t> parents;
  types.FindAll(static_cast<std::uint32_t>(data.types.size()), KEPTypeParentQueries{&data.types},
                parents);
  // Objects come in runs of one type: the type of each run is found.
  std::vector<std::uint32_t> runs;  // the first object of each
  for (std::size_t i = 0; i < data.objects.size(); ++i)
    if (i == 0 || data.objects[i].type != data.objects[i - 1].type)
      runs.push_back(static_cast<std::uint32_t>(i));
  struct RunTypes {
    const std::vector<KEPTypeSpec>* types;
    const std::vector<KEPObjectSpec>* objects;
    const std::vector<std::uint32_t>* runs;
    const std::string& TypeOf(std::uint32_t q) const { return (*objects)[(*runs)[q]].type; }
    std::uint64_t Hash(std::uint32_t q) const { return KEPNameHash(TypeOf(q)); }
    bool IsIt(std::uint32_t q, std::uint32_t at) const { return (*types)[at].type == TypeOf(q); }
  };
  std::vector<std::uint32_t> runTypes;
  types.FindAll(static_cast<std::uint32_t>(runs.size()),
                RunTypes{&data.types, &data.objects, &runs}, runTypes);
  types.Clear();
  const std::vector<const KEPProductObject::Kind*> typeKinds = session.Model().DefineTypes(
      data.types.size(), [&](std::size_t i) -> KEPSessionModel::NewType {
        const bool known = !data.types[i].parent.empty() && parents[i] != KEPPositionIndex::kNone;
        return {data.types[i].type, known ? parents[i] : KEPSessionModel::kRootType};
      });
  const bool defined = typeKinds.size() == data.types.size();
  // A parent out of the table (in data made by code, not read) is named, as DefineType does.
  for (std::size_t i = 0; i < data.types.size(); ++i)
    if (!data.types[i].parent.empty() && (!defined || parents[i] == KEPPositionIndex::kNone))
      session.Model().DefineType(data.types[i].type, data.types[i].parent);
  parents = {};
  std::vector<const KEPProductObject::Kind*> kinds(data.objects.size(), nullptr);
  if (!defined) return kinds;
  for (std::size_t r = 0; r < runs.size(); ++r) {
    if (runTypes[r] == KEPPositionIndex::kNone) continue;
    const std::size_t end = r + 1 < runs.size() ? runs[r + 1] : data.objects.size();
    std::fill(kinds.begin() + runs[r], kinds.begin() + static_cast<std::ptrdiff_t>(end),
              typeKinds[runTypes[r]]);
  }
  return kinds;
}

}  // namespace

std::optional<std::string> KEPSessionLoader::Add(const KEPModelData& data,
                                                 KEPHostSession& session) {
  if (std::optional<std::string> problem = data.CheckGeometry()) return problem;
  for (const KEPObjectSpec& o : data.objects)
    if (o.parent == KEPObjectSpec::kNoParent && session.Model().FindObject(o.name))
      return "a product named " + Quoted(o.name) + " is already loaded";
  for (const KEPDocumentSpec& d : data.documents)
    if (session.Chooser().FindDocument(d.name))
      return "a document named " + Quoted(d.name) + " is already in the catalogue";
  const std::vector<const KEPProductObject::Kind*> kinds = DeclareTypes(data, session);
  // Parents come before their children, as the session's batch wants them.
  const std::vector<KEPProductObject*> made = session.Model().AddObjects(
      data.objects.size(), [&](std::size_t i) -> KEPSessionModel::NewObject {
        const KEPObjectSpec& o = data.objects[i];
        return {o.name, o.type, kinds[i],
                o.parent == KEPObjectSpec::kNoParent ? KEPSessionModel::kNewProduct : o.parent};
      });
  if (made.empty() && !data.objects.empty())
    return std::string(
        "the objects do not make product structures (a name is empty, holds '/' or "
        "is used twice at the same place)");
  for (std::size_t i = 0; i < data.objects.size(); ++i) {
    const KEPObjectSpec& o = data.objects[i];
    if (!o.boxes.empty() || o.placement != std::array<double, 3>{}) {
      std::vector<KEPBox> boxes;
      boxes.reserve(o.boxes.size());
      for (const KEPBoxSpec& b : o.boxes) boxes.push_back({b.at, b.size});
      session.Model().SetShape(made[i], std::move(boxes), o.placement);
    }
    KEPProductObject::Geometry geometry;
    if (o.rotation < data.rotations.size() && data.rotations[o.rotation] != kKEPNoRotation) {
      geometry.rotation = data.rotations[o.rotation];
      geometry.rotated = true;
    }
    // Shared, not copied: every occurrence of a part holds the one mesh the reader made.
    if (o.mesh < data.meshes.size()) {
      geometry.mesh = data.meshes[o.mesh];
      geometry.face = o.face;
    }
    geometry.colour = o.colour;
    if (o.parent == KEPObjectSpec::kNoParent) geometry.unit = data.unit;
    if (geometry.rotated || geometry.mesh || geometry.colour || !geometry.unit.empty())
      session.Model().SetGeometry(made[i], std::move(geometry));
  }
  for (const KEPDocumentSpec& d : data.documents)
    if (KEPPLMDocument* document = session.Chooser().AddDocument(d.name, d.type, d.id))
      document->SetDetails(d.revision, d.state, d.date);
  return std::nullopt;
}
