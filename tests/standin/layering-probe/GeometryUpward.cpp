// Compiled within the Geometry module: the session lies above it, so this must not compile.
#include "KEPModelFormats.h"

#include "KEPHostSession.h"
