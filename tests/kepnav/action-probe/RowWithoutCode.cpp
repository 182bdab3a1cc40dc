// A row of the session language without its code: it must not compile.
#include "SessionAction.h"

constexpr kepnav::SessionAction kRow{.usage = "wave", .what = "waves at the user"};
