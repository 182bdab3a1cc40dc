// Compiled within the System module: a header of its own module is in reach.
#include "KEPSystemProbeDownward.h"
