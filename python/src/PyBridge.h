// What the Python module shares between its parts: the frame of a call into Python code (a hook, a
// factory, an event callback), the translation of a Python exception into the C++ exception the
// engine catches at the end of the event, and the errors the module raises in Python.
//
// The engine calls hooks inside session actions; a hook written in Python runs with the GIL held
// by the thread that made the action (the module never gives it up), inside a HookFrame that says
// which Python command is running, so that objects handed to the hook are that command's, and that
// forbids session actions until the hook has returned.
#pragma once

#include <pybind11/pybind11.h>

#include <stdexcept>
#include <string>

namespace kep_python {

namespace py = pybind11;

class CommandLink;

/// The exception a Python hook's error becomes on its way through the library to the engine:
/// "file.py:12: in Finalize of Count: ValueError: no parts". The Python exception itself is kept
/// (PendingError) for the session action that ran the hook, which raises it again, chained.
class PythonHookError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// While it lives, Python code runs: the hook `hook` of `link`'s command, or (null link) what
/// `what` says (a factory, a callback); frames nest. What runs is worded only when it is told (an
/// error), so that a hook call pays for no text.
class HookFrame {
 public:
  HookFrame(CommandLink* link, const char* hook, const std::string* what);
  ~HookFrame();
  HookFrame(const HookFrame&) = delete;
  HookFrame& operator=(const HookFrame&) = delete;

  /// The command whose Python code runs innermost, or null.
  static CommandLink* CurrentCommand();
  /// What runs innermost, for errors: "Finalize of Count", "the factory of the header CountHdr";
  /// empty when no Python code of the session runs.
  static std::string Describe();

 private:
  CommandLink* _pOuterLink;
  const char* _outerHook;
  const std::string* _pOuterWhat;
};

/// Calls `call` (Python code) under a HookFrame; a Python exception becomes a PythonHookError that
/// names what runs ("in Finalize of Count") and the innermost Python frame's file and line.
template <class Call>
decltype(auto) CallPython(CommandLink* link, const char* hook, const std::string* what,
                          Call&& call);

/// "file.py:12: in <what>: ValueError: text" for the exception being handled.
std::string DescribePythonError(py::error_already_set& error, const std::string& what);

/// The Python exception that the last hook or callback raised, kept until the session action that
/// ran it raises it again (TakePendingError); one at a time, the first kept.
void KeepPendingError(py::error_already_set& error, const std::string& described);
/// Raises, as a kep.HookError caused by the Python exception kept, when one is; else nothing.
void RaisePendingError();
void ClearPendingError();
/// Off in kepnav, which reports a hook's error itself and has no session action to raise it.
void SetKeepPendingErrors(bool keep);

/// The module's exceptions (made by BindErrors, kept for the module's life).
py::object ErrorType(const char* name);
void BindErrors(py::module_& module);
[[noreturn]] void Raise(const char* type, const std::string& message);

/// Raises kep.ReentryError when Python code of the session runs: session actions are the user's
/// and the tests', never a hook's.
void CheckNotInHook(const char* action);

template <class Call>
decltype(auto) CallPython(CommandLink* link, const char* hook, const std::string* what,
                          Call&& call) {
  py::gil_scoped_acquire gil;
  HookFrame frame(link, hook, what);
  try {
    return call();
  } catch (py::error_already_set& error) {
    const std::string described = DescribePythonError(error, HookFrame::Describe());
    KeepPendingError(error, described);
    throw PythonHookError(described);
  }
}

}  // namespace kep_python
