// Where kepnav finds plugins besides the paths given with --plugin: its plugin folder (installed
// beside the sample commands, in lib/kepnav/plugins) and the folders of the KEPNAV_PLUGIN_PATH
// variable, in that order. Every plugin in them is loaded, so that installing a plugin is copying
// it there; a --plugin word that names no file is looked up in them by its name.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kepnav {

/// The separator of the folders in KEPNAV_PLUGIN_PATH: ';' on Windows, ':' elsewhere, as PATH.
#if defined(_WIN32)
inline constexpr char kPluginPathSeparator = ';';
#else
inline constexpr char kPluginPathSeparator = ':';
#endif

/// The folders searched: `own` (kepnav's plugin folder; skipped when empty or missing), then those
/// that `pluginPath` (the variable's value, when set) lists, in order; empty entries are skipped,
/// and a folder named twice is searched once.
std::vector<std::filesystem::path> PluginFolders(const std::filesystem::path& own,
                                                 const std::optional<std::string>& pluginPath);

/// The plugins of `folder`, in name order: its regular files (or links to them) whose name ends as
/// a plugin's does on this system (.so; .dll on Windows). A folder that does not exist holds none.
std::vector<std::string> PluginsIn(const std::filesystem::path& folder);

/// What a --plugin word names: the word itself when it is a file or holds a folder separator;
/// else the first of NAME, NAME.so and libNAME.so (.dll on Windows) found in `folders`, in their
/// order; else the word as given (its load then says that there is no such file).
std::string ResolvePlugin(const std::string& word,
                          const std::vector<std::filesystem::path>& folders);

/// kepnav's own plugin folder: the installed one, found relative to the program; empty when this
/// kepnav runs from its build tree.
std::filesystem::path OwnPluginFolder();

}  // namespace kepnav
