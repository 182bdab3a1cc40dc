// KEPProductObject: an object of a product structure (a product, a part, a face...). Its kinds
// are its type and the type's ancestors, as the session's type table gives them.
#pragma once

#include "KEPBaseUnknown.h"
#include "KEPHostFramework_export.h"

#include <string>
#include <vector>

class KEPHOST_API KEPProductObject : public KEPBaseUnknown {
 public:
  /// `kinds`: the type first, then its ancestors.
  KEPProductObject(std::string name, const std::vector<std::string>& kinds);
  KEPProductObject(const KEPProductObject&) = delete;
  KEPProductObject& operator=(const KEPProductObject&) = delete;

  int IsAKindOf(const char* className) const override;
  const std::string& Name() const { return _name; }
  const std::string& Type() const { return *_kinds.front(); }
  const std::vector<KEPProductObject*>& Children() const { return _children; }
  KEPProductObject* Parent() const { return _pParent; }
  /// Takes over the creator's reference of `child`.
  void AddChild(KEPProductObject* child);
  KEPProductObject* FindChild(const std::string& name) const;
  std::string JournalName() const override { return _name; }

 protected:
  ~KEPProductObject() override;

 private:
  std::string _name;
  std::vector<const std::string*> _kinds;    // interned (KEPInternedName)
  std::vector<KEPProductObject*> _children;  // one reference each
  KEPProductObject* _pParent = nullptr;
};
