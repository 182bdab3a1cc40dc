/*
 * Holds the session's menu as a tree under one root container, which can be listed as entries and
 * searched by name for a starter to click. A click runs as one engine event, journalled before the
 * starter is activated.
 */
#include "KEPSessionMenu.h"

#include "KEPCmdStarter.h"
#include "KEPCommandEngine.h"
#include "KEPCommandHeader.h"
#include "KEPJournal.h"

// ::new, not the class allocator: made by the platform itself (see KEPBaseUnknown.h).
KEPSessionMenu::KEPSessionMenu(KEPCommandEngine& engine)
    : _engine(engine), _pRoot(::new KEPCmdContainer("Menu", KEPCmdAccess::PersistenceTransient)) {}

void KEPSessionMenu::End() {
  _pRoot->Release();  // with every access placed in the tree
  _pRoot = nullptr;
  KEPCommandHeader::ClearList();
}

bool KEPSessionMenu::Forget() {
  // Refused while the engine still holds commands; the menu and the header list then stay as they
  // were.
  if (_engine.HeldCount() != 0) return false;
  // Made before the old root is released, so _pRoot goes straight from one live tree to the next.
  KEPCmdContainer* empty = ::new KEPCmdContainer("Menu", KEPCmdAccess::PersistenceTransient);
  if (empty == nullptr) return false;
  _pRoot->Release();  // with every access placed in the tree
  _pRoot = empty;
  KEPCommandHeader::ClearList();
  return true;
}

KEPCommandHeader* KEPSessionMenu::RegisterHeader(const std::string& name,
                                                 std::function<KEPCommand*()> factory) {
  return KEPCommandHeader::Register(KEPString(name), std::move(factory));
}

std::vector<KEPMenuEntry> KEPSessionMenu::Entries() const { return _pRoot->Describe(); }

bool KEPSessionMenu::ClickStarter(const std::string& name) {
  KEPCmdStarter* starter = _pRoot->FindStarter(name);
  if (starter == nullptr) return false;
  bool started = false;
  _engine.RunEvent([&] {
    KEPJournalCall("KEPHostSession", "ClickStarter", name.c_str());
    started = starter->Activate();
  });
  return started;
}
