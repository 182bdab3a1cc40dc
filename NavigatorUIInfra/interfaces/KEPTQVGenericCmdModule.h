// The module's exported marker.
#pragma once

#include "KEPTQVGenericCmd_export.h"

/// Returns 1 on every call and has no other effect. Exported under this undecorated name.
extern "C" KEPTQVGENERICCMD_EXPORT int BRELLOX_ZIRA2_INTERNAL_KEPTQVGenericCmd();
