/*
 * Holds the session's product structures and the kinds of their objects, each found by name
 * through a position index over _products or _kinds. Objects are added one at a time or as a batch
 * that is taken whole or not at all, and a path such as "Root/Child" is walked from a product down
 * through its children. Adding objects, setting shape or geometry, and ending the model raise
 * _shapes. Changes made through the product services come back to Changed, which keeps, publishes
 * and records them.
 */
#include "KEPSessionModel.h"

#include "KEPNavServices.h"
#include "KEPPathElement.h"
#include "KEPProductModel.h"
#include "KEPProductServices.h"
#include "KEPSessionHistory.h"
#include "KEPSessionObservers.h"

#include <algorithm>

namespace {
// Set by the constructor and cleared by End: SessionContext is handed over as a plain function,
// which carries no object to work on.
const KEPSessionModel* g_model = nullptr;

// The context is the first product structure.
KEPBaseUnknown* SessionContext() {
  return g_model && !g_model->Products().empty() ? g_model->Products().front() : nullptr;
}

/// The parts between the '/' of a path; a '/' at the end gives no empty last part.
std::vector<std::string> Split(const std::string& path) {
  // "A/B/" gives A and B, "A//B" gives A, an empty part and B, and an empty path gives no parts.
  std::vector<std::string> parts;
  for (std::size_t from = 0; from < path.size();) {
    const std::size_t slash = path.find('/', from);
    if (slash == std::string::npos) {
      parts.emplace_back(path, from);
      break;
    }
    parts.emplace_back(path, from, slash - from);
    from = slash + 1;
  }
  return parts;
}
}  // namespace

// What the product services work on: the session's products; every change they make comes back
// to the model's one point of publication.
class KEPSessionModel::Services final : public KEPProductModel {
 public:
  explicit Services(KEPSessionModel& model) : _model(model) {}
  // The live list, not a copy, so the services see products as they are added.
  const std::vector<KEPProductObject*>& Roots() const override { return _model._products; }
  void Changed(const KEPProductChange& change) override { _model.Changed(change); }

 private:
  KEPSessionModel& _model;
};

KEPSessionModel::KEPSessionModel(const KEPSessionObservers& observers, KEPSessionHistory& history)
    : _observers(observers), _history(history), _services(std::make_unique<Services>(*this)) {
  g_model = this;
  KEPNavServices::SetContextSource(&SessionContext);
  KEPProductServices::Install(_services.get());
}

// Defaulted here, where Services is a complete type, so that it can be destroyed through its
// unique_ptr.
KEPSessionModel::~KEPSessionModel() = default;

// To be called before the model is destroyed: the destructor withdraws none of what the
// constructor installed. The context source and the services go first, so that neither leads to a
// product while the products are released.
void KEPSessionModel::End() {
  KEPNavServices::SetContextSource(nullptr);
  KEPProductServices::Install(nullptr);
  g_model = nullptr;
  ++_shapes;
  for (KEPProductObject* product : _products) product->Release();
  _products.clear();
}

// Makes either kind if its name is new. A later call for the same type replaces the parent, and an
// empty parentType clears it.
void KEPSessionModel::DefineType(const std::string& type, const std::string& parentType) {
  KindOf(type)->pParent = parentType.empty() ? nullptr : KindOf(parentType);
}

KEPProductObject::Kind* KEPSessionModel::FindKind(std::string_view type) {
  // The index holds positions in _kinds, not names, so a match of hashes is settled by comparing
  // the name at that position.
  const std::uint32_t at =
      _kindsByName.Find(KEPNameHash(type), [&](std::uint32_t i) { return _kinds[i].name == type; });
  return at == KEPPositionIndex::kNone ? nullptr : &_kinds[at];
}

// Appends the kind without indexing it: FindKind does not see it until the caller inserts its
// position or rebuilds the index.
KEPProductObject::Kind& KEPSessionModel::NewKind(std::string_view type) {
  // Kinds must keep their address while _kinds grows, since objects and the pParent of other kinds
  // point at them.
  KEPProductObject::Kind& kind = _kinds.emplace_back();
  kind.name = type;
  // Not interned when new: a data file may name a million types, which the process would keep.
  kind.pInterned = KEPFindInternedName(type);
  return kind;
}

