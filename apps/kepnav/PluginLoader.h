// Loads a shared library of client commands and finds its registration function. The library stays
// loaded until the program ends: the commands it registers run its code.
#pragma once

#include "KepnavPlugin.h"

#include <optional>
#include <string>

namespace kepnav {

struct Plugin {
  std::string path;
  KepnavRegisterFunction registerCommands = nullptr;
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

}  // namespace kepnav
