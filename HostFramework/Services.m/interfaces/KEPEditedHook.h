// KEPEditedHook: the hook of the edited document, as KEPTQVPersistencyServices::GetEditedHook
// gives it. It has one SAC manager (KEPSACServices::GetManager), which leads to the data link and
// its viewers. The session makes the hook and releases it when it ends.
#pragma once

#include "KEPBaseUnknown.h"
#include "KEPHostFramework_export.h"
#include "KEPMetaClass.h"

class KEPISACManager;

class KEPHOST_API KEPEditedHook : public KEPBaseUnknown {
  KEPDeclareClass;

 public:
  /// A hook with its manager, the manager's data link and other object.
  KEPEditedHook();
  KEPEditedHook(const KEPEditedHook&) = delete;
  KEPEditedHook& operator=(const KEPEditedHook&) = delete;

  // --- Engine side -----------------------------------------------------------------------------
  KEPISACManager* Manager() const { return _pManager; }

 protected:
  ~KEPEditedHook() override;

 private:
  KEPISACManager* _pManager;  // one reference
};
