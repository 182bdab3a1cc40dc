/*
 * Serves the registrations of one plugin and keeps that plugin's record up to date. A name is
 * first looked up among the known headers, then given to the session menu, and it enters the
 * record only once the menu has taken it. The records of earlier plugins are read only to word the
 * error of a clash.
 */
#include "PluginRegistrar.h"

#include "KEPCommandHeader.h"
#include "KEPSessionMenu.h"
#include "Quoting.h"

#include <algorithm>

namespace kepnav {

PluginRegistrar::PluginRegistrar(KEPSessionMenu& menu, std::vector<PluginRecord>& plugins,
                                 std::size_t index)
    : _menu(menu), _plugins(plugins), _index(index) {}

HRESULT PluginRegistrar::RegisterHeader(const char* name, std::function<KEPCommand*()> factory) {
  if (name == nullptr || name[0] == '\0' || !factory) return E_INVALIDARG;
  const std::string header = name;
  if (KEPCommandHeader::Find(header)) {
    // A taken name would start the other plugin's command: the clash is the plugin's error, told
    // with both plugins, whatever its registration function goes on to return.
    if (!_clash) {
      const std::string quoted = "the command header " + Quoted(header);
      _clash = quoted + " is taken (registered before the plugins)";
      // The plugin's own record is searched too, as the last one: a name found there was
      // registered twice by this plugin, one found earlier belongs to another. When no record
      // holds it, the text set above stands.
      for (std::size_t i = 0; i <= _index; ++i) {
        const std::vector<std::string>& taken = _plugins[i].headers;
        if (std::find(taken.begin(), taken.end(), header) == taken.end()) continue;
        _clash = i == _index ? "the plugin registers " + quoted + " twice"
                             : quoted + " is taken: the plugin " + _plugins[i].path +
                                   " registered it first (a header name is one command across "
                                   "all plugins" +
                                   (_plugins[i].samples
                                        ? "; the sample commands: --no-samples leaves them out)"
                                        : ")");
        break;
      }
    }
    return E_FAIL;
  }
  if (_menu.RegisterHeader(header, std::move(factory)) == nullptr) return E_FAIL;
  // Recorded only after the menu accepted it, since later clashes are traced through these lists.
  _plugins[_index].headers.push_back(header);
  return S_OK;
}

KEPCmdContainer* PluginRegistrar::MenuRoot() { return _menu.Root(); }

void PluginRegistrar::Describe(const KepnavPluginInfo& info) {
  // A std::string must not be built from a null pointer, so a field left null becomes empty.
  const auto text = [](const char* s) { return s ? std::string(s) : std::string(); };
  PluginRecord& record = _plugins[_index];
  record.name = text(info.name);
  record.version = text(info.version);
  record.vendor = text(info.vendor);
  record.description = text(info.description);
}

}  // namespace kepnav
