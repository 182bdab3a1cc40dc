/*
 * Keeps a tree of named objects, each with a type chain, properties, boxes and optional geometry.
 * A parent holds a reference to each child, while _pParent is a bare pointer that the parent's
 * destructor clears. Children are found by a scan while they are few and through _childrenByName
 * when they are more, so a change of children or names has to keep that index in step. World
 * positions are not stored: each call walks _pParent up to the root.
 */
#include "KEPProductObject.h"

#include "KEPMetaClass.h"

#include <cassert>
#include <string_view>
#include <utility>

// The kinds run from the object's own type to its furthest ancestor: A, B gives A with parent B,
// and B with none. The array is made at full size at once, because its elements point at each
// other.
KEPProductObject::KEPProductObject(std::string name, std::vector<std::string> kinds)
    : _name(std::move(name)) {
  if (kinds.empty()) kinds.emplace_back("KEPProductObject");
  _ownKinds = std::make_unique<Kind[]>(kinds.size());
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    _ownKinds[i].name = std::move(kinds[i]);
    _ownKinds[i].pParent = i + 1 < kinds.size() ? &_ownKinds[i + 1] : nullptr;
    _ownKinds[i].pInterned = KEPInternName(_ownKinds[i].name.c_str());
  }
  _pKind = &_ownKinds[0];
}

// The kind is borrowed, not copied, so it has to outlive the object.
KEPProductObject::KEPProductObject(std::string name, const Kind* kind)
    : _name(std::move(name)), _pKind(kind) {
  assert(kind && "an object has a type");
}

KEPProductObject::~KEPProductObject() {
  for (KEPProductObject* child : _children) {
    // A child that others still hold lives on, and must not point to a destroyed parent.
    child->_pParent = nullptr;
    child->Release();
  }
}

// An interned className matches by pointer, and failing that the text is compared. The last line
// answers for KEPBaseUnknown, which the chain need not list.
int KEPProductObject::IsAKindOf(const char* className) const {
  if (className == nullptr) return 0;
  int depth = 0;
  for (const Kind* kind = _pKind; kind != nullptr && depth < kKindDepth;
       kind = kind->pParent, ++depth) {
    if (kind->pInterned == className) return 1;
    if (kind->name != className) continue;
    // The pointer is learnt once the name is interned, so that the next test by an interned name
    // (each pick of an agent of this type) compares no text.
    if (kind->pInterned == nullptr) kind->pInterned = KEPFindInternedName(kind->name);
    return 1;
  }
  return std::string_view(className) == "KEPBaseUnknown" ? 1 : 0;
}

namespace {
constexpr std::size_t kScannedChildren = 8;
}

// The ninth child builds the index, and later ones are inserted one at a time. A repeated name is
// accepted, as both results are dropped.
void KEPProductObject::AddChild(KEPProductObject* child) {
  AppendChild(child);
  if (_childrenByName)
    (void)_childrenByName->Insert(static_cast<std::uint32_t>(_children.size() - 1),
                                  ChildKeys{&_children});
  else if (_children.size() > kScannedChildren)
    (void)IndexChildren();
}

// Takes over the caller's reference, with no AddRef, and leaves the index alone. After a run of
// these calls IndexChildren is needed, or an existing index does not know the new children.
void KEPProductObject::AppendChild(KEPProductObject* child) {
  child->_pParent = this;
  _children.push_back(child);
}

// Returns a child whose name is repeated, or null when all names differ. In the scan for 8
// children or fewer, the names a, b, a give the third child.
KEPProductObject* KEPProductObject::IndexChildren() {
  if (_children.size() <= kScannedChildren) {
    _childrenByName.reset();
    for (std::size_t i = 1; i < _children.size(); ++i)
      for (std::size_t j = 0; j < i; ++j)
        if (_children[i]->_name == _children[j]->_name) return _children[i];
    return nullptr;
  }
  if (!_childrenByName) _childrenByName = std::make_unique<KEPPositionIndex>();
  const std::uint32_t repeated =
      _childrenByName->Build(static_cast<std::uint32_t>(_children.size()), ChildKeys{&_children});
  return repeated == KEPPositionIndex::kNone ? nullptr : _children[repeated];
}

KEPProductObject* KEPProductObject::FindChild(const std::string& name) const {
  if (_childrenByName) {
    const std::uint32_t at = _childrenByName->Find(
        KEPNameHash(name), [&](std::uint32_t i) { return _children[i]->_name == name; });
    return at == KEPPositionIndex::kNone ? nullptr : _children[at];
  }
  for (KEPProductObject* child : _children)
    if (child->_name == name) return child;
  return nullptr;
}

