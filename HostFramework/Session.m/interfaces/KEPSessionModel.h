// KEPSessionModel: the loaded model of a session: its product structures (trees of typed objects,
// the first the context, the edited product), the table of their types, their shapes, and every
// change made to them. A part of KEPHostSession (session.Model()), which makes it and ends it.
//
// Loaders and tests build the model here; commands read and change it through
// KEPProductServices, never through the session. A path is written "Root/Child/Leaf".
#pragma once

#include "KEPBox.h"
#include "KEPHostFramework_export.h"
#include "KEPPositionIndex.h"
#include "KEPProductChange.h"
#include "KEPProductObject.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class KEPPathElement;
class KEPSessionHistory;
class KEPSessionObservers;

class KEPHOST_API KEPSessionModel {
 public:
  KEPSessionModel(const KEPSessionModel&) = delete;
  KEPSessionModel& operator=(const KEPSessionModel&) = delete;

  /// Declares that objects of type `type` are also kinds of `parentType` (empty: of no other type),
  /// those already made included.
  void DefineType(const std::string& type, const std::string& parentType);
  /// One type of a batch given to DefineTypes.
  struct NewType {
    std::string_view name;
    /// The index in the batch of its parent type, or kRootType.
    std::size_t parent = kRootType;
  };
  static constexpr std::size_t kRootType = static_cast<std::size_t>(-1);
  /// Declares a batch of `count` types at once, as a loader does: `describe(i)` gives the i-th (it
  /// is asked more than once). A type with a parent gets it as DefineType gives it; a root type
  /// keeps the parent it has if the session knows it already. The entries of the type table, by
  /// their index in the batch, for NewObject::kind. The batch is indexed in one pass, not one
  /// insertion at a time. Empty when a parent is not an index of the batch (no type declared).
  std::vector<const KEPProductObject::Kind*> DefineTypes(
      std::size_t count, const std::function<NewType(std::size_t index)>& describe);

  /// Adds an object under the path of its parent ("Bike/Frame" adds Frame under Bike); a path
  /// without '/' adds a new product structure, the first of which is the context. Null when the
  /// parent does not exist or the name is taken.
  KEPProductObject* AddObject(const std::string& path, const std::string& type);
  /// The same under an object already found: `name` under `parent`, or a new product structure
  /// when `parent` is null. Null when the name is empty, holds '/' or is taken. A loader adds each
  /// object in constant time this way, whatever the size of the structure.
  KEPProductObject* AddObject(KEPProductObject* parent, const std::string& name,
                              const std::string& type);
  /// One object of a batch given to AddObjects.
  struct NewObject {
    std::string_view name;
    std::string_view type;
    /// Its type's entry from DefineTypes, if the caller has it: `type` is then not looked up.
    const KEPProductObject::Kind* kind = nullptr;
    /// The index in the batch of its parent, an earlier object, or kNewProduct.
    std::size_t parent = kNewProduct;
  };
  static constexpr std::size_t kNewProduct = static_cast<std::size_t>(-1);
  /// Adds a batch of `count` objects at once, as a loader does: `describe(i)` gives the i-th (it
  /// is asked more than once, the views it gives must hold until the call returns), each parent
  /// before its children. The objects made, by their index in the batch. Empty, and no object
  /// added, when a name is empty or holds '/', a parent is not an earlier object of the batch, a
  /// product's name is taken, or two objects under the same parent have the same name (the types
  /// it names are known to the session all the same). Each object's index of children is made
  /// once, in one pass: a batch of a million objects takes a fraction of the time of as many
  /// AddObject calls.
  std::vector<KEPProductObject*> AddObjects(
      std::size_t count, const std::function<NewObject(std::size_t index)>& describe);

