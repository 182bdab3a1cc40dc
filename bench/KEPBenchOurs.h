// The library's own commands on the stand-in engine, journal off: the factories of the "ours"
// cases.
#pragma once

#include "KEPBenchCase.h"

#include <memory>

std::unique_ptr<KEPBenchRunner> KEPBenchOursPick();
std::unique_ptr<KEPBenchRunner> KEPBenchOursLifecycle();
std::unique_ptr<KEPBenchRunner> KEPBenchOursDialog();
std::unique_ptr<KEPBenchRunner> KEPBenchOursScale();
