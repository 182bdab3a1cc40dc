#include "PluginLoader.h"

#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace kepnav {

PluginResult LoadPlugin(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec))
    return {std::nullopt, path + ": no such plugin file (expected a shared library of commands)"};
  // A path without a slash would make the loader search the library path instead of this file.
  const std::string local = path.find('/') == std::string::npos ? "./" + path : path;
  void* handle = dlopen(local.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    return {std::nullopt, path + ": cannot load the plugin: " + (why ? why : "unknown reason")};
  }
  dlerror();
  void* symbol = dlsym(handle, KEPNAV_REGISTER_FUNCTION);
  if (symbol == nullptr) {
    dlclose(handle);
    return {std::nullopt, path + ": the plugin does not export " KEPNAV_REGISTER_FUNCTION
                                 " (declare it with KEPNAV_PLUGIN_EXPORT)"};
  }
  // Checked before anything of the plugin runs: a plugin built for another interface may expect a
  // session or headers other than these.
  auto version = reinterpret_cast<KepnavVersionFunction>(dlsym(handle, KEPNAV_VERSION_FUNCTION));
  const int built = version ? version() : 1;
  if (built != KEPNAV_PLUGIN_INTERFACE_VERSION) {
    dlclose(handle);
    return {std::nullopt, path + ": the plugin was built for plugin interface version " +
                              std::to_string(built) + (version ? "" : " (it carries no version)") +
                              ", this kepnav takes version " +
                              std::to_string(KEPNAV_PLUGIN_INTERFACE_VERSION) +
                              ": rebuild it against this kepnav's KepnavPlugin.h"};
  }
  Plugin plugin;
  plugin.path = path;
  plugin.registerCommands = reinterpret_cast<KepnavRegisterFunction>(symbol);
  return {plugin, std::nullopt};
}

}  // namespace kepnav
