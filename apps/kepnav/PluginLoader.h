// Loads a shared library of client commands and finds its registration function. The library stays
// loaded until the program ends: the commands it registers run its code.
#pragma once

#include "KepnavPlugin.h"

#include <functional>
#include <optional>
#include <string>

namespace kepnav {

struct Plugin {
  std::string path;
  /// The plugin's KepnavRegisterCommands, or what registers a Python plugin (PythonPlugin.h).
  std::function<int(KepnavRegistrar&)> registerCommands{};
  int interfaceVersion = KEPNAV_PLUGIN_INTERFACE_VERSION;  // the one it was built for
  bool samples = false;  // kepnav's own sample commands, loaded unless --no-samples
};

struct PluginResult {
  std::optional<Plugin> plugin;
  std::optional<std::string> error;  // "PATH: what went wrong"
};

/// Opens the library and looks up KepnavRegisterCommands; an error when the file does not exist,
/// cannot be loaded, does not export the function, or was built for another version of the plugin
/// interface (KEPNAV_PLUGIN_INTERFACE_VERSION).
PluginResult LoadPlugin(const std::string& path);

/// Loads the library of `plugin` afresh, as its file is now (a rebuilt plugin), with the checks of
/// LoadPlugin. The system's loader would hand back the library it has loaded already, or keep one
/// it may not unload (one with unique symbols), so the file is loaded from a copy of its own, made
/// beside it (else in the temporary folder) and removed once loaded. The code loaded before stays
/// loaded, for what it made. The result keeps the plugin's path and whether it is the samples.
PluginResult ReloadPlugin(const Plugin& plugin);

}  // namespace kepnav
