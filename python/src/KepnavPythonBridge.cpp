// kepnav's Python bridge (PythonBridge.h): the interpreter embedded in kepnav, started on the first
// Python plugin and never ended (commands of Python plugins live until their sessions end, which
// may be at the program's exit). It holds the GIL in the thread that started it, the thread that
// runs kepnav's sessions.
#include "PythonBridge.h"

#include <dlfcn.h>
#include <pybind11/embed.h>

namespace py = pybind11;

#define KEPNAV_BRIDGE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

/// What the Python exception being handled says: a plugin's refusal as kep._plugin words it,
/// anything else with its type.
std::string Told(py::error_already_set& error) {
  const std::string text = py::str(error.value()).cast<std::string>();
  if (error.matches(py::module_::import("kep._plugin").attr("PluginError"))) return text;
  return py::str(error.type().attr("__name__")).cast<std::string>() + ": " + text;
}

/// kepnav loads the bridge with its symbols to itself, and so the interpreter it links: extension
/// modules (kep._kep among them) are not linked against the interpreter and look its symbols up
/// globally, so they are made global.
bool ShareTheInterpreter(std::string* error) {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&Py_IsInitialized), &info) == 0 || info.dli_fname == nullptr ||
      dlopen(info.dli_fname, RTLD_NOW | RTLD_GLOBAL | RTLD_NOLOAD) == nullptr) {
    *error = "the Python interpreter's library cannot be shared with its extension modules";
    return false;
  }
  return true;
}

bool Start(const char* packages, std::string* error) {
  if (!Py_IsInitialized()) {
    if (!ShareTheInterpreter(error)) return false;
    py::initialize_interpreter(false);  // kepnav keeps its signals
  }
  try {
    py::list path = py::module_::import("sys").attr("path");
    if (packages != nullptr && *packages != '\0' && !path.contains(packages))
      path.insert(0, packages);
    py::module_::import("kep._plugin");
    return true;
  } catch (py::error_already_set& e) {
    *error = "the Python package kep cannot be imported: " + py::str(e.value()).cast<std::string>();
    return false;
  }
}

}  // namespace

KEPNAV_BRIDGE_EXPORT bool KepnavPythonLoad(const char* file, const char* packages,
                                           std::string* error) {
  if (!Start(packages, error)) return false;
  try {
    py::module_::import("kep._plugin").attr("load")(file);
    return true;
  } catch (py::error_already_set& e) {
    *error = Told(e);
    return false;
  }
}

KEPNAV_BRIDGE_EXPORT bool KepnavPythonRegister(const char* file, KepnavRegistrar* registrar,
                                               std::string* error) {
  try {
    py::module_::import("kep._kep")
        .attr("_register_plugin")(file, py::capsule(static_cast<void*>(registrar)));
    return true;
  } catch (py::error_already_set& e) {
    *error = Told(e);
    return false;
  }
}

KEPNAV_BRIDGE_EXPORT bool KepnavPythonConsole(KEPHostSession* session, const char* packages,
                                              std::string* error) {
  if (!Start(packages, error)) return false;
  try {
    py::object attached = py::module_::import("kep._kep")
                              .attr("Session")
                              .attr("_attach")(py::capsule(static_cast<void*>(session)));
    py::module_::import("kep._plugin").attr("console")(attached);
    return true;
  } catch (py::error_already_set& e) {
    *error = Told(e);
    return false;
  }
}
