// Python plugins: a module file (name.py) with a register(session) function, loaded beside the
// shared libraries of commands. The Python bridge (PythonBridge.h) is loaded on the first one,
// as the model-format library is on the first model that needs it: a kepnav that names none
// starts no interpreter.
#pragma once

#include "PluginLoader.h"

#include <optional>
#include <string>

class KEPHostSession;

namespace kepnav {

/// True for a file kepnav takes for a Python plugin: its name ends in ".py".
bool IsPythonPlugin(const std::string& path);
/// Loads the Python plugin afresh (LoadPlugin and ReloadPlugin for a .py file): an error with the
/// file, line and reason when it cannot be read, does not compile or run, has no register
/// function, or this kepnav has no Python bridge.
PluginResult LoadPythonPlugin(const std::string& path);
/// `kepnav shell --python`: a Python console on the standard input where `session` is `session`
/// (kep.Session), until the user ends it; an error when there is no Python bridge or the console
/// cannot start.
std::optional<std::string> RunPythonConsole(KEPHostSession& session);

}  // namespace kepnav
