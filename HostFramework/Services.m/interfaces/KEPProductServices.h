// KEPProductServices: how command code reads and changes the product structures. It is what a
// command may depend on for the product; the host's session is not (it is the host's and the
// tests' alone).
//
// Reading: the roots (the context first), an object's father, children, name, type and kinds,
// properties and notes, visibility and shape. Every getter takes null and then gives an empty
// answer.
//
// Changing: rename, show and hide, set a property, add a note. Each change is made in the host's
// model only (no file is written), journalled, and handed to the model, which publishes it; every
// change goes through one place, which records what it replaced (KEPProductChange); giving a
// value the object already has is no change (S_OK, nothing published). A refused
// change (a null object, a bad name, no model installed) changes nothing and gives a failing
// status; so does one that the fault switches make fail (KEPFaults::FailCall), and one asked by
// the code of a command that the engine has cancelled (E_ACCESSDENIED: a hook that goes on after an
// exclusive command it started took over; its changes were taken back with its end).
//
// Objects are borrowed: a command that keeps one beyond the hook that gave it takes a reference
// (AddRef) and gives it back (Release).
#pragma once

#include "KEPBox.h"
#include "KEPHostFramework_export.h"
#include "KEPProductObject.h"
#include "KEPSystemTypes.h"

#include <string>
#include <vector>

class KEPProductModel;
struct KEPProductChange;

class KEPHOST_API KEPProductServices {
 public:
  // --- Reading ----------------------------------------------------------------------------------
  /// The root products, the context first; empty when no model is installed.
  static std::vector<KEPProductObject*> Roots();
  /// The context (the edited product), or null.
  static KEPProductObject* Context();
  static KEPProductObject* Father(const KEPProductObject* object);
  static std::vector<KEPProductObject*> Children(const KEPProductObject* object);
  static std::string Name(const KEPProductObject* object);
  static std::string Type(const KEPProductObject* object);
  /// The type first, then its ancestors.
  static std::vector<std::string> Kinds(const KEPProductObject* object);
  static std::vector<KEPProductObject::Property> Properties(const KEPProductObject* object);
  /// The value of a property; empty when the object has none of that name.
  static std::string Property(const KEPProductObject* object, const std::string& name);
  static std::vector<std::string> Notes(const KEPProductObject* object);
  /// The object's own flag (false for null).
  static bool IsVisible(const KEPProductObject* object);
  /// Seen on screen: it and all its fathers are visible.
  static bool IsSeen(const KEPProductObject* object);
  /// Its boxes in product coordinates (placements applied).
  static std::vector<KEPBox> WorldBoxes(const KEPProductObject* object);
  /// "Root/Child/Leaf"; empty for null.
  static std::string Path(const KEPProductObject* object);
  /// The object at a path, or null.
  static KEPProductObject* Find(const std::string& path);

  // --- Changing ---------------------------------------------------------------------------------
  /// E_INVALIDARG for an empty name, one with '/', or one a sibling (or another root) has.
  static HRESULT Rename(KEPProductObject* object, const std::string& name);
  static HRESULT SetVisible(KEPProductObject* object, bool visible);
  /// E_INVALIDARG for an empty property name.
  static HRESULT SetProperty(KEPProductObject* object, const std::string& name,
                             const std::string& value);
  /// E_INVALIDARG for an empty note.
  static HRESULT AddNote(KEPProductObject* object, const std::string& text);

  // --- Host side --------------------------------------------------------------------------------
  /// Installs the model the services work on (borrowed; null uninstalls).
  static void Install(KEPProductModel* model);
  /// Takes back a change made earlier (its inverse, KEPProductChangeInverse), or makes it again:
  /// the host's undo and redo, journalled, failable and published as any change. Each first checks
  /// that the object is as the change left it (for UndoChange) or found it (for RedoChange), and
  /// that a name is still free; E_FAIL and nothing changed when not.
  static HRESULT UndoChange(const KEPProductChange& change);
  static HRESULT RedoChange(const KEPProductChange& change);

 private:
  /// The one place that applies a change to the model, then hands it to the model to publish.
  static HRESULT Apply(const KEPProductChange& change);
  /// `change` made again under `operation`'s journal line and fault switch, if the model is as
  /// the change expects it.
  static HRESULT Replay(const char* operation, const KEPProductChange& change);
};
