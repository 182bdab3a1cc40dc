// What kepnav hands each plugin's registration function: a KepnavRegistrar over the session's
// headers and menu tree (KEPSessionMenu, the only part of the session a plugin reaches) that knows
// which plugin it serves, so that a header name registered twice is refused with both
// plugins named, and so that `kepnav plugins` can tell what each plugin is and registered.
#pragma once

#include "KepnavPlugin.h"

#include <optional>
#include <string>
#include <vector>

class KEPSessionMenu;

namespace kepnav {

/// One plugin of a session: what it told of itself and what it registered.
struct PluginRecord {
  std::string path;
  bool samples = false;      // kepnav's own sample commands
  int interfaceVersion = 0;  // the version it was built for
  // What it told (KepnavRegistrar::Describe); empty when not given.
  std::string name;
  std::string version;
  std::string vendor;
  std::string description;
  std::vector<std::string> headers;  // in the order it registered them
};

/// What `kepnav plugins` and the window's About box tell of one plugin: its file, then one
/// indented line a field, "(not given)" for what it did not describe (PluginList.cpp).
std::string DescribePlugin(const PluginRecord& plugin);

class PluginRegistrar final : public KepnavRegistrar {
 public:
  /// Serves `plugins[index]`, registering into `menu`; the records before it are the plugins
  /// registered earlier in the same session. All are borrowed for the registrar's life.
  PluginRegistrar(KEPSessionMenu& menu, std::vector<PluginRecord>& plugins, std::size_t index);

  HRESULT RegisterHeader(const char* name, std::function<KEPCommand*()> factory) override;
  KEPCmdContainer* MenuRoot() override;
  void Describe(const KepnavPluginInfo& info) override;

  /// The first header name the plugin asked for that was taken, told as the error of the plugin's
  /// registration (without its path); none when there was no such clash.
  const std::optional<std::string>& Clash() const { return _clash; }

 private:
  KEPSessionMenu& _menu;
  std::vector<PluginRecord>& _plugins;
  std::size_t _index;
  std::optional<std::string> _clash;
};

}  // namespace kepnav