KEPProductObject::Kind* KEPSessionModel::KindOf(std::string_view type) {
  if (KEPProductObject::Kind* known = FindKind(type)) return known;
  KEPProductObject::Kind* kind = &NewKind(type);
  (void)_kindsByName.Insert(static_cast<std::uint32_t>(_kinds.size() - 1), KindKeys{&_kinds});
  return kind;
}

std::vector<const KEPProductObject::Kind*> KEPSessionModel::DefineTypes(
    std::size_t count, const std::function<NewType(std::size_t index)>& describe) {
  // Positions have to stay below kNone, which stands for "not found". The sum counts each name of
  // the batch as new, though those known already add nothing. An empty result also comes from a
  // count of zero, so a caller compares the sizes to tell a refusal.
  if (count >= KEPPositionIndex::kNone || _kinds.size() + count >= KEPPositionIndex::kNone)
    return {};
  // Parents are checked before the first kind is made, so a refused batch leaves _kinds as it was.
  // A parent is an index in the batch and may come after its child, as the links are set last:
  // with a count of 3, parents 0 to 2 are accepted and 3 is not.
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t parent = describe(i).parent;
    if (parent != kRootType && parent >= count) return {};
  }
  // The names known already are looked up; the others are made, then indexed with the rest in
  // one pass (a name given twice in the batch is made twice, and the second left out).
  std::vector<KEPProductObject::Kind*> kinds(count, nullptr);
  // Stays kNone for a name that was known before the batch.
  std::vector<std::uint32_t> made(count, KEPPositionIndex::kNone);  // its place in _kinds
  for (std::size_t i = 0; i < count; ++i) {
    const std::string_view name = describe(i).name;
    kinds[i] = FindKind(name);
    if (kinds[i] == nullptr) {
      kinds[i] = &NewKind(name);
      made[i] = static_cast<std::uint32_t>(_kinds.size() - 1);
    }
  }
  std::vector<std::pair<std::uint32_t, std::uint32_t>> repeats;  // (made, first of the name)
  _kindsByName.Build(
      static_cast<std::uint32_t>(_kinds.size()), KindKeys{&_kinds},
      [&](std::uint32_t at, std::uint32_t first) { repeats.emplace_back(at, first); });
  if (!repeats.empty()) {
    // Sorted by the position made, so that the search below can find a kind's entry. If _kinds had
    // 4 kinds and the batch names A, B, A, positions 4, 5 and 6 are made and the pair (6, 4) is
    // noted; made[2] is 6, so kinds[2] becomes _kinds[4]. The kind at 6 stays in _kinds, but
    // nothing is pointed at it.
    std::sort(repeats.begin(), repeats.end());
    for (std::size_t i = 0; i < count; ++i) {
      const auto it = std::lower_bound(repeats.begin(), repeats.end(),
                                       std::make_pair(made[i], std::uint32_t{0}));
      if (made[i] != KEPPositionIndex::kNone && it != repeats.end() && it->first == made[i])
        kinds[i] = &_kinds[it->second];
    }
  }
  // Done after the repeats are settled, so that pParent leads to the kind that is kept. kRootType
  // leaves a parent that a known kind already has; for a name given twice, the last parent given
  // wins.
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t parent = describe(i).parent;
    if (parent != kRootType) kinds[i]->pParent = kinds[parent];
  }
  return {kinds.begin(), kinds.end()};
}

// Adds the last part of the path under the object named by the rest: "A/B/C" adds C under A/B,
// which must exist, as missing parents are not made. A path without '/' adds a product.
KEPProductObject* KEPSessionModel::AddObject(const std::string& path, const std::string& type) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return AddObject(nullptr, path, type);
  KEPProductObject* parent = FindObject(path.substr(0, slash));
  if (parent == nullptr) return nullptr;
  return AddObject(parent, path.substr(slash + 1), type);
}