  /// The object at "Root/Child/Leaf", or null.
  KEPProductObject* FindObject(const std::string& path) const;
  /// A new path object for "Root/Child/Leaf" (the caller owns its reference); an empty text gives
  /// an empty path; null when an element does not exist.
  KEPPathElement* MakePath(const std::string& path) const;
  /// A new path object from the root down to `object` (the caller owns its reference); null gives
  /// an empty path. For an object at hand: no name is looked up.
  static KEPPathElement* PathTo(KEPProductObject* object);
  /// The product structures, the context first.
  const std::vector<KEPProductObject*>& Products() const { return _products; }

  /// Gives the object at `path` its shape (see KEPProductObject); false when there is none.
  bool SetShape(const std::string& path, std::vector<KEPBox> boxes, const KEPVector3& placement);
  /// The same for an object of the session's (the loader's, which has it at hand).
  void SetShape(KEPProductObject* object, std::vector<KEPBox> boxes, const KEPVector3& placement);
  /// Gives the object its rotation, mesh, colour or unit (see KEPProductObject), replacing what
  /// it had of them; false when there is no object at `path`.
  bool SetGeometry(const std::string& path, KEPProductObject::Geometry geometry);
  void SetGeometry(KEPProductObject* object, KEPProductObject::Geometry geometry);

  /// Counts the changes of the structures and their shapes (objects added, shapes set, the end):
  /// what is made from them (the scene of rays) holds while the count stays. Renames, properties
  /// and visibility do not count.
  std::uint64_t ShapeCount() const { return _shapes; }

  /// Every change made through KEPProductServices in this session, in order, each with what it
  /// replaced, those that undo, redo and rollbacks made included. Changes live in the session's
  /// model only: no data file is written.
  const std::vector<KEPProductChange>& Changes() const { return _changes; }

 private:
  friend class KEPHostSession;
  /// Installs the model as what KEPProductServices and the navigation services work on.
  KEPSessionModel(const KEPSessionObservers& observers, KEPSessionHistory& history);
  ~KEPSessionModel();
  /// The session's end: the services are given nothing more, the products are released.
  void End();
  /// Where every change of the model passes (from KEPProductServices): it is kept in Changes(),
  /// told to the observers and recorded in the history.
  void Changed(const KEPProductChange& change);
  /// The entry of the type table for `type`, made (as a root type) when there is none yet.
  KEPProductObject::Kind* KindOf(std::string_view type);
  KEPProductObject::Kind* FindKind(std::string_view type);
  /// A new entry of the table, not indexed yet.
  KEPProductObject::Kind& NewKind(std::string_view type);
  /// The product of that name, or null.
  KEPProductObject* FindProduct(std::string_view name) const;

  class Services;
  const KEPSessionObservers& _observers;
  KEPSessionHistory& _history;
  std::unique_ptr<Services> _services;
  std::vector<KEPProductObject*> _products;  // one reference each
  /// The products' names by their place in _products, for the index of products.
  struct ProductKeys {
    const std::vector<KEPProductObject*>* products;
    std::uint64_t Hash(std::uint32_t at) const { return KEPNameHash((*products)[at]->Name()); }
    bool Same(std::uint32_t a, std::uint32_t b) const {
      return (*products)[a]->Name() == (*products)[b]->Name();
    }
  };
  KEPPositionIndex _productsByName;  // places in _products
  /// Every type named so far; the entries stay where they are, as objects point to them.
  std::deque<KEPProductObject::Kind> _kinds;
  /// The kinds' names by their place in _kinds, for the index of kinds.
  struct KindKeys {
    const std::deque<KEPProductObject::Kind>* kinds;
    std::uint64_t Hash(std::uint32_t at) const { return KEPNameHash((*kinds)[at].name); }
    bool Same(std::uint32_t a, std::uint32_t b) const {
      return (*kinds)[a].name == (*kinds)[b].name;
    }
  };
  /// Every kind of _kinds, but those a batch named twice (DefineTypes keeps the first).
  KEPPositionIndex _kindsByName;
  std::vector<KEPProductChange> _changes;
  std::uint64_t _shapes = 0;
};
