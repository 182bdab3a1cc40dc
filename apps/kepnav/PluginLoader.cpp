#include "PluginLoader.h"

#include <dlfcn.h>

#include <filesystem>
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
  Plugin plugin;
  plugin.path = path;
  plugin.registerCommands = reinterpret_cast<KepnavRegisterFunction>(symbol);
  return {plugin, std::nullopt};
}

}  // namespace kepnav
