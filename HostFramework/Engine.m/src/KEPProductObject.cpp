#include "KEPProductObject.h"

#include "KEPMetaClass.h"

#include <cassert>
#include <string_view>
#include <utility>

KEPProductObject::KEPProductObject(std::string name, std::vector<std::string> kinds)
    : _name(std::move(name)) {
  if (kinds.empty()) kinds.emplace_back("KEPProductObject");
  _ownKinds.resize(kinds.size());
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    _ownKinds[i].name = std::move(kinds[i]);
    _ownKinds[i].pParent = i + 1 < kinds.size() ? &_ownKinds[i + 1] : nullptr;
    _ownKinds[i].pInterned = KEPInternName(_ownKinds[i].name.c_str());
  }
  _pKind = &_ownKinds.front();
}

KEPProductObject::KEPProductObject(std::string name, const Kind* kind)
    : _name(std::move(name)), _pKind(kind) {
  assert(kind && "an object has a type");
}

KEPProductObject::~KEPProductObject() {
  for (KEPProductObject* child : _children) {
    child->_pParent = nullptr;
    child->Release();
  }
}

int KEPProductObject::IsAKindOf(const char* className) const {
  if (className == nullptr) return 0;
  int depth = 0;
  for (const Kind* kind = _pKind; kind != nullptr && depth < kKindDepth;
       kind = kind->pParent, ++depth)
    if (kind->pInterned == className || kind->name == className) return 1;
  return std::string_view(className) == "KEPBaseUnknown" ? 1 : 0;
}

namespace {
constexpr std::size_t kScannedChildren = 8;
}

void KEPProductObject::AddChild(KEPProductObject* child) {
  child->_pParent = this;
  _children.push_back(child);
  if (_childrenByName.Size() != 0) {
    _childrenByName.Insert(child);
  } else if (_children.size() > kScannedChildren) {
    for (KEPProductObject* c : _children) _childrenByName.Insert(c);
  }
}

KEPProductObject* KEPProductObject::FindChild(const std::string& name) const {
  if (_childrenByName.Size() != 0) {
    KEPProductObject* const* found = _childrenByName.Find(name);
    return found ? *found : nullptr;
  }
  for (KEPProductObject* child : _children)
    if (child->_name == name) return child;
  return nullptr;
}
