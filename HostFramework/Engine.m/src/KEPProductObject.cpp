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

void KEPProductObject::AddChild(KEPProductObject* child) {
  child->_pParent = this;
  _children.push_back(child);
}

KEPProductObject* KEPProductObject::FindChild(const std::string& name) const {
  for (KEPProductObject* child : _children)
    if (child->_name == name) return child;
  return nullptr;
}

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
  KEPVector3 offset{};
  for (const KEPProductObject* o = this; o != nullptr; o = o->_pParent)
    for (int axis = 0; axis < 3; ++axis) offset[axis] += o->_placement[axis];
  std::vector<KEPBox> world;
  world.reserve(_boxes.size());
  for (const KEPBox& box : _boxes) world.push_back(box.Moved(offset));
  return world;
}

std::string KEPProductObject::Path() const {
  std::string path = _name;
  for (const KEPProductObject* o = _pParent; o != nullptr; o = o->_pParent)
    path = o->_name + "/" + path;
  return path;
}
