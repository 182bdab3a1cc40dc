#include "KEPProductObject.h"

#include "KEPMetaClass.h"

#include <string_view>
#include <utility>

KEPProductObject::KEPProductObject(std::string name, const std::vector<std::string>& kinds)
    : _name(std::move(name)) {
  _kinds.reserve(kinds.empty() ? 1 : kinds.size());
  for (const std::string& kind : kinds) _kinds.push_back(&KEPInternedName(kind));
  if (_kinds.empty()) _kinds.push_back(&KEPInternedName("KEPProductObject"));
}

KEPProductObject::~KEPProductObject() {
  for (KEPProductObject* child : _children) {
    child->_pParent = nullptr;
    child->Release();
  }
}

int KEPProductObject::IsAKindOf(const char* className) const {
  if (className == nullptr) return 0;
  // An interned name (an agent's type) matches by pointer; any other by text.
  for (const std::string* kind : _kinds)
    if (kind->c_str() == className) return 1;
  for (const std::string* kind : _kinds)
    if (*kind == className) return 1;
  return std::string_view(className) == "KEPBaseUnknown" ? 1 : 0;
}

void KEPProductObject::AddChild(KEPProductObject* child) {
  child->_pParent = this;
  _children.push_back(child);
}

KEPProductObject* KEPProductObject::FindChild(const std::string& name) const {
  for (KEPProductObject* child : _children)
    if (child->_name == name) return child;
  return nullptr;
}
