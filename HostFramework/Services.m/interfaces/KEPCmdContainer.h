// KEPCmdContainer: an entry of the menu and toolbar tree that opens a level of its own (a menu, a
// submenu, a toolbar). It holds the first entry of its level; the rest follow by their links.
#pragma once

#include "KEPCmdAccess.h"
#include "KEPHostFramework_export.h"

#include <string>
#include <vector>

class KEPCmdStarter;

/// One entry of a tree, as the host program lists it.
struct KEPMenuEntry {
  int depth = 0;     // 0 for the entries of the listed container's own level
  std::string kind;  // "container", "starter" or "separator"
  std::string name;
  std::string command;  // the header name of a starter, else empty
};

class KEPHOST_API KEPCmdContainer : public KEPCmdAccess {
  KEPDeclareClass;

 public:
  KEPCmdContainer(const KEPString& name, Persistence persistence);

  /// Places `child` (and the chain that follows it) in this container's level: right after
  /// `after` when it is an entry of that level, at the end when `after` is null. S_OK, or E_FAIL
  /// when nothing was placed (null, already placed, a loop, or `after` not of this level).
  HRESULT AddChild(KEPCmdAccess* child, KEPCmdAccess* after);
  /// The first entry of the level, or null.
  KEPCmdAccess* GetFirstChild() const;

  // --- Engine side -----------------------------------------------------------------------------
  KEPCmdAccess* FirstChild() const { return _pFirst; }
  /// The tree below this container, depth first, each level in chain order.
  std::vector<KEPMenuEntry> Describe() const;
  /// The first starter of that name below this container, depth first, or null.
  KEPCmdStarter* FindStarter(const std::string& name) const;

 protected:
  ~KEPCmdContainer() override;

 private:
  KEPCmdAccess* _pFirst = nullptr;  // one reference
};
