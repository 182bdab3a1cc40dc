// Compiled as the library is: the session lies above it, so this must not compile.
#include "KEPVALGenericCmd_OnlyOperation.h"

#include "KEPHostSession.h"
