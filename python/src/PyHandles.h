// Python wrappers of platform objects (kep.Object, kep.Dialog, kep.Field). Each holds one
// reference of its own on its object while it lives, as a C++ handle does, and gives it back when
// the first of these comes: the wrapper goes; the command it was handed to (or made in) ends; the
// session ends. From then on the wrapper raises kep.EndedError, so that Python code that kept an
// object past its command reaches nothing that may be gone.
#pragma once

#include <pybind11/pybind11.h>

#include <string>
#include <vector>

class KEPBaseUnknown;

namespace kep_python {

namespace py = pybind11;

class CommandLink;

class Handle {
 public:
  /// Takes a reference of its own on `object` (not null), or adopts the creator's (`adopt`).
  /// Belongs to the command whose Python code runs (HookFrame), or to the session.
  Handle(KEPBaseUnknown* object, const char* kind, bool adopt = false);
  virtual ~Handle();
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  /// The object; raises kep.EndedError once the reference was given back.
  KEPBaseUnknown* Get() const;
  bool Alive() const { return _pObject != nullptr; }
  /// "kep.Object Frame#12", with what it was handed to.
  std::string Describe() const;

  /// Gives back the reference of every handle of `owner`'s (the command ends).
  static void LetGoOf(const CommandLink* owner, const std::string& why);
  /// Gives back every reference (the session ends); what each was, as Describe says.
  static std::vector<std::string> LetGoOfAll(const std::string& why);

 private:
  /// `why` (null: the wrapper itself goes, nobody will ask) is kept for the errors after.
  void LetGo(const std::string* why);

  KEPBaseUnknown* _pObject;  // one reference; null once let go
  const char* _kind;         // "kep.Object"
  const CommandLink* _pOwner;
  // Worded when let go, for the errors of a wrapper kept after: the object's journal name, its
  // command's, and why.
  std::string _name;
  std::string _ownerName;
  std::string _why;
};

/// Binds kep.Object, kep.Dialog, kep.Frame, kep.Field and the services (kep.products,
/// kep.geometry).
void BindHandles(py::module_& module);

/// A new kep.Object for `object` (may be null: None).
py::object WrapObject(KEPBaseUnknown* object);
/// A new kep.Dialog (kep.Frame for a frame) for `dialog` (may be null: None).
py::object WrapDialog(KEPBaseUnknown* dialog);
/// The dialog a kep.Dialog or kep.Frame holds, or null for None; raises TypeError for anything
/// else.
KEPBaseUnknown* UnwrapDialog(const py::handle& value);

}  // namespace kep_python
