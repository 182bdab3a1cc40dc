// KEPProductObject: an object of a product structure (a product, a part, a face...). Its kinds
// are its type and the type's ancestors, as the session's type table gives them. It may have a
// shape: boxes in the coordinates of its father, moved by its placement (an offset that also moves
// its children).
//
// Command code reads and changes objects through KEPProductServices, which journals and publishes
// every change: the setters are its own (and the loading session's), so that no change escapes
// the one place that records it.
#pragma once

#include "KEPBaseUnknown.h"
#include "KEPBox.h"
#include "KEPHostFramework_export.h"

#include <string>
#include <utility>
#include <vector>

class KEPHOST_API KEPProductObject : public KEPBaseUnknown {
 public:
  using Property = std::pair<std::string, std::string>;

  /// `kinds`: the type first, then its ancestors.
  KEPProductObject(std::string name, std::vector<std::string> kinds);
  KEPProductObject(const KEPProductObject&) = delete;
  KEPProductObject& operator=(const KEPProductObject&) = delete;

  int IsAKindOf(const char* className) const override;
  const std::string& Name() const { return _name; }
  const std::string& Type() const { return _kinds.front(); }
  const std::vector<std::string>& Kinds() const { return _kinds; }
  const std::vector<KEPProductObject*>& Children() const { return _children; }
  KEPProductObject* Parent() const { return _pParent; }
  KEPProductObject* FindChild(const std::string& name) const;
  std::string JournalName() const override { return _name; }

  /// Name–value pairs in the order they were first set.
  const std::vector<Property>& Properties() const { return _properties; }
  /// The value of a property, or null when the object has none of that name.
  const std::string* FindProperty(const std::string& name) const;
  const std::vector<std::string>& Notes() const { return _notes; }
  /// The object's own flag; an object is seen only when it and all its fathers are visible.
  bool IsVisible() const { return _visible; }
  bool IsSeen() const;
  const std::vector<KEPBox>& Boxes() const { return _boxes; }
  const KEPVector3& Placement() const { return _placement; }
  /// The object's boxes in the coordinates of its product: moved by its placement and those of
  /// all its fathers.
  std::vector<KEPBox> WorldBoxes() const;
  /// "Root/Child/Leaf".
  std::string Path() const;

  /// Takes over the creator's reference of `child`.
  void AddChild(KEPProductObject* child);

 protected:
  ~KEPProductObject() override;

 private:
  friend class KEPProductServices;  // every change of a loaded model
  friend class KEPHostSession;      // the shapes given while the model is loaded
  void SetName(std::string name) { _name = std::move(name); }
  /// Sets a property, or adds it at the end when the object has none of that name.
  void SetProperty(const std::string& name, const std::string& value);
  void AddNote(std::string text) { _notes.push_back(std::move(text)); }
  void SetVisible(bool visible) { _visible = visible; }
  void SetShape(std::vector<KEPBox> boxes, const KEPVector3& placement);

  std::string _name;
  std::vector<std::string> _kinds;
  std::vector<KEPProductObject*> _children;  // one reference each
  KEPProductObject* _pParent = nullptr;
  std::vector<Property> _properties;
  std::vector<std::string> _notes;
  bool _visible = true;
  std::vector<KEPBox> _boxes;
  KEPVector3 _placement{};
};
