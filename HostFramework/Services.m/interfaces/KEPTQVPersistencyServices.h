// KEPTQVPersistencyServices: finds the hook of the edited document. The session installs its hook
// (KEPEditedHook) for as long as it lives.
#pragma once

#include "KEPHostFramework_export.h"
#include "KEPSystemTypes.h"

class KEPBaseUnknown;

class KEPHOST_API KEPTQVPersistencyServices {
 public:
  /// Failure of GetEditedHook: the switch at 1, no hook installed, or another interface asked.
  static constexpr HRESULT HookFailed = static_cast<HRESULT>(0x80040201U);

  /// The hook of `document`, or of the edited document when `document` is null, as the interface
  /// `interfaceId` (only CLSID_KEPBaseUnknown is known): S_OK and the hook, with a reference for
  /// the caller. Under the session's editedHookFault switch: 1, HookFailed, `hook` untouched; 2,
  /// S_FALSE and null. A document of its own has no hook here (HookFailed); a null out-pointer
  /// gives E_FAIL.
  static HRESULT GetEditedHook(const CLSID& interfaceId, KEPBaseUnknown** hook,
                               KEPBaseUnknown* document);

  // --- Engine side -----------------------------------------------------------------------------
  /// The hook handed out from now on; the caller keeps its reference. Null uninstalls.
  static void Install(KEPBaseUnknown* hook);
  static KEPBaseUnknown* Installed();
};
