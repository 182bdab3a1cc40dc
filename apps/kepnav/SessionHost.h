// One headless session as kepnav runs it: the platform session (its journal on when asked for:
// the transcript is built from the session's events, not from the journal), the plugin's
// commands registered in it, the menu and toolbar tree they built. What the session language asks
// of commands, headers, starters, the chooser and compare goes through here.
#pragma once

#include "PluginLoader.h"
#include "PluginRegistrar.h"
#include "ViewState.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class KEPHostSession;

struct KEPModelData;

namespace kepnav {

using ProductData = KEPModelData;  // ProductData.h

/// Once a session has ended: nothing when the live-object count is back at `liveAtStart`, else how
/// many objects are left and which (those the session made, from `firstSerial` on), or how many
/// were destroyed twice.
std::optional<std::string> LeakReport(long liveAtStart, unsigned long firstSerial);

class SessionHost {
 public:
  /// Makes the session; Open registers the `plugins` in order. With `journal`, the session journals
  /// the platform calls (for --journal).
  explicit SessionHost(const std::vector<Plugin>& plugins, bool journal = false);
  SessionHost(const SessionHost&) = delete;
  SessionHost& operator=(const SessionHost&) = delete;
  ~SessionHost();

  /// Loads `data` (may be null) and registers the plugins' commands. An error text when a
  /// plugin's registration fails; the session is then of no use.
  std::optional<std::string> Open(const ProductData* data);
  /// Registers `plugins` (a reload of their code) in place of those registered so far, in the
  /// session as it is: its products, selection and history stay; its headers and menu and toolbar
  /// tree are those of the new registrations. An error text when a command runs or is suspended
  /// (nothing is changed then), or when a registration fails (what registered before it stays).
  std::optional<std::string> Reregister(const std::vector<Plugin>& plugins);
  /// `reload`: every plugin loaded afresh, as its file is now (ReloadPlugin), then, when all have
  /// loaded, the running commands cancelled (they are of the code loaded before) and the new code
  /// registered (Reregister). An error text when a plugin cannot be loaded (nothing is changed)
  /// or a registration fails.
  std::optional<std::string> Reload();
  /// The plugins registered, in order: those given, or those of the last Reload.
  const std::vector<Plugin>& LoadedPlugins() const { return _plugins; }

  KEPHostSession& Session() { return *_session; }
  /// The plugins registered by Open, in order: what each told of itself and registered.
  const std::vector<PluginRecord>& Plugins() const { return _records; }
  /// The 3D view as the `view ...` actions left it, and the views saved by name.
  SessionView& View() { return _view; }
  const SessionView& View() const { return _view; }
  /// The platform objects alive when the session began; the count must come back to it.
  long LiveAtStart() const { return _liveAtStart; }

  // Each gives an error text when the named thing does not exist (a script error).
  std::optional<std::string> UnknownHeader(const std::string& header) const;
  std::optional<std::string> UnknownStarter(const std::string& starter) const;
  std::optional<std::string> UnknownObject(const std::string& path) const;
  /// What UnknownObject tells, for a path that an action has found missing already.
  static std::string MissingObject(const std::string& path);
  std::optional<std::string> UnknownDocument(const std::string& name) const;
  std::optional<std::string> StartHeader(const std::string& header);
  std::optional<std::string> ClickStarter(const std::string& starter);
  /// Also an error text when no chooser is open or it does not list a document (a failure).
  std::optional<std::string> Choose(const std::vector<std::string>& documents);
  /// False when no chooser is open.
  bool ChooserOk();
  bool ChooserCancel();
  void SetCompare(bool on);

  /// The menu and toolbar tree, one access a line, indented by depth.
  std::string Menu() const;
  /// The product structures, one object a line, indented by depth: its name and type, "hidden"
  /// when its own flag is off, its properties and its number of notes.
  std::string Tree() const;
  /// The paths of every object of the products, parents first, for completion, those of objects
  /// with children ending in `/` (as a folder's, so that Tab goes on into them): bounded whatever
  /// the data, at most kCompletedPaths paths, none longer than kCompletedPathBytes (nobody types
  /// those), so that a structure of millions of objects or with huge names costs the prompt
  /// nothing much.
  static constexpr std::size_t kCompletedPaths = 100000;
  static constexpr std::size_t kCompletedPathBytes = 4096;
  std::vector<std::string> ObjectPaths() const;
  /// The documents of the catalogue.
  std::vector<std::string> DocumentNames() const;
  /// The fields of the dialogs shown; the texts that one of them offers to choose from.
  std::vector<std::string> FieldNames() const;
  std::vector<std::string> FieldChoices(const std::string& field) const;
  /// The headers registered, in the order they were; the starters of the menu tree, in tree order.
  std::vector<std::string> HeaderNames() const;
  std::vector<std::string> StarterNames() const;

 private:
  /// Registers every plugin in order; the first error text.
  std::optional<std::string> RegisterAll();
  /// Calls one plugin's registration; an error text when it fails or throws, or asks for a header
  /// name already taken (`headerTaken` then set).
  std::optional<std::string> Register(const Plugin& plugin, bool& headerTaken);
  /// True when client code threw during the current step (the engine reported it).
  bool Threw() const;

  std::vector<Plugin> _plugins;
  std::vector<PluginRecord> _records;
  SessionView _view;
  long _liveAtStart;
  std::unique_ptr<KEPHostSession> _session;
};

}  // namespace kepnav
