// The module's exported marker.
//
// Exceptions: the library throws nothing and catches nothing. A hook may throw; the library is
// exception-neutral (every reference it holds across a hook call is in a handle or a guard that
// gives it back on unwinding, and what a command keeps in its fields is given back by its
// destructor), and the engine catches the exception at the boundary of the event, ends the command
// as a cancellation would and reports it (KEPCommandEngine.h, docs/exceptions.md).
#pragma once

#include "KEPTQVGenericCmd_export.h"

/// Returns 1 on every call and has no other effect. Exported under this undecorated name.
extern "C" KEPTQVGENERICCMD_EXPORT int BRELLOX_ZIRA2_INTERNAL_KEPTQVGenericCmd();
