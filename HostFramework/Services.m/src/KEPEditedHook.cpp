#include "KEPEditedHook.h"

#include "KEPISACManager.h"

KEPImplementPlatformClass(KEPEditedHook, KEPBaseUnknown)

// ::new, not the class allocator: made by the platform itself (see KEPBaseUnknown.h).
KEPEditedHook::KEPEditedHook() : _pManager(::new KEPISACManager) {}

KEPEditedHook::~KEPEditedHook() { _pManager->Release(); }
