// A benchmark case: one workload run by one implementation. The table of cases (KEPBenchTable.cpp)
// is what the benchmark binary registers, and what the smoke run and the instruction counts walk.
#pragma once

#include <memory>
#include <string>
#include <vector>

/// Hook calls of the client commands of every implementation, counted where the hooks run.
struct KEPBenchHooks {
  long validations = 0;
  long selections = 0;
  long finalizes = 0;
  long dialogs = 0;
};
KEPBenchHooks& KEPBenchHookCount();

/// One implementation of one workload, ready to take events.
class KEPBenchRunner {
 public:
  virtual ~KEPBenchRunner() = default;
  /// Makes `count` instances wait for their event (the scale workload; the others ignore it) and
  /// resets the hook counts.
  virtual void Prepare(long count) { (void)count; }
  /// One event of the workload (for the scale workload: the pick of the next waiting instance).
  virtual void Event() = 0;
  /// Called every KEPBenchHousekeepingPeriod events, outside the timing: drops what the events
  /// pile up (the current selection, the highlight), as the user's next selection would.
  virtual void Housekeep() {}
  /// Empty when, after `events` events, the hooks ran as often as the workload says and the final
  /// state is the expected one; otherwise what is wrong.
  virtual std::string Check(long events) const = 0;
  /// Heap bytes of the host's own state (the session), reported beside the per-instance cost.
  virtual long HostBytes() const { return 0; }
  /// Allocations of one part of the events, summed over them, worth showing apart (the lifecycle:
  /// the end and destruction; the dialog: the OK alone); negative when the workload has none.
  virtual double PartAllocations() const { return -1; }
};

inline constexpr long KEPBenchHousekeepingPeriod = 1024;
/// The largest batch of waiting instances of the scale workload.
inline constexpr long KEPBenchMaxBatch = 10000;

struct KEPBenchCase {
  const char* workload;        // "W1".."W5"
  const char* implementation;  // "ours", "switch", "msm", "msm-lean", "statechart", "rtti", "qt"
  std::unique_ptr<KEPBenchRunner> (*make)();
};

struct KEPBenchWorkload {
  const char* id;
  const char* title;
  bool scale;  // events come in batches of Prepare(count) waiting instances
};

const std::vector<KEPBenchWorkload>& KEPBenchWorkloads();
const std::vector<KEPBenchCase>& KEPBenchCases();
