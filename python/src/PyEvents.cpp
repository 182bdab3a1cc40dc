/*
 * Turns the engine's observer calls into Python event objects. Each override packs its record into
 * a dict, with small helpers for the shared fields and the enum names, and passes it to Emit. Emit
 * builds the object through make of kep.events, appends it to the list and then runs the matching
 * callbacks in the order they were registered. A Python exception on that path goes to
 * KeepPendingError, so the engine call that reported the event returns normally.
 */
#include "PyEvents.h"

#include "PyBridge.h"

#include <pybind11/stl.h>

namespace kep_python {

namespace {

py::object Make(const char* kind, const py::dict& fields) {
  // The lookup runs once, on the first event. The reference is released into a plain pointer on
  // purpose: a static py::object would drop it at process exit, when the interpreter may be gone.
  // If the import throws, the static stays unset and the next call tries again.
  static PyObject* make =
      py::object(py::module_::import("kep.events").attr("make")).release().ptr();
  return py::reinterpret_borrow<py::object>(make)(kind, fields);
}

const char* DialogKindName(KEPDialogKind kind) {
  return kind == KEPDialogKind::Frame ? "frame" : "classic";
}

const char* ChangeKindName(KEPProductChange::Kind kind) {
  switch (kind) {
    case KEPProductChange::Kind::Name:
      return "name";
    case KEPProductChange::Kind::Visibility:
      return "visibility";
    case KEPProductChange::Kind::Property:
      return "property";
    case KEPProductChange::Kind::Note:
      return "note";
  }
  return "name";
}

// Gives the same words as FieldKindName in PyHandles.cpp, so a script can compare an event's
// field_kind with a field's kind. Change both together.
const char* FieldKindName(KEPFieldKind kind) {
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

const char* HistoryActionName(KEPHistoryAction action) {
  switch (action) {
    case KEPHistoryAction::Committed:
      return "committed";
    case KEPHistoryAction::RolledBack:
      return "rolled back";
    case KEPHistoryAction::Undone:
      return "undone";
    case KEPHistoryAction::Redone:
      return "redone";
    case KEPHistoryAction::Dropped:
      return "dropped";
  }
  // Reached only by a value that is none of the enumerators. With no default label in the switch,
  // a compiler can warn when an enumerator is added and not handled.
  return "committed";
}

py::dict Command(const std::string& name) {
  py::dict d;
  d["command"] = name;
  return d;
}

py::dict Chooser(const KEPChooserEvent& e) {
  py::dict d;
  d["chooser"] = e.name;
  return d;
}

py::dict Dialog(const KEPDialogEvent& e) {
  py::dict d;
  d["dialog"] = e.name;
  d["dialog_kind"] = DialogKindName(e.kind);
  return d;
}

py::dict Pick(const KEPPickEvent& e) {
  py::dict d;
  d["path"] = e.path;
  d["agent"] = e.agent;
  return d;
}

py::dict BoxFields(const KEPMessageBoxRecord& box);

}  // namespace

EventRecorder::EventRecorder() = default;

EventRecorder::~EventRecorder() = default;

// Puts a new list in place instead of emptying the old one, so whoever still holds the old list
// keeps its events.
void EventRecorder::Clear() { _events = py::list(); }

// None leaves the name empty, which Emit takes as a match for every kind. The name is not checked
// against kep.events, so a misspelt one registers without error and never matches.
void EventRecorder::On(const py::object& kind, const py::object& callback) {
  std::string name;
  if (py::isinstance<py::str>(kind))
    name = kind.cast<std::string>();
  else if (!kind.is_none())
    name = kind.attr("__name__").cast<std::string>();
  _callbacks.emplace_back(name, callback);
}

void EventRecorder::DropCallbacks() { _callbacks.clear(); }

void EventRecorder::Emit(const char* kind, py::dict fields) {
  py::gil_scoped_acquire gil;
  py::object event;
  try {
    event = Make(kind, fields);
  } catch (py::error_already_set& error) {
    KeepPendingError(error, DescribePythonError(error, std::string("the event ") + kind));
    return;
  }
  // Appended before the callbacks run, so a callback finds its own event in the list. If it causes
  // another event, that one is appended and delivered in a nested Emit before the remaining
  // callbacks get this one.
  _events.append(event);
  // By index: a callback may register another.
  for (std::size_t i = 0; i < _callbacks.size(); ++i) {
    if (!_callbacks[i].first.empty() && _callbacks[i].first != kind) continue;
    // A reference of its own, because the call may grow or clear the vector and so move or destroy
    // the entry.
    const py::object callback = _callbacks[i].second;
    const std::string what = std::string("the callback of the event ") + kind;
    HookFrame frame(nullptr, nullptr, &what);
    try {
      callback(event);
    } catch (py::error_already_set& error) {
      KeepPendingError(error, DescribePythonError(error, what));
    }
  }
}

namespace {
py::dict BoxFields(const KEPMessageBoxRecord& box) {
  py::dict d;
  d["parent"] = box.parent;
  d["name"] = box.name;
  d["style"] = box.style;
  d["title"] = box.title;
  d["text"] = box.text;
  d["visible"] = box.visible;
  return d;
}
}  // namespace

// Only builds the object: nothing is recorded, no callback runs, and a Python error goes to the
// caller.
py::object EventRecorder::MessageBox(const KEPMessageBoxRecord& box) {
  return Make("MessageBox", BoxFields(box));
}

void EventRecorder::OnCommandStarted(const KEPCommandEvent& e) {
  Emit("CommandStarted", Command(e.name));
}
void EventRecorder::OnCommandSuspended(const KEPCommandEvent& e) {
  Emit("CommandSuspended", Command(e.name));
}
void EventRecorder::OnCommandResumed(const KEPCommandEvent& e) {
  Emit("CommandResumed", Command(e.name));
}
void EventRecorder::OnCommandEnded(const KEPCommandEvent& e) {
  Emit("CommandEnded", Command(e.name));
}

void EventRecorder::OnHookNoted(const KEPHookEvent& e) {
  py::dict d = Command(e.commandName);
  d["hook"] = e.hook;
  d["args"] = e.args;
  Emit("HookNoted", d);
}

void EventRecorder::OnPickAccepted(const KEPPickEvent& e) { Emit("PickAccepted", Pick(e)); }
void EventRecorder::OnPickRefused(const KEPPickEvent& e) { Emit("PickRefused", Pick(e)); }

void EventRecorder::OnSelectionChanged(const KEPSelectionEvent& e) {
  py::dict d;
  d["paths"] = e.paths;
  Emit("SelectionChanged", d);
}

void EventRecorder::OnDialogShown(const KEPDialogEvent& e) { Emit("DialogShown", Dialog(e)); }
void EventRecorder::OnDialogHidden(const KEPDialogEvent& e) { Emit("DialogHidden", Dialog(e)); }

void EventRecorder::OnMessageBox(const KEPMessageBoxEvent& e) {
  // BoxFields creates Python objects before Emit is entered, so the GIL is needed here already.
  // Emit's own acquire nests within this one.
  py::gil_scoped_acquire gil;
  Emit("MessageBox", BoxFields(e));
}

void EventRecorder::OnChooserShown(const KEPChooserEvent& e) { Emit("ChooserShown", Chooser(e)); }
void EventRecorder::OnChooserHidden(const KEPChooserEvent& e) { Emit("ChooserHidden", Chooser(e)); }
void EventRecorder::OnChooserClosed(const KEPChooserEvent& e) { Emit("ChooserClosed", Chooser(e)); }

void EventRecorder::OnDocumentsChosen(const KEPChosenEvent& e) {
  py::dict d;
  d["chooser"] = e.name;
  d["documents"] = e.documents;
  Emit("DocumentsChosen", d);
}

void EventRecorder::OnCompareChanged(const KEPCompareEvent& e) {
  py::dict d;
  d["on"] = e.on;
  Emit("CompareChanged", d);
}

void EventRecorder::OnStateEntered(const KEPStateEvent& e) {
  py::dict d = Command(e.commandName);
  d["state"] = e.state;
  Emit("StateEntered", d);
}

void EventRecorder::OnObjectChanged(const KEPObjectChangedEvent& e) {
  py::dict d;
  d["path"] = e.path;
  d["change"] = ChangeKindName(e.kind);
  d["key"] = e.key;
  d["before"] = e.before;
  d["after"] = e.after;
  d["removed"] = e.removed;
  Emit("ObjectChanged", d);
}

void EventRecorder::OnFieldChanged(const KEPFieldChangedEvent& e) {
  py::dict d;
  d["dialog"] = e.dialogName;
  d["field"] = e.fieldName;
  d["field_kind"] = FieldKindName(e.fieldKind);
  d["before"] = e.before;
  d["after"] = e.after;
  Emit("FieldChanged", d);
}

void EventRecorder::OnHistoryChanged(const KEPHistoryEvent& e) {
  py::dict d;
  d["action"] = HistoryActionName(e.action);
  d["step"] = e.step;
  d["undo"] = e.undo;
  d["redo"] = e.redo;
  Emit("HistoryChanged", d);
}

}  // namespace kep_python
