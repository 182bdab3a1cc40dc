/*
 * Tracks which Python code is running, holds the first Python exception not yet raised again, and
 * makes the module's exception types. A HookFrame swaps the globals for its own values and puts
 * the outer ones back, so nested calls behave as a stack. When a hook raises, CallPython words the
 * error and hands it to KeepPendingError, and RaisePendingError later turns it into a
 * kep.HookError. BindErrors has to run before ErrorType, Raise and RaisePendingError, which look
 * their types up in the map it fills.
 */
#include "PyBridge.h"

#include "PyCommands.h"

#include <map>

namespace kep_python {

namespace {

// One interpreter, one thread with the GIL: plain globals, set and read under the GIL.
CommandLink* g_current = nullptr;
// Counted apart from g_current, which is null both outside Python code and in the frame of a
// factory or callback.
int g_depth = 0;
const char* g_hook = nullptr;
const std::string* g_what = nullptr;
PyObject* g_pending = nullptr;  // a new reference: the exception kept
std::string g_pendingWhat;
bool g_keepPending = true;

std::map<std::string, PyObject*>& Errors() {
  // Made once, never destroyed: the types live as long as the interpreter that made them.
  static auto* errors = new std::map<std::string, PyObject*>;
  return *errors;
}

}  // namespace

HookFrame::HookFrame(CommandLink* link, const char* hook, const std::string* what)
    : _pOuterLink(g_current), _outerHook(g_hook), _pOuterWhat(g_what) {
  g_current = link;
  g_hook = hook;
  g_what = what;
  ++g_depth;
}

HookFrame::~HookFrame() {
  g_current = _pOuterLink;
  g_hook = _outerHook;
  g_what = _pOuterWhat;
  --g_depth;
}

CommandLink* HookFrame::CurrentCommand() { return g_current; }

std::string HookFrame::Describe() {
  if (g_depth == 0) return {};
  if (g_what != nullptr) return *g_what;
  return std::string(g_hook ? g_hook : "a hook") + " of " +
         (g_current ? g_current->Name() : std::string("a command"));
}

std::string DescribePythonError(py::error_already_set& error, const std::string& what) {
  std::string where;
  // The innermost frame of the traceback is where the exception was raised.
  py::object tb = error.trace();
  while (!tb.is_none() && !py::getattr(tb, "tb_next").is_none()) tb = tb.attr("tb_next");
  if (!tb.is_none()) {
    py::object code = tb.attr("tb_frame").attr("f_code");
    where = py::str(code.attr("co_filename")).cast<std::string>() + ":" +
            py::str(tb.attr("tb_lineno")).cast<std::string>() + ": ";
  }
  const std::string type = py::str(error.type().attr("__name__")).cast<std::string>();
  const std::string text = py::str(error.value()).cast<std::string>();
  return where + "in " + what + ": " + type + (text.empty() ? "" : ": " + text);
}

void SetKeepPendingErrors(bool keep) { g_keepPending = keep; }

void KeepPendingError(py::error_already_set& error, const std::string& described) {
  // The first exception kept wins: a later one is dropped until RaisePendingError or
  // ClearPendingError empties the slot.
  if (g_pending != nullptr || !g_keepPending) return;
  g_pending = error.value().inc_ref().ptr();
  g_pendingWhat = described;
}

void ClearPendingError() {
  if (g_pending == nullptr) return;
  PyObject* pending = g_pending;
  // Emptied before the reference is given back, because the decref can run Python destructors,
  // which may reach this slot again.
  g_pending = nullptr;
  Py_DECREF(pending);
}

void RaisePendingError() {
  if (g_pending == nullptr) return;
  // Takes over the global's own reference; PyException_SetCause steals one too, hence the inc_ref
  // there.
  py::object cause = py::reinterpret_steal<py::object>(g_pending);
  g_pending = nullptr;
  py::object error = ErrorType("HookError")(g_pendingWhat);
  PyException_SetCause(error.ptr(), cause.inc_ref().ptr());
  PyErr_SetObject(ErrorType("HookError").ptr(), error.ptr());
  throw py::error_already_set();
}

py::object ErrorType(const char* name) {
  // A name that BindErrors did not make has no entry, and at() throws std::out_of_range.
  return py::reinterpret_borrow<py::object>(Errors().at(name));
}

void BindErrors(py::module_& module) {
  auto make = [&](const char* name, PyObject* base, const char* doc) {
    PyObject* type =
        PyErr_NewExceptionWithDoc((std::string("kep.") + name).c_str(), doc, base, nullptr);
    if (type == nullptr) throw py::error_already_set();
    // The map keeps the reference that the creation returned, and the module takes its own through
    // the borrow.
    Errors()[name] = type;
    module.add_object(name, py::reinterpret_borrow<py::object>(type));
    return type;
  };
  PyObject* base = make("Error", PyExc_RuntimeError, "Every error of the kep module.");
  make("SessionError", base, "A session action could not be done: the text says why.");
  make("EndedError", base,
       "The object's command, or its session, has ended: the wrapper reaches nothing.");
  make("ReentryError", base, "A session action called from a hook or an event callback.");
  make("LeakError", base, "A session ended with platform objects still alive.");
  make("HookError", base,
       "A hook or factory written in Python raised; the command was ended as if cancelled. The "
       "Python exception is its __cause__.");
}

void Raise(const char* type, const std::string& message) {
  PyErr_SetString(ErrorType(type).ptr(), message.c_str());
  throw py::error_already_set();
}

void CheckNotInHook(const char* action) {
  // The depth decides, not the current command: a factory or callback that has no command is
  // refused too.
  if (g_depth == 0) return;
  Raise("ReentryError", std::string("session.") + action + " called from " + HookFrame::Describe() +
                            ": a command reaches the product through kep.products, and session "
                            "actions are the user's");
}

}  // namespace kep_python
