// A row of the session language with its code compiles: the probes beside it fail for their
// reason alone.
#include "SessionAction.h"

constexpr kepnav::SessionAction kRow{
    .usage = "wave", .what = "waves at the user", .run = [](kepnav::ActionRun&) {
      return kepnav::Outcome::Passed;
    }};
static_assert(kRow.Name() == "wave" && kRow.Recorded());
