#include "PluginReload.h"

#include "KEPHostSession.h"
#include "SessionHost.h"
#include "SessionRunner.h"
#include "SessionScript.h"

namespace kepnav {

ReloadResult ReloadPlugins(SessionHost& host, SessionRunner& runner, std::vector<Plugin>& plugins,
                           std::string_view file, int line) {
  ReloadResult result;
  const auto error = [&](const std::string& text) {
    result.told.push_back({.kind = EventKind::Error,
                           .file = file,
                           .line = line,
                           .text = std::string(file) + ":" + std::to_string(line) + ": " + text});
    result.failed = true;
    return result;
  };
  // Every library first: a plugin caught half-written by its build changes nothing.
  std::vector<Plugin> fresh;
  for (const Plugin& plugin : plugins) {
    // A plugin that is no file (one a test registers in process) has no code to load again.
    if (plugin.path.empty()) {
      fresh.push_back(plugin);
      continue;
    }
    PluginResult loaded = ReloadPlugin(plugin);
    if (loaded.error) return error(*loaded.error + " (the plugins loaded before stay)");
    fresh.push_back(*loaded.plugin);
  }
  // The commands of the code loaded before end as Esc ends them, told as any action's events.
  const InputResult<SessionLine> escape = ParseSessionLine("escape", std::string(file), line, {});
  for (int guard = 0; host.Session().Running() != nullptr && guard < 64; ++guard) {
    std::vector<Event> events;
    runner.Run(escape.value->step, file, events);
    for (Event& e : events)
      if (e.kind != EventKind::Action && e.kind != EventKind::Note)
        result.caused.push_back(std::move(e));
  }
  if (host.Session().Running() != nullptr || host.Session().Suspended() != nullptr)
    return error("a command still runs after Esc: the plugins loaded before stay");
  // From here the registrations are the new code's, whether or not one fails.
  const std::optional<std::string> problem = host.Reregister(fresh);
  plugins = std::move(fresh);
  if (problem) return error(*problem);
  std::string names;
  for (const PluginRecord& record : host.Plugins())
    names += (names.empty() ? "" : ", ") + (record.name.empty() ? record.path : record.name);
  result.told.push_back({.kind = EventKind::Note,
                         .file = file,
                         .line = line,
                         .text = "reloaded " + std::to_string(host.Plugins().size()) + " plugin" +
                                 (host.Plugins().size() == 1 ? "" : "s") + " (" + names +
                                 "); the products, the selection and the history are kept"});
  return result;
}

}  // namespace kepnav