// The result points at the stored text: a later SetProperty can change it, and it must not be used
// once the property is removed.
const std::string* KEPProductObject::FindProperty(const std::string& name) const {
  for (const Property& p : _properties)
    if (p.first == name) return &p.second;
  return nullptr;
}

void KEPProductObject::SetProperty(const std::string& name, const std::string& value) {
  for (Property& p : _properties)
    if (p.first == name) {
      p.second = value;
      return;
    }
  _properties.emplace_back(name, value);
}

void KEPProductObject::RemoveProperty(const std::string& name) {
  std::erase_if(_properties, [&](const Property& p) { return p.first == name; });
}

bool KEPProductObject::IsSeen() const {
  for (const KEPProductObject* o = this; o != nullptr; o = o->_pParent)
    if (!o->_visible) return false;
  return true;
}

void KEPProductObject::SetShape(std::vector<KEPBox> boxes, const KEPVector3& placement) {
  _boxes = std::move(boxes);
  _placement = placement;
}

std::vector<KEPBox> KEPProductObject::WorldBoxes() const {
  std::vector<KEPBox> world;
  world.reserve(_boxes.size());
  // With no rotation above, the translations just add up: placements of 1 and 10 along x give an
  // offset of 11. An object with geometry takes the general route, even when it is not rotated.
  if (!_geometry && (_pParent == nullptr || !_pParent->WorldPlacement().rotated)) {
    // Added from the leaf up, as it always was, so that the boxes are where they were to the bit.
    KEPVector3 offset{};
    for (const KEPProductObject* o = this; o != nullptr; o = o->_pParent)
      for (int axis = 0; axis < 3; ++axis) offset[axis] += o->_placement[axis];
    for (const KEPBox& box : _boxes) world.push_back(box.Moved(offset));
    return world;
  }
  const KEPPlacement placement = WorldPlacement();
  for (const KEPBox& box : _boxes) world.push_back(placement.Apply(box));
  return world;
}

KEPPlacement KEPProductObject::WorldPlacement() const {
  std::vector<const KEPProductObject*> line;
  for (const KEPProductObject* o = this; o != nullptr; o = o->_pParent) line.push_back(o);
  KEPPlacement placement;
  // From the root down, since Then is called on the outer placement and given the inner one.
  for (auto it = line.rbegin(); it != line.rend(); ++it)
    placement = placement.Then((*it)->Rotation(), (*it)->IsRotated(), (*it)->_placement);
  return placement;
}

std::shared_ptr<const KEPMesh> KEPProductObject::SharedMesh() const {
  return _geometry ? _geometry->mesh : nullptr;
}

std::array<std::uint32_t, 2> KEPProductObject::MeshRange() const {
  const KEPMesh* mesh = Mesh();
  if (mesh == nullptr) return {0, 0};
  if (_geometry->face == kWholeMesh) return {0, static_cast<std::uint32_t>(mesh->triangles.size())};
  return mesh->FaceRange(_geometry->face);
}

// The view points into _geometry, so it must not be kept past the next SetGeometry.
std::string_view KEPProductObject::Unit() const {
  return _geometry ? std::string_view(_geometry->unit) : std::string_view();
}

void KEPProductObject::SetGeometry(Geometry geometry) {
  // The face alone does not count: a geometry with nothing else set is dropped like an empty one.
  const bool any = geometry.rotated || geometry.mesh || geometry.colour || !geometry.unit.empty();
  if (!any) {
    _geometry.reset();
    return;
  }
  if (!_geometry) _geometry = std::make_unique<Geometry>();
  *_geometry = std::move(geometry);
}

std::string KEPProductObject::Path() const {
  std::string path = _name;
  for (const KEPProductObject* o = _pParent; o != nullptr; o = o->_pParent)
    path = o->_name + "/" + path;
  return path;
}

std::vector<std::string> KEPProductObject::Kinds() const {
  std::vector<std::string> kinds;
  for (const Kind* kind = _pKind;
       kind != nullptr && kinds.size() < static_cast<std::size_t>(kKindDepth); kind = kind->pParent)
    kinds.push_back(kind->name);
  return kinds;
}

// The parent's index finds children by the hash of their name, so it is rebuilt after a rename. A
// parent without an index scans the names themselves and needs nothing.
void KEPProductObject::SetName(std::string name) {
  _name = std::move(name);
  if (_pParent == nullptr || !_pParent->_childrenByName) return;
  (void)_pParent->IndexChildren();
}
