// KEPCmdAccess: an entry of the menu and toolbar tree. Its kinds: starters (KEPCmdStarter) start
// a command, separators (KEPCmdSeparator) divide a level, containers (KEPCmdContainer) open a
// level of their own. The entries of a level form a chain, each linked to the next (SetNext); a
// container holds the first entry of its level.
//
// Ownership: the tree owns what is placed in it. SetNext and KEPCmdContainer::AddChild take over
// the creator's reference of the access they place (they add none of their own). An access
// releases its next when it is destroyed, and a container its first child, so releasing the root
// releases the whole tree. An access not placed (the first of a chain, a root) belongs to whoever
// made it, who places it or releases it.
//
// An access is placed once: a call that would place an access already placed, or make the tree
// loop, does nothing and leaves the access with its caller.
#pragma once

#include "KEPBaseUnknown.h"
#include "KEPHostFramework_export.h"
#include "KEPMetaClass.h"
#include "KEPString.h"

class KEPHOST_API KEPCmdAccess : public KEPBaseUnknown {
  KEPDeclareClass;

 public:
  /// How long the entry is kept: 0 for this run only; 1 as long as the workspace that made it;
  /// 2 kept in the user's settings across runs. The stand-in keeps the value; it persists nothing.
  enum Persistence : int {
    PersistenceTransient = 0,
    PersistenceWorkspace = 1,
    PersistenceSettings = 2,
  };

  KEPCmdAccess(const KEPCmdAccess&) = delete;
  KEPCmdAccess& operator=(const KEPCmdAccess&) = delete;

  /// Links `next` (and the chain that follows it) right after this access; what followed this
  /// access before now follows the end of that chain. S_OK, or E_FAIL when nothing was placed
  /// (null, already placed, or a loop).
  HRESULT SetNext(KEPCmdAccess* next);
  /// The access after this one on its level, or null.
  KEPCmdAccess* GetNext() const;

  const KEPString& Name() const { return _name; }
  Persistence GetPersistence() const { return _persistence; }

  // --- Engine side -----------------------------------------------------------------------------
  KEPCmdAccess* Next() const { return _pNext; }
  /// The access or container that holds this one, or null when it is not placed.
  KEPCmdAccess* Owner() const { return _pOwner; }
  bool IsPlaced() const { return _pOwner != nullptr; }
  /// SetNext without a journal line; true when `next` was placed.
  bool SetNextQuiet(KEPCmdAccess* next) { return Place(next, this, _pNext); }
  /// True when `target` is this access, follows it, or lies under a container that does.
  bool Reaches(const KEPCmdAccess* target) const;
  std::string JournalName() const override { return _name.Text(); }

 protected:
  KEPCmdAccess(const KEPString& name, Persistence persistence);
  ~KEPCmdAccess() override;
  /// Places `access`, whose owner becomes `owner`, in `slot`; what `slot` held follows the end of
  /// the chain of `access`. False, nothing changed, when it cannot be placed.
  static bool Place(KEPCmdAccess* access, KEPCmdAccess* owner, KEPCmdAccess*& slot);
  /// Releases a chain held by `owner`, walking it rather than recursing through destructors.
  static void ReleaseChain(KEPCmdAccess* first);

 private:
  KEPString _name;
  Persistence _persistence;
  KEPCmdAccess* _pNext = nullptr;   // one reference
  KEPCmdAccess* _pOwner = nullptr;  // borrowed: the previous access, or the container
};
