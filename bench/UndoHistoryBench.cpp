// The cost of one step of the undo history while it is full: at its depth each new step drops the
// oldest. The baseline beside it is the same history below its depth, where nothing is dropped:
// the two should cost the same per step, at a depth of a thousand as at a hundred thousand.
//
//   kep_history_bench [Google Benchmark options]
#include "KEPUndoHistory.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

namespace {

KEPProductChange OneNote() {
  KEPProductChange change;
  change.kind = KEPProductChange::Kind::Note;
  change.after = "n";
  return change;
}

/// Steps made while the history holds `depth` steps and may hold `depth` (past: each step drops
/// the oldest) or twice as many (below: none is dropped until the run has made `depth` more).
void Steps(benchmark::State& state, bool past) {
  const auto depth = static_cast<std::size_t>(state.range(0));
  const KEPProductChange change = OneNote();
  KEPUndoHistory history;
  std::size_t made = 0;
  const auto refill = [&] {
    history.SetDepth(0);
    history.SetDepth(past ? depth : 2 * depth);
    for (std::size_t i = 0; i < depth; ++i) (void)history.Record(nullptr, "", change);
    made = 0;
  };
  refill();
  for (auto _ : state) {
    (void)history.Record(nullptr, "", change);
    if (!past && ++made == depth) {
      state.PauseTiming();
      refill();
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations());
}

void PastDepth(benchmark::State& state) { Steps(state, true); }
void BelowDepth(benchmark::State& state) { Steps(state, false); }

}  // namespace

BENCHMARK(PastDepth)->Name("History/past-depth")->Arg(1000)->Arg(100000);
BENCHMARK(BelowDepth)->Name("History/below-depth-baseline")->Arg(1000)->Arg(100000);

BENCHMARK_MAIN();
