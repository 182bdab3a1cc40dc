// The plugin kepnav loads when --plugin is not given: the sample commands.
#pragma once

#include <string>

namespace kepnav {

/// The installed sample commands, found relative to this program (so that a package unpacked
/// anywhere uses its own), else the ones of the build tree this program was built in.
std::string DefaultPluginPath();

}  // namespace kepnav
