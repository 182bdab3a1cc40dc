#include "KEPEditedHook.h"

#include "KEPISACManager.h"

KEPImplementPlatformClass(KEPEditedHook, KEPBaseUnknown)

// The hook's own bookkeeping: never hit by the allocation switch.
KEPEditedHook::KEPEditedHook() : _pManager(::new KEPISACManager) {}

KEPEditedHook::~KEPEditedHook() { _pManager->Release(); }
