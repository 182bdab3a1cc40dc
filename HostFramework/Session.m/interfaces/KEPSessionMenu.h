// KEPSessionMenu: the command headers of a session and its menu and toolbar tree. A part of
// KEPHostSession (session.Menu()), which makes it and ends it.
//
// Client code registers the headers of its commands, builds accesses for them and places them in
// the tree under Root (AddChild). The tree owns what is placed in it (see KEPCmdAccess.h); the
// session releases the root, and with it every access placed under it, and every header, when it
// ends. An access the caller made and never placed stays the caller's to release.
#pragma once

#include "KEPCmdContainer.h"
#include "KEPHostFramework_export.h"

#include <functional>
#include <string>
#include <vector>

class KEPCommand;
class KEPCommandEngine;
class KEPCommandHeader;

class KEPHOST_API KEPSessionMenu {
 public:
  KEPSessionMenu(const KEPSessionMenu&) = delete;
  KEPSessionMenu& operator=(const KEPSessionMenu&) = delete;

  /// Registers a header under `name`: activating a starter of that header calls `factory` and
  /// starts the command it gives (the engine takes over its reference). Null when the name is
  /// empty or taken, or the factory is empty.
  KEPCommandHeader* RegisterHeader(const std::string& name, std::function<KEPCommand*()> factory);
  /// The root container of the tree ("Menu"), the session's own.
  KEPCmdContainer* Root() const { return _pRoot; }
  /// The tree built so far under the root, depth first (the host program's menu view).
  std::vector<KEPMenuEntry> Entries() const;
  /// Activates the first starter of that name in the tree, as one event: the command of its header
  /// is made and started. False when there is no such starter, its header is not registered, or
  /// the header made no command.
  bool ClickStarter(const std::string& name);
  /// Forgets every header and the whole tree, which starts again from an empty root: what a host
  /// does before the plugins register again (a reload of their code); the rest of the session
  /// (products, selection, history) stays. False, and nothing forgotten, while the engine holds a
  /// command (running or suspended): it could start a header's command again or reach the tree.
  bool Forget();

 private:
  friend class KEPHostSession;
  explicit KEPSessionMenu(KEPCommandEngine& engine);
  ~KEPSessionMenu() = default;
  /// The session's end: the tree and every header are released.
  void End();

  KEPCommandEngine& _engine;
  KEPCmdContainer* _pRoot;  // one reference: the root of the tree
};
