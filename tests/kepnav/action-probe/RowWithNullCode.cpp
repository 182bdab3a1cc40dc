// A row of the session language whose code is null: it must not compile.
#include "SessionAction.h"

constexpr kepnav::SessionAction kRow{.usage = "wave", .what = "waves at the user", .run = nullptr};
