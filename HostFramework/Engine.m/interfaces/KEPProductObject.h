// KEPProductObject: an object of a product structure (a product, a part, a face...). Its kinds
// are its type and the type's ancestors, as the session's type table gives them: the object points
// to its type's entry of the table, shared by every object of that type, so that an object costs
// the same whatever the depth of its type. It may have a shape: boxes in the coordinates of its
// father, moved by its placement (an offset that also moves its children), and a mesh: triangles
// of its own coordinates shared with every other occurrence of the same part (a face points to its
// part's mesh and names its run of triangles). A placement may turn as well as move; the colour is
// the model's, and a product structure's root keeps its model's unit of length.
//
// Command code reads and changes objects through KEPProductServices, which journals and publishes
// every change: the setters are its own (and the loading session's), so that no change escapes
// the one place that records it.
#pragma once

#include "KEPBaseUnknown.h"
#include "KEPBox.h"
#include "KEPHostFramework_export.h"
#include "KEPMesh.h"
#include "KEPPlacement.h"
#include "KEPPositionIndex.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class KEPHOST_API KEPProductObject : public KEPBaseUnknown {
 public:
  /// A type and its parent type (null for a root type). The owner of the table keeps each entry
  /// where it is, and alive, as long as an object of that type is.
  struct Kind {
    std::string name;
    const Kind* pParent = nullptr;
    /// The name interned (KEPInternName), when the table's owner has it (the session takes it
    /// when the name was interned before the entry was made) or a test has matched the text since
    /// the name was interned (an agent made after the load): a test with an interned name (an
    /// agent's type) then matches by pointer before any text is compared.
    mutable const char* pInterned = nullptr;
  };
  /// How many kinds up from its type an object is tested: bounds a test on a table that has a
  /// cycle or a very long chain.
  static constexpr int kKindDepth = 64;
  using Property = std::pair<std::string, std::string>;

  /// `kinds`: the type first, then its ancestors; the object keeps a table of its own.
  KEPProductObject(std::string name, std::vector<std::string> kinds);
  /// `kind` (borrowed, not null): an entry of a table that outlives the object.
  KEPProductObject(std::string name, const Kind* kind);
  KEPProductObject(const KEPProductObject&) = delete;
  KEPProductObject& operator=(const KEPProductObject&) = delete;

  int IsAKindOf(const char* className) const override;
  const std::string& Name() const { return _name; }
  const std::string& Type() const { return _pKind->name; }
  /// The type, then its ancestors (at most kKindDepth of them).
  std::vector<std::string> Kinds() const;
  const std::vector<KEPProductObject*>& Children() const { return _children; }
  KEPProductObject* Parent() const { return _pParent; }
  /// Takes over the creator's reference of `child`.
  void AddChild(KEPProductObject* child);
  /// The child of that name, in constant time however many children there are (a product
  /// structure may have thousands of parts under one assembly).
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
  /// all its fathers (each the box holding the turned box, under a rotation).
  std::vector<KEPBox> WorldBoxes() const;
  /// The rotation of its placement (kKEPNoRotation for most objects), applied before Placement.
  const KEPRotation& Rotation() const { return _geometry ? _geometry->rotation : kKEPNoRotation; }
  bool IsRotated() const { return _geometry && _geometry->rotated; }
  /// Its own coordinates in those of its product: its placement and those of all its fathers.
  KEPPlacement WorldPlacement() const;
  /// What an object is made of when it has a mesh (null for none): a part, the whole mesh; a
  /// face, its run MeshFace() of its part's mesh.
  const KEPMesh* Mesh() const { return _geometry ? _geometry->mesh.get() : nullptr; }
  std::shared_ptr<const KEPMesh> SharedMesh() const;
  static constexpr std::uint32_t kWholeMesh = UINT32_MAX;
  std::uint32_t MeshFace() const { return _geometry ? _geometry->face : kWholeMesh; }
  /// Its triangles of Mesh(), [first, end): all of them but for a face.
  std::array<std::uint32_t, 2> MeshRange() const;
  /// Red, green, blue in [0, 1], as the model gives it; none when the model gives none.
  using Colour = std::array<float, 3>;
  std::optional<Colour> OwnColour() const {
    return _geometry ? _geometry->colour : std::optional<Colour>();
  }
  /// What few objects have beside boxes (see the accessors above); the placement's translation
  /// is SetShape's.
  struct Geometry {
    KEPRotation rotation = kKEPNoRotation;
    bool rotated = false;
    std::shared_ptr<const KEPMesh> mesh;
    std::uint32_t face = kWholeMesh;
    std::optional<Colour> colour;
    std::string unit;
  };
  /// The unit of length of the model a product structure's root came from ("mm"); empty when the
  /// model does not say, and for every other object (ask the root).
  std::string_view Unit() const;
  /// "Root/Child/Leaf".
  std::string Path() const;

 protected:
  ~KEPProductObject() override;

 private:
  friend class KEPProductServices;  // every change of a loaded model
  friend class KEPSessionModel;     // the shapes given while the model is loaded
  /// Renames the object; its father's index of children is made again, since an index holds
  /// names that do not change (a root's is the session's to make again).
  void SetName(std::string name);
  /// Sets a property, or adds it at the end when the object has none of that name.
  void SetProperty(const std::string& name, const std::string& value);
  /// Takes a property away (an undo of its adding); nothing when the object has none of that name.
  void RemoveProperty(const std::string& name);
  void AddNote(std::string text) { _notes.push_back(std::move(text)); }
  /// Takes the last note away (an undo of its adding).
  void RemoveLastNote() {
    if (!_notes.empty()) _notes.pop_back();
  }
  void SetVisible(bool visible) { _visible = visible; }
  void SetShape(std::vector<KEPBox> boxes, const KEPVector3& placement);
  /// Replaces what SetGeometry gave before (nothing: none of it).
  void SetGeometry(Geometry geometry);
  /// Appends `child` (taking over the creator's reference) without indexing it: a loader appends
  /// all the children of an object, then indexes them once (IndexChildren).
  void AppendChild(KEPProductObject* child);
  /// Indexes the children afresh, in one pass, when there are more than a few. The first child
  /// whose name an earlier child has, or null when the names are unique.
  KEPProductObject* IndexChildren();

  /// The children's names by their place in _children, for the index of children.
  struct ChildKeys {
    const std::vector<KEPProductObject*>* children;
    std::uint64_t Hash(std::uint32_t at) const { return KEPNameHash((*children)[at]->_name); }
    bool Same(std::uint32_t a, std::uint32_t b) const {
      return (*children)[a]->_name == (*children)[b]->_name;
    }
  };

  std::string _name;
  /// The table given as a list of names, or none. The members an object of a loaded structure
  /// does not use are kept small: a structure may hold millions of objects.
  std::unique_ptr<Kind[]> _ownKinds;
  const Kind* _pKind;  // borrowed: an entry of _ownKinds or of the session's table
  std::vector<KEPProductObject*> _children;  // one reference each
  /// The children by name, once there are more than a few (below that a scan is as quick and
  /// costs no table). Made again when a child is renamed (SetName).
  std::unique_ptr<KEPPositionIndex> _childrenByName;
  KEPProductObject* _pParent = nullptr;
  std::vector<Property> _properties;
  std::vector<std::string> _notes;
  bool _visible = true;
  std::vector<KEPBox> _boxes;
  KEPVector3 _placement{};
  /// Null for the objects that have none of it, most of a structure of boxes.
  std::unique_ptr<Geometry> _geometry;
};
