// KEPProductObject: an object of a product structure (a product, a part, a face...). Its kinds
// are its type and the type's ancestors, as the session's type table gives them: the object points
// to its type's entry of the table, shared by every object of that type, so that an object costs
// the same whatever the depth of its type.
#pragma once

#include "KEPBaseUnknown.h"
#include "KEPHostFramework_export.h"
#include "KEPNameIndex.h"

#include <string>
#include <string_view>
#include <vector>

class KEPHOST_API KEPProductObject : public KEPBaseUnknown {
 public:
  /// A type and its parent type (null for a root type). The owner of the table keeps each entry
  /// where it is, and alive, as long as an object of that type is.
  struct Kind {
    std::string name;
    const Kind* pParent = nullptr;
    /// The name interned (KEPInternName), when the table's owner has interned it: a test with an
    /// interned name (an agent's type) then matches by pointer before any text is compared.
    const char* pInterned = nullptr;
  };
  /// How many kinds up from its type an object is tested: bounds a test on a table that has a
  /// cycle or a very long chain.
  static constexpr int kKindDepth = 64;

  /// `kinds`: the type first, then its ancestors; the object keeps a table of its own.
  KEPProductObject(std::string name, std::vector<std::string> kinds);
  /// `kind` (borrowed, not null): an entry of a table that outlives the object.
  KEPProductObject(std::string name, const Kind* kind);
  KEPProductObject(const KEPProductObject&) = delete;
  KEPProductObject& operator=(const KEPProductObject&) = delete;

  int IsAKindOf(const char* className) const override;
  const std::string& Name() const { return _name; }
  const std::string& Type() const { return _pKind->name; }
  const std::vector<KEPProductObject*>& Children() const { return _children; }
  KEPProductObject* Parent() const { return _pParent; }
  /// Takes over the creator's reference of `child`.
  void AddChild(KEPProductObject* child);
  /// The child of that name, in constant time however many children there are (a product
  /// structure may have thousands of parts under one assembly).
  KEPProductObject* FindChild(const std::string& name) const;
  std::string JournalName() const override { return _name; }

  /// The name of an object, for a KEPNameIndex of objects.
  struct NameOf {
    std::string_view operator()(const KEPProductObject* object) const { return object->_name; }
  };
  using Index = KEPNameIndex<KEPProductObject*, NameOf>;

 protected:
  ~KEPProductObject() override;

 private:
  std::string _name;
  std::vector<Kind> _ownKinds;  // the table given as a list of names, or empty
  const Kind* _pKind;           // borrowed: an entry of _ownKinds or of the session's table
  std::vector<KEPProductObject*> _children;  // one reference each
  /// The children by name, once there are more than a few (below that a scan is as quick and
  /// costs no table). A child's name does not change while it is a child.
  Index _childrenByName;
  KEPProductObject* _pParent = nullptr;
};
