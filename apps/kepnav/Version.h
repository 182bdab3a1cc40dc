// What `kepnav --version` tells: the program's version and the plugin interface it takes, so that
// a plugin's maker can tell, before building, which KepnavPlugin.h to build against.
#pragma once

#include <string>

namespace kepnav {

/// "kepnav 0.1.0, plugin interface version 4": one line, without its line feed.
std::string VersionText();

}  // namespace kepnav
