// A System-level header that reaches up to the session.
#pragma once

#include "KEPHostSession.h"
