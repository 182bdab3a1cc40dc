// Boost.MSM versions of the three commands, in two configurations: MSM's defaults, and the lean
// one a developer tuning for speed would pick (no exception handling, no message queue).
#pragma once

#include "KEPBenchCase.h"

#include <memory>

namespace kep_msm {
struct MsmDefault {};
struct MsmLean {
  using no_exception_thrown = int;
  using no_message_queue = int;
};
}  // namespace kep_msm

template <class Config>
std::unique_ptr<KEPBenchRunner> KEPBenchMsmPickCase();
template <class Config>
std::unique_ptr<KEPBenchRunner> KEPBenchMsmLifecycleCase();
template <class Config>
std::unique_ptr<KEPBenchRunner> KEPBenchMsmDialogCase();
template <class Config>
std::unique_ptr<KEPBenchRunner> KEPBenchMsmScaleCase();
