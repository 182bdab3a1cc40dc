// Heap accounting of the benchmark binary: the global allocation operators are replaced (see
// KEPBenchHeap.cpp) so that every operator new of the process, the libraries' included, is counted.
#pragma once

#include <cstdint>

struct KEPBenchHeapCounts {
  std::int64_t allocations = 0;    // operator new calls so far
  std::int64_t bytes = 0;          // bytes asked for so far
  std::int64_t liveBytes = 0;      // bytes asked for and not yet given back
  std::int64_t peakLiveBytes = 0;  // the most live bytes since the start or the last reset
};

KEPBenchHeapCounts KEPBenchHeapNow();
/// Starts a new peak from the live bytes of now.
void KEPBenchHeapResetPeak();
