/*
 * Joins the version macro, a string literal, and the plugin interface number into one line.
 */
#include "Version.h"

#include "KepnavDefaults.h"
#include "KepnavPlugin.h"

namespace kepnav {

std::string VersionText() {
  return "kepnav " KEPNAV_VERSION ", plugin interface version " +
         std::to_string(KEPNAV_PLUGIN_INTERFACE_VERSION);
}

}  // namespace kepnav
