// A System-level header that includes only System.
#pragma once

#include "KEPBaseUnknown.h"
