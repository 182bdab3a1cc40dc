#include "PluginLoader.h"

#include "LoadedLibrary.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace kepnav {

PluginResult LoadPlugin(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec))
    return {std::nullopt, path + ": no such plugin file (expected a shared library of commands)"};
  LoadedLibrary library = LoadedLibrary::Open(path);
  if (!library.Loaded()) {
    // The loader's text starts with the path it was given; the user's path is said once.
    std::string why = library.Error();
    if (why.rfind(path + ": ", 0) == 0) why.erase(0, path.size() + 2);
    return {std::nullopt, path + ": cannot load the plugin: " + why};
  }
  void* symbol = library.Symbol(KEPNAV_REGISTER_FUNCTION);
  if (symbol == nullptr)
    return {std::nullopt, path + ": the plugin does not export " KEPNAV_REGISTER_FUNCTION
                                 " (declare it with KEPNAV_PLUGIN_EXPORT)"};
  // Checked before anything of the plugin runs: a plugin built for another interface may expect a
  // session or headers other than these.
  auto version = reinterpret_cast<KepnavVersionFunction>(library.Symbol(KEPNAV_VERSION_FUNCTION));
  const int built = version ? version() : 1;
  if (built != KEPNAV_PLUGIN_INTERFACE_VERSION)
    return {std::nullopt, path + ": the plugin was built for plugin interface version " +
                              std::to_string(built) + (version ? "" : " (it carries no version)") +
                              ", this kepnav takes version " +
                              std::to_string(KEPNAV_PLUGIN_INTERFACE_VERSION) +
                              ": rebuild it against this kepnav's KepnavPlugin.h" +
                              (built < KEPNAV_PLUGIN_INTERFACE_VERSION
                                   ? " (docs/plugin-migration.md tells what changed)"
                                   : "")};
  library.KeepForever();  // the commands it registers run its code
  Plugin plugin;
  plugin.path = path;
  plugin.registerCommands = reinterpret_cast<KepnavRegisterFunction>(symbol);
  plugin.interfaceVersion = built;
  return {plugin, std::nullopt};
}

}  // namespace kepnav
