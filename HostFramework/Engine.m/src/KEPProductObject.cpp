#include "KEPProductObject.h"

#include <string_view>
#include <utility>

KEPProductObject::KEPProductObject(std::string name, std::vector<std::string> kinds)
    : _name(std::move(name)), _kinds(std::move(kinds)) {
  if (_kinds.empty()) _kinds.emplace_back("KEPProductObject");
}

KEPProductObject::~KEPProductObject() {
  for (KEPProductObject* child : _children) {
    child->_pParent = nullptr;
    child->Release();
  }
}

int KEPProductObject::IsAKindOf(const char* className) const {
  if (className == nullptr) return 0;
  for (const std::string& kind : _kinds)
    if (kind == className) return 1;
  return std::string_view(className) == "KEPBaseUnknown" ? 1 : 0;
}

namespace {
constexpr std::size_t kScannedChildren = 8;
}

void KEPProductObject::AddChild(KEPProductObject* child) {
  child->_pParent = this;
  _children.push_back(child);
  if (!_childrenByName.empty()) {
    _childrenByName.emplace(child->_name, child);
  } else if (_children.size() > kScannedChildren) {
    for (KEPProductObject* c : _children) _childrenByName.emplace(c->_name, c);
  }
}

KEPProductObject* KEPProductObject::FindChild(const std::string& name) const {
  if (!_childrenByName.empty()) {
    const auto found = _childrenByName.find(name);
    return found == _childrenByName.end() ? nullptr : found->second;
  }
  for (KEPProductObject* child : _children)
    if (child->_name == name) return child;
  return nullptr;
}
