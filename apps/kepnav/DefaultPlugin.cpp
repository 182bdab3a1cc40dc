/*
 * Picks the plugin path, preferring a file placed relative to the running program over the path
 * fixed at build time.
 */
#include "DefaultPlugin.h"

#include "KepnavDefaults.h"
#include "Platform.h"

#include <filesystem>
#include <system_error>

namespace kepnav {

std::string DefaultPluginPath() {
  std::error_code ec;
  const std::filesystem::path program = RunningProgram();
  if (!program.empty()) {
    const std::filesystem::path installed = program.parent_path() / KEPNAV_INSTALLED_PLUGIN;
    // With `ec`, a failed lookup gives false instead of throwing, and the fallback is used.
    if (std::filesystem::is_regular_file(installed, ec))
      return Utf8FromPath(installed.lexically_normal());
  }
  return KEPNAV_BUILT_PLUGIN;
}

}  // namespace kepnav
