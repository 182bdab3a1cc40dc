// KEPSessionCompare: compare mode. A part of KEPHostSession (session.Compare()), which makes it
// and ends it.
//
// The edited hook (KEPTQVPersistencyServices::GetEditedHook) leads through its SAC manager to a
// data link. Compare mode on puts the viewer "NAVCompareViewer" in that data link, so that commands
// and the selection filter see it; off releases it. The session makes the hook and releases it,
// with its manager, data link and viewers, when it ends. The fault switches of the chain are in
// KEPFaults.
#pragma once

#include "KEPHostFramework_export.h"

class KEPEditedHook;
class KEPSessionObservers;

class KEPHOST_API KEPSessionCompare {
 public:
  KEPSessionCompare(const KEPSessionCompare&) = delete;
  KEPSessionCompare& operator=(const KEPSessionCompare&) = delete;

  /// Turns compare mode on or off; observers are told when it changes.
  void Set(bool on);
  bool IsOn() const;
  KEPEditedHook* EditedHook() const { return _pHook; }

 private:
  friend class KEPHostSession;
  /// Makes the edited hook and installs it.
  explicit KEPSessionCompare(const KEPSessionObservers& observers);
  ~KEPSessionCompare() = default;
  /// The session's end: the hook is uninstalled and released.
  void End();

  const KEPSessionObservers& _observers;
  KEPEditedHook* _pHook;  // one reference
};
