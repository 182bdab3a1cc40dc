/*
 * Builds the list of folders to search, lists the plugin files in one folder and resolves a short
 * plugin name against such a list. The order of the folders is kept throughout, because the first
 * match wins in ResolvePlugin. The file system is asked through error_code overloads, so a path
 * that cannot be examined counts as absent instead of throwing.
 */
#include "PluginSearch.h"

#include "KepnavDefaults.h"
#include "Platform.h"

#include <algorithm>
#include <system_error>

namespace kepnav {
namespace {

namespace fs = std::filesystem;

bool IsPluginFile(const fs::path& file) {
  std::error_code ec;
  const std::string suffix = KEPNAV_MODULE_SUFFIX;
  const std::string name = file.filename().string();
  // Strictly longer: a file whose whole name is the suffix is no plugin.
  return name.size() > suffix.size() &&
         name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0 &&
         fs::is_regular_file(file, ec);
}

}  // namespace

std::vector<fs::path> PluginFolders(const fs::path& own,
                                    const std::optional<std::string>& pluginPath) {
  std::vector<fs::path> folders;
  const auto add = [&folders](const fs::path& folder) {
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec)) return;
    // Compares the folders themselves, not their spelling, so a link to a known folder is dropped
    // too.
    for (const fs::path& known : folders)
      if (fs::equivalent(known, folder, ec)) return;
    folders.push_back(folder);
  };
  add(own);
  if (pluginPath) {
    std::size_t start = 0;
    // With ':' as separator, "a:b" gives "a" and start 2, then "b" up to the clamped end 3; start
    // becomes 4 and the loop ends.
    while (start <= pluginPath->size()) {
      const std::size_t end =
          std::min(pluginPath->find(kPluginPathSeparator, start), pluginPath->size());
      add(PathFromUtf8(pluginPath->substr(start, end - start)));
      start = end + 1;
    }
  }
  return folders;
}

std::vector<std::string> PluginsIn(const fs::path& folder) {
  std::vector<std::string> plugins;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (IsPluginFile(it->path())) plugins.push_back(Utf8FromPath(it->path()));
  // The order of a folder's listing is the file system's: a name order is the same everywhere.
  std::sort(plugins.begin(), plugins.end());
  return plugins;
}

std::string ResolvePlugin(const std::string& word, const std::vector<fs::path>& folders) {
  std::error_code ec;
  if (word.empty() || fs::exists(PathFromUtf8(word), ec) ||
      word.find_first_of(kPluginPathSeparator == ';' ? "/\\" : "/") != std::string::npos)
    return word;
  // The folders are the outer loop, so libNAME in an earlier folder wins over a plain NAME in a
  // later one.
  for (const fs::path& folder : folders)
    for (const std::string& name :
         {word, word + KEPNAV_MODULE_SUFFIX, "lib" + word + KEPNAV_MODULE_SUFFIX})
      if (fs::is_regular_file(folder / PathFromUtf8(name), ec))
        return Utf8FromPath(folder / PathFromUtf8(name));
  return word;
}

fs::path OwnPluginFolder() {
  const fs::path program = RunningProgram();
  if (program.empty()) return {};
  std::error_code ec;
  const fs::path folder =
      (program.parent_path() / KEPNAV_INSTALLED_PLUGIN_FOLDER).lexically_normal();
  return fs::is_directory(folder, ec) ? folder : fs::path();
}

}  // namespace kepnav