KEPProductObject* KEPSessionModel::AddObject(KEPProductObject* parent, const std::string& name,
                                             const std::string& type) {
  // Raised before the checks, so a refused call counts too; that costs no more than a needless
  // rebuild for those who compare the count.
  ++_shapes;
  if (name.empty() || name.find('/') != std::string::npos) return nullptr;
  if (parent == nullptr) {
    if (FindProduct(name) != nullptr || _products.size() >= KEPPositionIndex::kNone) return nullptr;
    // ::new, not the class allocator: made by the platform itself (see KEPBaseUnknown.h).
    auto* product = ::new KEPProductObject(name, KindOf(type));
    // The list keeps the reference that the product is made with; End releases it.
    _products.push_back(product);
    (void)_productsByName.Insert(static_cast<std::uint32_t>(_products.size() - 1),
                                 ProductKeys{&_products});
    return product;
  }
  // Names are unique among the children of one parent, so that a path leads to one object.
  if (parent->FindChild(name) != nullptr) return nullptr;
  // ::new, not the class allocator: made by the platform itself (see KEPBaseUnknown.h).
  auto* object = ::new KEPProductObject(name, KindOf(type));
  parent->AddChild(object);
  return object;
}

// Builds the batch apart from _products and joins it only once every check has passed. A parent is
// an earlier index of the batch or kNewProduct, not an object already in the session. A refusal
// returns an empty list, as a count of zero does; kinds made on the way stay.
std::vector<KEPProductObject*> KEPSessionModel::AddObjects(
    std::size_t count, const std::function<NewObject(std::size_t index)>& describe) {
  ++_shapes;
  if (count >= KEPPositionIndex::kNone || _products.size() + count >= KEPPositionIndex::kNone)
    return {};
  std::vector<KEPProductObject*> made;
  made.reserve(count);
  std::vector<std::uint32_t> products;  // indices in the batch
  std::vector<std::string_view> productNames;
  // Each object of the batch is under one of its products: they take all of it with them.
  const auto refuse = [&] {
    for (std::uint32_t p : products) made[p]->Release();
    return std::vector<KEPProductObject*>();
  };
  const KEPProductObject::Kind* kind = nullptr;  // of the object before: objects come in runs
  for (std::size_t i = 0; i < count; ++i) {
    const NewObject o = describe(i);
    if (o.name.empty() || o.name.find('/') != std::string_view::npos) return refuse();
    if (o.parent == kNewProduct) {
      // Looks only among the session's own products; a name used twice within the batch is found
      // after the loop.
      if (FindProduct(o.name) != nullptr) return refuse();
    } else if (o.parent >= i) {
      // For object 2 only 0 and 1 can be parents: made[o.parent] has to exist already when the
      // child is appended.
      return refuse();
    }
    // A kind given by the caller is used without a look at o.type. Otherwise a name is looked up
    // only when it differs from the kind before: P, P, Q costs two lookups.
    if (o.kind != nullptr)
      kind = o.kind;
    else if (kind == nullptr || kind->name != o.type)
      kind = KindOf(o.type);
    // ::new, not the class allocator: made by the platform itself (see KEPBaseUnknown.h).
    auto* object = ::new KEPProductObject(std::string(o.name), kind);
    made.push_back(object);
    if (o.parent != kNewProduct) {
      made[o.parent]->AppendChild(object);
    } else {
      products.push_back(static_cast<std::uint32_t>(i));
      productNames.push_back(object->Name());
    }
  }
  struct NameKeys {
    const std::vector<std::string_view>* names;
    std::uint64_t Hash(std::uint32_t at) const { return KEPNameHash((*names)[at]); }
    bool Same(std::uint32_t a, std::uint32_t b) const { return (*names)[a] == (*names)[b]; }
  };
  // A passing index, built only for its result: anything but kNone means that two products of the
  // batch share a name.
  if (KEPPositionIndex().Build(static_cast<std::uint32_t>(productNames.size()),
                               NameKeys{&productNames}) != KEPPositionIndex::kNone)
    return refuse();
  // Children were appended without a search for their names; each parent now indexes its own in
  // one pass, and a result other than null refuses the batch.
  for (KEPProductObject* object : made)
    if (!object->Children().empty() && object->IndexChildren() != nullptr) return refuse();
  // Nothing below refuses, so the products become visible to FindProduct together.
  for (std::uint32_t p : products) {
    _products.push_back(made[p]);
    (void)_productsByName.Insert(static_cast<std::uint32_t>(_products.size() - 1),
                                 ProductKeys{&_products});
  }
  return made;
}

