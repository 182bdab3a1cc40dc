/*
 * Exposes platform objects to Python and controls how long each wrapper keeps its reference. A
 * Handle notes the running command as its owner and enters itself in one shared list. It leaves
 * that list through LetGo, whether the wrapper is destroyed, its command ends (LetGoOf) or the
 * session ends (LetGoOfAll). The bound properties and methods reach their object through Get,
 * which raises once the reference is gone, so the lambdas need no check of their own. Objects
 * returned to Python are wrapped anew on each call.
 */
#include "PyHandles.h"

#include "KEPBaseUnknown.h"
#include "KEPDialog.h"
#include "KEPDialogField.h"
#include "KEPDlgDialog.h"
#include "KEPGeometryServices.h"
#include "KEPPLMDocument.h"
#include "KEPProductObject.h"
#include "KEPProductServices.h"
#include "KEPVidCtlButton.h"
#include "KEPVidFraDialog.h"
#include "PyBridge.h"
#include "PyCommands.h"

#include <pybind11/stl.h>

#include <algorithm>

namespace kep_python {

namespace {

// Plain pointers that own nothing. A handle is in the list exactly as long as its _pObject is set:
// the constructor adds it and LetGo removes it.
std::vector<Handle*>& Live() {
  // Made once, never destroyed: handles may outlive the module's tidy-up at exit.
  static auto* live = new std::vector<Handle*>;
  return *live;
}

// Both accessors test the real type, so Product() is null for a document and Document() is null
// for a product. Most product bindings below pass that null straight to KEPProductServices. Both
// raise EndedError through Get once the reference is gone.
struct ObjectRef : Handle {
  explicit ObjectRef(KEPBaseUnknown* object) : Handle(object, "kep.Object") {}
  KEPProductObject* Product() const { return dynamic_cast<KEPProductObject*>(Get()); }
  KEPPLMDocument* Document() const { return dynamic_cast<KEPPLMDocument*>(Get()); }
};

// The cast in Dialog() is unchecked. It holds because the constructors bound below pass a new
// dialog and WrapDialog relies on its caller to pass one; any new place that makes a DialogRef
// must do the same.
struct DialogRef : Handle {
  DialogRef(KEPBaseUnknown* dialog, const char* kind, bool adopt) : Handle(dialog, kind, adopt) {}
  KEPDialog* Dialog() const { return static_cast<KEPDialog*>(Get()); }
};

// The unchecked cast in Frame() relies on the object being a frame: it is either newly made as one
// or has passed the dynamic_cast in WrapDialog.
struct FrameRef : DialogRef {
  FrameRef(KEPBaseUnknown* frame, bool adopt) : DialogRef(frame, "kep.Frame", adopt) {}
  KEPVidFraDialog* Frame() const { return static_cast<KEPVidFraDialog*>(Get()); }
};

struct FieldRef : Handle {
  explicit FieldRef(KEPDialogField* field) : Handle(field, "kep.Field") {}
  KEPDialogField* Field() const { return static_cast<KEPDialogField*>(Get()); }
};

// take_ownership lets Python delete the FieldRef, whose destructor gives the reference back. Each
// call makes a new wrapper, and kep.Field defines no __eq__, so two lookups of the same field do
// not compare equal in Python.
py::object WrapField(KEPDialogField* field) {
  if (field == nullptr) return py::none();
  return py::cast(new FieldRef(field), py::return_value_policy::take_ownership);
}

/// The field a dialog's Add gave; kep.Error when it gave none.
py::object AddedField(const DialogRef& dialog, const std::string& name, KEPDialogField* field) {
  if (field == nullptr)
    Raise("Error", "the field \"" + name + "\" cannot be added to the dialog " +
                       dialog.Dialog()->Name().Text() + ": its name is empty or taken");
  return WrapField(field);
}

// Null stands for None and also for a kep.Object that is not a product. A value of another Python
// type makes the cast throw, and an ended object raises EndedError.
const KEPProductObject* ProductOf(const py::handle& value) {
  if (value.is_none()) return nullptr;
  return py::cast<const ObjectRef&>(value).Product();
}

py::object Point(const KEPGeometryServices::Point& p) { return py::make_tuple(p[0], p[1], p[2]); }

std::string FieldKindName(KEPFieldKind kind) {
  switch (kind) {
    case KEPFieldKind::Label:
      return "label";
    case KEPFieldKind::Text:
      return "text";
    case KEPFieldKind::CheckBox:
      return "check box";
    case KEPFieldKind::Choice:
      return "choice";
    case KEPFieldKind::Number:
      return "number";
  }
  return "text";
}

// After the reference is given back, alive, __repr__ and __eq__ still answer; the other members go
// through Get and raise EndedError. Keep that split when adding one, so that a script can always
// ask whether a wrapper is usable.
void BindObject(py::module_& m) {
  py::class_<ObjectRef>(m, "Object",
                        "An object handed to Python: a part or product of the structures, or a PLM "
                        "document. Holds a reference until its command or session ends.")
      .def_property_readonly("alive", &ObjectRef::Alive)
      .def_property_readonly("journal_name",
                             [](const ObjectRef& o) { return o.Get()->JournalName(); })
      .def("is_a_kind_of",
           [](const ObjectRef& o, const std::string& kind) {
             return o.Get()->IsAKindOf(kind.c_str()) != 0;
           })
      .def_property_readonly("name",
                             [](const ObjectRef& o) {
                               // The document is tried first, then the product; an object that is
                               // neither shows its journal name, so this property has an answer
                               // for each live object.
                               if (auto* d = o.Document()) return d->Name();
                               if (auto* p = o.Product()) return KEPProductServices::Name(p);
                               return o.Get()->JournalName();
                             })
      .def_property_readonly("type",
                             [](const ObjectRef& o) {
                               if (auto* d = o.Document()) return d->Type();
                               return KEPProductServices::Type(o.Product());
                             })
      .def_property_readonly(
          "identifier",
          [](const ObjectRef& o) {
            auto* d = o.Document();
            return d ? d->Identifier() : std::string();
          },
          "A PLM document's identifier; empty for other objects.")
      .def_property_readonly(
          "path", [](const ObjectRef& o) { return KEPProductServices::Path(o.Product()); })
      .def_property_readonly(
          "kinds", [](const ObjectRef& o) { return KEPProductServices::Kinds(o.Product()); })
      .def_property_readonly("properties",
                             [](const ObjectRef& o) {
                               py::dict d;
                               for (auto& [k, v] : KEPProductServices::Properties(o.Product()))
                                 d[py::str(k)] = v;
                               return d;
                             })
      .def("property",
           [](const ObjectRef& o, const std::string& name) {
             return KEPProductServices::Property(o.Product(), name);
           })
      .def_property_readonly(
          "notes", [](const ObjectRef& o) { return KEPProductServices::Notes(o.Product()); })
      .def_property_readonly(
          "visible", [](const ObjectRef& o) { return KEPProductServices::IsVisible(o.Product()); })
      .def_property_readonly(
          "seen", [](const ObjectRef& o) { return KEPProductServices::IsSeen(o.Product()); })
      .def_property_readonly("boxes",
                             [](const ObjectRef& o) {
                               // Each entry is the pair (at, size), whereas geometry.box gives
                               // (low, high), so the second triples of the two are not
                               // interchangeable.
                               py::list boxes;
                               for (const KEPBox& b : KEPProductServices::WorldBoxes(o.Product()))
                                 boxes.append(py::make_tuple(Point(b.at), Point(b.size)));
                               return boxes;
                             })
      .def_property_readonly(
          "father",
          [](const ObjectRef& o) { return WrapObject(KEPProductServices::Father(o.Product())); })
      .def_property_readonly("children",
                             [](const ObjectRef& o) {
                               py::list children;
                               for (KEPProductObject* c : KEPProductServices::Children(o.Product()))
                                 children.append(WrapObject(c));
                               return children;
                             })
      .def("rename",
           [](const ObjectRef& o, const std::string& name) {
             return KEPProductServices::Rename(o.Product(), name);
           })
      .def("set_visible",
           [](const ObjectRef& o, bool visible) {
             return KEPProductServices::SetVisible(o.Product(), visible);
           })
      .def("set_property",
           [](const ObjectRef& o, const std::string& name, const std::string& value) {
             return KEPProductServices::SetProperty(o.Product(), name, value);
           })
      .def("add_note",
           [](const ObjectRef& o, const std::string& text) {
             return KEPProductServices::AddNote(o.Product(), text);
           })
      .def("__eq__",
           [](const ObjectRef& o, const py::object& other) {
             // Compares the platform objects, since two wrappers of one object are different
             // Python objects. Both Alive tests come before Get, so an ended wrapper gives False
             // instead of raising; after its end it equals nothing, itself included.
             return py::isinstance<ObjectRef>(other) && o.Alive() &&
                    py::cast<const ObjectRef&>(other).Alive() &&
                    py::cast<const ObjectRef&>(other).Get() == o.Get();
           })
      .def("__hash__", [](const ObjectRef& o) { return reinterpret_cast<std::uintptr_t>(o.Get()); })
      .def("__repr__", [](const ObjectRef& o) { return "<" + o.Describe() + ">"; });
}

void BindDialogs(py::module_& m) {
  py::class_<DialogRef>(m, "Dialog",
                        "A dialog: made in BuildDialog, under the parent it is given, and handed "
                        "back; the command then owns it. Holds a reference until its command ends.")
      .def(py::init([](const py::object& parent, const std::string& name, std::uint64_t style) {
             auto* dialog =
                 new KEPDlgDialog(static_cast<KEPDialog*>(UnwrapDialog(parent)), name, style);
             if (dialog == nullptr) Raise("Error", "the dialog " + name + " could not be made");
             // Adopts the reference that came with creation. Without the true, the handle would
             // add a second one and the first would never be given back.
             return new DialogRef(dialog, "kep.Dialog", true);
           }),
           py::arg("parent"), py::arg("name"), py::arg("style") = 0)
      .def_property_readonly("alive", &DialogRef::Alive)
      .def_property_readonly("name", [](const DialogRef& d) { return d.Dialog()->Name().Text(); })
      .def_property_readonly("shown", [](const DialogRef& d) { return d.Dialog()->IsShown(); })
      .def("add_label",
           [](const DialogRef& d, const std::string& name, const std::string& text) {
             return AddedField(d, name, d.Dialog()->AddLabel(name, text));
           })
      .def(
          "add_text_field",
          [](const DialogRef& d, const std::string& name, const std::string& text) {
            return AddedField(d, name, d.Dialog()->AddTextField(name, text));
          },
          py::arg("name"), py::arg("text") = "")
      .def(
          "add_check_box",
          [](const DialogRef& d, const std::string& name, bool checked) {
            return AddedField(d, name, d.Dialog()->AddCheckBox(name, checked));
          },
          py::arg("name"), py::arg("checked") = false)
      .def(
          "add_choice",
          [](const DialogRef& d, const std::string& name, std::vector<std::string> choices,
             int index) {
            return AddedField(d, name, d.Dialog()->AddChoice(name, std::move(choices), index));
          },
          py::arg("name"), py::arg("choices"), py::arg("index") = 0)
      .def(
          "add_number_field",
          [](const DialogRef& d, const std::string& name, double value) {
            return AddedField(d, name, d.Dialog()->AddNumberField(name, value));
          },
          py::arg("name"), py::arg("value") = 0.0)
      .def("field", [](const DialogRef& d,
                       const std::string& name) { return WrapField(d.Dialog()->FindField(name)); })
      .def_property_readonly("fields",
                             [](const DialogRef& d) {
                               py::list fields;
                               for (KEPDialogField* f : d.Dialog()->Fields())
                                 fields.append(WrapField(f));
                               return fields;
                             })
      .def("__repr__", [](const DialogRef& d) { return "<" + d.Describe() + ">"; });

  // Naming DialogRef as the base gives frames the field methods above and lets UnwrapDialog accept
  // a frame as a parent. pybind11 needs the base registered first, so this must stay after the
  // Dialog class.
  py::class_<FrameRef, DialogRef>(m, "Frame",
                                  "A modern dialog frame with rows of named buttons (\"Ok\" and "
                                  "\"Cancel\" reach the command's hooks).")
      .def(py::init([](const std::string& name, const py::object& parent) {
             auto* frame = new KEPVidFraDialog(static_cast<KEPDialog*>(UnwrapDialog(parent)), name);
             if (frame == nullptr) Raise("Error", "the frame " + name + " could not be made");
             return new FrameRef(frame, true);
           }),
           py::arg("name"), py::arg("parent") = py::none())
      .def("add_button",
           [](const FrameRef& f, const std::string& name) {
             // Python gets only whether a button was made, not a wrapper for it; buttons are known
             // to scripts by name.
             return f.Frame()->AddButton(name) != nullptr;
           })
      .def("new_button_row", [](const FrameRef& f) { f.Frame()->NewButtonRow(); })
      .def_property_readonly("buttons", [](const FrameRef& f) {
        std::vector<std::vector<std::string>> rows;
        for (const auto& row : f.Frame()->ButtonRows()) {
          // The inner list is added before its buttons are read, so a row without buttons still
          // appears, as an empty list. Rows of Ok and Cancel, then Apply, give [["Ok", "Cancel"],
          // ["Apply"]].
          rows.emplace_back();
          for (KEPVidCtlButton* b : row) rows.back().push_back(b->JournalName());
        }
        return rows;
      });

  py::class_<FieldRef>(m, "Field", "A field of a dialog, read and set by the command's hooks.")
      .def_property_readonly("alive", &FieldRef::Alive)
      .def_property_readonly("name", [](const FieldRef& f) { return f.Field()->Name().Text(); })
      .def_property_readonly("kind",
                             [](const FieldRef& f) { return FieldKindName(f.Field()->Kind()); })
      .def_property_readonly("value", [](const FieldRef& f) { return f.Field()->Value(); })
      .def(
          "set_value",
          [](const FieldRef& f, const std::string& text) {
            // SetValue returns an error text on refusal and an empty result on success, so the
            // branch runs only for a refused value and its text becomes the message of kep.Error.
            if (auto error = f.Field()->SetValue(text)) Raise("Error", *error);
          },
          "Sets the value from text as a user would type it; kep.Error when it is none of the "
          "field's.")
      .def_property(
          "text", [](const FieldRef& f) { return f.Field()->GetText(); },
          [](const FieldRef& f, const std::string& text) { f.Field()->SetText(text); })
      .def_property(
          "checked", [](const FieldRef& f) { return f.Field()->IsChecked(); },
          [](const FieldRef& f, bool checked) { f.Field()->SetChecked(checked); })
      .def_property(
          "number", [](const FieldRef& f) { return f.Field()->GetNumber(); },
          [](const FieldRef& f, double value) { f.Field()->SetNumber(value); })
      .def_property(
          "choices", [](const FieldRef& f) { return f.Field()->Choices(); },
          [](const FieldRef& f, std::vector<std::string> c) {
            f.Field()->SetChoices(std::move(c));
          })
      .def_property(
          "choice_index", [](const FieldRef& f) { return f.Field()->GetChoiceIndex(); },
          [](const FieldRef& f, int index) { f.Field()->SetChoiceIndex(index); })
      .def_property_readonly("choice_text",
                             [](const FieldRef& f) { return f.Field()->GetChoiceText(); })
      .def("__repr__", [](const FieldRef& f) { return "<" + f.Describe() + ">"; });
}

void BindServices(py::module_& m) {
  py::module_ products = m.def_submodule(
      "products", "The product services: how command code reads and changes the structures.");
  products.def("roots", [] {
    py::list roots;
    for (KEPProductObject* r : KEPProductServices::Roots()) roots.append(WrapObject(r));
    return roots;
  });
  products.def("context", [] { return WrapObject(KEPProductServices::Context()); });
  products.def("find",
               [](const std::string& path) { return WrapObject(KEPProductServices::Find(path)); });

  py::module_ geometry = m.def_submodule(
      "geometry", "The geometry services: boxes, triangles, distances, areas and volumes.");
  geometry.def("box", [](const py::object& o) -> py::object {
    auto box = KEPGeometryServices::Box(ProductOf(o));
    // No box becomes None, which a script must test before unpacking. A box from (0, 0, 0) to (10,
    // 20, 5) becomes ((0, 0, 0), (10, 20, 5)).
    if (!box) return py::none();
    return py::make_tuple(Point(box->low), Point(box->high));
  });
  geometry.def("triangles", [](const py::object& o) {
    py::list triangles;
    for (const auto& t : KEPGeometryServices::Triangles(ProductOf(o)))
      triangles.append(py::make_tuple(Point(t[0]), Point(t[1]), Point(t[2])));
    return triangles;
  });
  geometry.def("minimum_distance", [](const py::object& a, const py::object& b) -> py::object {
    auto nearest = KEPGeometryServices::MinimumDistance(ProductOf(a), ProductOf(b));
    if (!nearest) return py::none();
    // The points follow the order of the arguments: with the nearest points at x = 10 on a and x =
    // 15 on b, the result is (5, (10, 0, 0), (15, 0, 0)).
    return py::make_tuple(nearest->distance, Point(nearest->onFirst), Point(nearest->onSecond));
  });
  geometry.def("area", [](const py::object& o) { return KEPGeometryServices::Area(ProductOf(o)); });
  geometry.def("volume",
               [](const py::object& o) { return KEPGeometryServices::Volume(ProductOf(o)); });
  geometry.def("centre_of_mass", [](const py::object& o) -> py::object {
    auto centre = KEPGeometryServices::CentreOfMass(ProductOf(o));
    if (!centre) return py::none();
    return Point(*centre);
  });
}

}  // namespace

// The owner is fixed here, from the command whose hook is running, and does not change if Python
// hands the wrapper on. So a wrapper made in one command's hook ends with that command even when
// another one stores it. `object` must not be null: AddRef is called on it without a test.
Handle::Handle(KEPBaseUnknown* object, const char* kind, bool adopt)
    : _pObject(object), _kind(kind), _pOwner(HookFrame::CurrentCommand()) {
  if (!adopt) _pObject->AddRef();
  Live().push_back(this);
}

Handle::~Handle() { LetGo(nullptr); }

KEPBaseUnknown* Handle::Get() const {
  // _name and _why are filled by LetGo when it is given a reason. The one call without a reason is
  // the destructor's, after which nobody can ask.
  if (_pObject == nullptr)
    Raise("EndedError", std::string("the ") + _kind + " " + _name + " reaches nothing: " + _why);
  return _pObject;
}

// Once the handle has ended, _pOwner is only compared with null and never followed, because the
// command may be gone; the stored _ownerName is used instead. An ended handle reads, for example,
// "kep.Object Frame#12 (of the command Count#3), ended".
std::string Handle::Describe() const {
  std::string text = std::string(_kind) + " " + (_pObject ? _pObject->JournalName() : _name);
  if (_pOwner != nullptr)
    text += " (of the command " + (_pObject ? _pOwner->Name() : _ownerName) + ")";
  if (_pObject == nullptr) text += ", ended";
  return text;
}

void Handle::LetGo(const std::string* why) {
  // Makes a second call do nothing, so the destructor of a wrapper already ended with its command
  // or session does not release twice.
  if (_pObject == nullptr) return;
  KEPBaseUnknown* object = _pObject;
  // Worded now, while the object and its command live, for the errors of a wrapper kept after.
  if (why != nullptr) {
    _why = *why;
    _name = object->JournalName();
    if (_pOwner != nullptr) _ownerName = _pOwner->Name();
  }
  // The pointer is cleared and the list entry removed before Release. Dropping the last reference
  // can destroy the object and run further code, which must already find this handle ended and out
  // of the list.
  _pObject = nullptr;
  auto& live = Live();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  object->Release();
}

void Handle::LetGoOf(const CommandLink* owner, const std::string& why) {
  // Collected first because LetGo erases from the list being walked. With live handles A and C of
  // this command and B of the session, A and C are let go and B stays, since its null owner does
  // not match.
  std::vector<Handle*> owned;
  for (Handle* h : Live())
    if (h->_pOwner == owner) owned.push_back(h);
  for (Handle* h : owned) h->LetGo(&why);
}

std::vector<std::string> Handle::LetGoOfAll(const std::string& why) {
  std::vector<std::string> held;
  // A copy, not a reference, because each LetGo below shortens the real list. Entries are appended
  // and erased in place, so the result lists the handles in the order they were made.
  std::vector<Handle*> all = Live();
  for (Handle* h : all) {
    // Described before letting go, so the text carries the live names and no ", ended".
    held.push_back(h->Describe());
    h->LetGo(&why);
  }
  return held;
}

py::object WrapObject(KEPBaseUnknown* object) {
  if (object == nullptr) return py::none();
  return py::cast(new ObjectRef(object), py::return_value_policy::take_ownership);
}

py::object WrapDialog(KEPBaseUnknown* dialog) {
  if (dialog == nullptr) return py::none();
  // A frame is a dialog too, so it must be tested first; wrapped as a plain kep.Dialog it would
  // lack its button methods in Python. Both branches pass false: the caller keeps its reference
  // and the wrapper adds its own.
  if (dynamic_cast<KEPVidFraDialog*>(dialog) != nullptr)
    return py::cast(new FrameRef(dialog, false), py::return_value_policy::take_ownership);
  return py::cast(new DialogRef(dialog, "kep.Dialog", false),
                  py::return_value_policy::take_ownership);
}

KEPBaseUnknown* UnwrapDialog(const py::handle& value) {
  if (value.is_none()) return nullptr;
  if (!py::isinstance<DialogRef>(value))
    throw py::type_error("expected a kep.Dialog, a kep.Frame or None, not " +
                         py::str(py::type::handle_of(value).attr("__name__")).cast<std::string>());
  // The pointer is borrowed, with no reference added for the caller, so it is good only while the
  // wrapper or someone else holds the dialog. A wrapper that has ended raises EndedError here.
  return py::cast<const DialogRef&>(value).Get();
}

void BindHandles(py::module_& module) {
  BindObject(module);
  BindDialogs(module);
  BindServices(module);
}

}  // namespace kep_python
