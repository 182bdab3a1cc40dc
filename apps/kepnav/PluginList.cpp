// `kepnav plugins`: each plugin of the session, what it tells of itself and what it registered.
#include "Programs.h"
#include "SessionHost.h"

#include <nlohmann/json.hpp>

#include <ostream>

namespace kepnav {
namespace {

std::string Given(const std::string& text) { return text.empty() ? "(not given)" : text; }

std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
  return text.empty() ? "(none)" : text;
}

}  // namespace

std::string DescribePlugin(const PluginRecord& plugin) {
  return plugin.path + "\n" + "  name         " + Given(plugin.name) + "\n" + "  version      " +
         Given(plugin.version) + "\n" + "  vendor       " + Given(plugin.vendor) + "\n" +
         "  description  " + Given(plugin.description) + "\n" + "  interface    " +
         std::to_string(plugin.interfaceVersion) + "\n" + "  headers      " +
         Joined(plugin.headers) + "\n";
}

int PrintPlugins(const ProgramOptions& options, std::ostream& out, std::ostream& err) {
  SessionHost host(options.plugins);
  if (auto problem = host.Open(options.data)) {
    err << "kepnav: " << *problem << "\n";
    return 2;
  }
  for (const PluginRecord& plugin : host.Plugins()) {
    if (options.json) {
      // One object a line, as the transcripts of `run --json` are.
      const nlohmann::ordered_json line = {{"plugin", plugin.path},
                                           {"name", plugin.name},
                                           {"version", plugin.version},
                                           {"vendor", plugin.vendor},
                                           {"description", plugin.description},
                                           {"interface", plugin.interfaceVersion},
                                           {"headers", plugin.headers}};
      // Names are bytes of the plugin's: never refused for not being UTF-8.
      out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
      continue;
    }
    out << DescribePlugin(plugin);
  }
  return 0;
}

}  // namespace kepnav
