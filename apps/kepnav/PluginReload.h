// `reload` in the shell and the window: the plugins' libraries loaded afresh (a plugin rebuilt
// while kepnav runs) and registered again in the session as it is, so that the products, the
// selection and the history stay. The commands that run are ended first, as Esc ends them: they
// are of the code loaded before.
#pragma once

#include "PluginLoader.h"
#include "Transcript.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kepnav {

class SessionHost;
class SessionRunner;

struct ReloadResult {
  /// What ending the commands caused (also given, as it happened, to the runner's echo).
  std::vector<Event> caused;
  /// What the reload tells: a note of the plugins registered, or the error; of `file` at `line`.
  std::vector<Event> told;
  bool failed = false;  // `told` is an error
};

/// Loads every one of `plugins` afresh (ReloadPlugin); when all load, ends the running commands
/// through `runner` and registers the new ones in `host`'s session, which then become `plugins`. A
/// library that cannot be loaded changes nothing: the session keeps the commands it had.
ReloadResult ReloadPlugins(SessionHost& host, SessionRunner& runner, std::vector<Plugin>& plugins,
                           std::string_view file, int line);

}  // namespace kepnav
