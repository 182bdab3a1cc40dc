#include "PluginLoader.h"

#include "LoadedLibrary.h"
#include "Platform.h"
#include "PythonPlugin.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace kepnav {

PluginResult LoadPlugin(const std::string& path) {
  if (IsPythonPlugin(path)) return LoadPythonPlugin(path);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(PathFromUtf8(path), ec))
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

namespace {

/// A name for a copy that no other load has used in this process, nor is likely to in another.
std::string CopyName(const std::filesystem::path& file) {
  static std::atomic<unsigned> count{0};
  const auto stamp = static_cast<unsigned long long>(
      std::chrono::steady_clock::now().time_since_epoch().count() ^ std::random_device{}());
  // Not ending as a plugin does: a kepnav scanning the folder meanwhile does not take it for one.
  return file.filename().string() + ".kepnav-reload-" + std::to_string(stamp) + "-" +
         std::to_string(++count);
}

}  // namespace

PluginResult ReloadPlugin(const Plugin& plugin) {
  // The bridge reads a Python plugin's file afresh each time: no copy is needed.
  if (IsPythonPlugin(plugin.path)) {
    PluginResult loaded = LoadPythonPlugin(plugin.path);
    if (loaded.plugin) loaded.plugin->samples = plugin.samples;
    return loaded;
  }
  namespace fs = std::filesystem;
  const fs::path file = PathFromUtf8(plugin.path);
  std::error_code ec;
  if (!fs::is_regular_file(file, ec))
    return {std::nullopt,
            plugin.path + ": no such plugin file (expected a shared library of commands)"};
  // Copies that earlier reloads could not remove (Windows keeps a loaded library's file) go once
  // no process has them loaded any more; those still loaded refuse, and stay. Only old ones: a
  // copy another kepnav has just made is about to be loaded by it (and on Linux removing a file
  // is never refused), so taking it would fail that kepnav's reload.
  const std::string stale = file.filename().string() + ".kepnav-reload-";
  const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(1);
  for (const fs::path& folder : {file.parent_path(), fs::temp_directory_path(ec)})
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end;
         !ec && it != end; it.increment(ec))
      if (it->path().filename().string().rfind(stale, 0) == 0) {
        std::error_code ignored;
        const auto written = fs::last_write_time(it->path(), ignored);
        if (!ignored && written < old) fs::remove(it->path(), ignored);
      }
  ec.clear();
  // Beside the original, the copy finds what the library finds relative to itself.
  fs::path copy;
  for (const fs::path& folder : {file.parent_path(), fs::temp_directory_path(ec)}) {
    copy = (folder.empty() ? fs::path(".") : folder) / CopyName(file);
    if (fs::copy_file(file, copy, ec)) {
      // Dated now, whatever the copy kept of the original: the age that says it is stale.
      std::error_code ignored;
      fs::last_write_time(copy, fs::file_time_type::clock::now(), ignored);
      break;
    }
    copy.clear();
  }
  if (copy.empty())
    return {std::nullopt,
            plugin.path + ": cannot copy the plugin to load it afresh: " + ec.message()};
  const std::string copyName = Utf8FromPath(copy);
  PluginResult result = LoadPlugin(copyName);
  // Loaded, the library no longer needs its file (where the system lets it go: not on Windows).
  fs::remove(copy, ec);
  if (result.error) {
    // Told of the user's file, not of the copy.
    std::string& text = *result.error;
    for (std::size_t at = 0; (at = text.find(copyName, at)) != std::string::npos;
         at += plugin.path.size())
      text.replace(at, copyName.size(), plugin.path);
    return result;
  }
  result.plugin->path = plugin.path;
  result.plugin->samples = plugin.samples;
  return result;
}

}  // namespace kepnav