KEPProductObject* KEPSessionModel::FindProduct(std::string_view name) const {
  const std::uint32_t at = _productsByName.Find(
      KEPNameHash(name), [&](std::uint32_t i) { return _products[i]->Name() == name; });
  return at == KEPPositionIndex::kNone ? nullptr : _products[at];
}

KEPProductObject* KEPSessionModel::FindObject(const std::string& path) const {
  const auto parts = Split(path);
  if (parts.empty()) return nullptr;
  KEPProductObject* object = FindProduct(parts[0]);
  // Stops at the first part that is not found, which leaves object null.
  for (std::size_t i = 1; object != nullptr && i < parts.size(); ++i)
    object = object->FindChild(parts[i]);
  return object;
}

// The caller owns the result and has to release it. An empty path gives a path element without
// elements, while null means that the path names no object.
KEPPathElement* KEPSessionModel::MakePath(const std::string& path) const {
  if (path.empty()) return KEPPathElement::Make();
  KEPProductObject* leaf = FindObject(path);
  return leaf ? PathTo(leaf) : nullptr;
}

KEPPathElement* KEPSessionModel::PathTo(KEPProductObject* object) {
  std::vector<KEPBaseUnknown*> elements;
  // Gathered from the object up, then reversed: C under A/B is collected as C, B, A and becomes A,
  // B, C. A null object gives an empty path.
  for (KEPProductObject* o = object; o != nullptr; o = o->Parent()) elements.push_back(o);
  std::reverse(elements.begin(), elements.end());
  return KEPPathElement::Make(elements);
}

bool KEPSessionModel::SetShape(const std::string& path, std::vector<KEPBox> boxes,
                               const KEPVector3& placement) {
  KEPProductObject* object = FindObject(path);
  if (object == nullptr) return false;
  SetShape(object, std::move(boxes), placement);
  return true;
}

void KEPSessionModel::SetShape(KEPProductObject* object, std::vector<KEPBox> boxes,
                               const KEPVector3& placement) {
  ++_shapes;
  if (object) object->SetShape(std::move(boxes), placement);
}

bool KEPSessionModel::SetGeometry(const std::string& path, KEPProductObject::Geometry geometry) {
  KEPProductObject* object = FindObject(path);
  if (object == nullptr) return false;
  SetGeometry(object, std::move(geometry));
  return true;
}

void KEPSessionModel::SetGeometry(KEPProductObject* object, KEPProductObject::Geometry geometry) {
  ++_shapes;
  if (object) object->SetGeometry(std::move(geometry));
}

void KEPSessionModel::Changed(const KEPProductChange& change) {
  // A renamed root is found under its new name: the index holds names that do not change.
  if (change.kind == KEPProductChange::Kind::Name && change.object->Parent() == nullptr) {
    (void)_productsByName.Build(static_cast<std::uint32_t>(_products.size()),
                                ProductKeys{&_products});
  }
  _changes.push_back(change);
  // Path() is read after the change, so an object that was renamed is published under its new
  // path. Observers are told before the history records the change.
  _observers.Publish(&KEPSessionObserver::OnObjectChanged,
                     KEPObjectChangedEvent{.object = change.object,
                                           .path = change.object->Path(),
                                           .kind = change.kind,
                                           .key = change.key,
                                           .before = change.before,
                                           .after = change.after,
                                           .removed = change.removed});
  _history.Record(change);
}
