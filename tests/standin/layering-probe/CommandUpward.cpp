// Compiled as command code is (what a plugin links): the session is the host's, so this must not
// compile.
#include "KepnavPlugin.h"

#include "KEPHostSession.h"
