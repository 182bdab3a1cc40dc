// Compiled within the System module: the session lies above it, so this must not compile.
#include "KEPSystemProbeUpward.h"
