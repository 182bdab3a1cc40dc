// KEPSACServices: finds the SAC manager of a hook.
#pragma once

#include "KEPHostFramework_export.h"
#include "KEPSystemTypes.h"

class KEPBaseUnknown;
class KEPISACManager;

class KEPHOST_API KEPSACServices {
 public:
  /// Failure of GetManager: the switch at 1, or a hook that is null or not an edited hook.
  static constexpr HRESULT ManagerFailed = static_cast<HRESULT>(0x80040202U);

  /// S_OK and the manager of `hook`, with a reference for the caller. Under the session's
  /// sacManagerFault switch: 1, ManagerFailed, `manager` untouched; 2, S_FALSE and null. A null
  /// hook, or one that is not an edited hook, gives ManagerFailed; a null out-pointer E_FAIL.
  static HRESULT GetManager(KEPBaseUnknown* hook, KEPISACManager** manager);
};
