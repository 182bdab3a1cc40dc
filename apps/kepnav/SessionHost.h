// One headless session as kepnav runs it: the platform session (its journal on when asked for:
// the transcript is built from the session's events, not from the journal), the plugin's
// commands registered in it, the menu and toolbar tree they built. What the session language asks
// of commands, headers, starters, the chooser and compare goes through here.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

class KEPHostSession;

namespace kepnav {

struct Plugin;
struct ProductData;

class SessionHost {
 public:
  /// Makes the session; `plugin` (may be null) is registered by Open. With `journal`, the session
  /// journals the platform calls (for --journal).
  explicit SessionHost(const Plugin* plugin, bool journal = false);
  /// The same with several plugins (none null), registered by Open in this order.
  explicit SessionHost(std::vector<const Plugin*> plugins, bool journal = false);
  SessionHost(const SessionHost&) = delete;
  SessionHost& operator=(const SessionHost&) = delete;
  ~SessionHost();

  /// Registers the plugins' commands and loads `data` (may be null). An error text when a
  /// plugin's registration fails; the session is then of no use.
  std::optional<std::string> Open(const ProductData* data);

  KEPHostSession& Session() { return *_session; }
  /// The platform objects alive when the session began; the count must come back to it.
  long LiveAtStart() const { return _liveAtStart; }

  // Each gives an error text when the named thing does not exist (a script error).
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
  /// Names for completion: object paths, documents, headers, starters, the fields of the dialogs
  /// shown and their choices. Bounded whatever the data: at most kCompletedPaths paths, none
  /// longer than kCompletedPathBytes (nobody types those), so that a structure of millions of
  /// objects or with huge names costs the prompt nothing much.
  static constexpr std::size_t kCompletedPaths = 100000;
  static constexpr std::size_t kCompletedPathBytes = 4096;
  std::vector<std::string> Names() const;
  /// The headers and the starters of the menu tree, in tree order.
  std::vector<std::string> HeaderNames() const;
  std::vector<std::string> StarterNames() const;

 private:
  /// True when client code threw during the current step (the engine reported it).
  bool Threw() const;

  std::vector<const Plugin*> _plugins;  // borrowed
  long _liveAtStart;
  std::unique_ptr<KEPHostSession> _session;
};

}  // namespace kepnav
