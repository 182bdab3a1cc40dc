// The benchmark binary. Without options of its own it is a Google Benchmark binary: every case of
// the table, named "<workload>/<implementation>" ("W5/<implementation>/<batch>" for the scale
// workload). A case whose own check fails is reported as an error and makes the exit status 1.
//
//   --kep-list                                   prints the cases, one a line
//   --kep-run <case> <events> [<batch>]          runs one case outside Google Benchmark, for the
//                                                instruction counts (events 0 gives the baseline)
#include "KEPBenchCase.h"
#include "KEPBenchHeap.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
int g_failures = 0;
constexpr long kBatches[] = {10, 100, 1000, KEPBenchMaxBatch};

const KEPBenchWorkload& WorkloadOf(const KEPBenchCase& c) {
  for (const KEPBenchWorkload& w : KEPBenchWorkloads())
    if (std::strcmp(w.id, c.workload) == 0) return w;
  std::fprintf(stderr, "case %s/%s has no workload\n", c.workload, c.implementation);
  std::abort();
}

std::string NameOf(const KEPBenchCase& c) {
  return std::string(c.workload) + "/" + c.implementation;
}

bool Fail(benchmark::State& state, const KEPBenchCase& c, const std::string& error) {
  if (error.empty()) return false;
  ++g_failures;
  std::fprintf(stderr, "FAILED %s: %s\n", NameOf(c).c_str(), error.c_str());
  state.SkipWithError(error.c_str());
  return true;
}

void Report(benchmark::State& state, const KEPBenchRunner& runner, double events,
            const KEPBenchHeapCounts& before, const KEPBenchHeapCounts& after) {
  if (events <= 0) return;
  state.counters["allocs"] = static_cast<double>(after.allocations - before.allocations) / events;
  state.counters["bytes"] = static_cast<double>(after.bytes - before.bytes) / events;
  if (runner.PartAllocations() >= 0)
    state.counters["part_allocs"] = runner.PartAllocations() / events;
}

void RunSteady(benchmark::State& state, const KEPBenchCase* c) {
  auto runner = c->make();
  const auto before = KEPBenchHeapNow();
  long events = 0;
  for (auto _ : state) {
    runner->Event();
    if (++events % KEPBenchHousekeepingPeriod == 0) {
      state.PauseTiming();
      runner->Housekeep();
      state.ResumeTiming();
    }
  }
  const auto after = KEPBenchHeapNow();
  if (Fail(state, *c, runner->Check(events))) return;
  Report(state, *runner, static_cast<double>(events), before, after);
  state.counters["events"] = 1;
}

void RunScale(benchmark::State& state, const KEPBenchCase* c) {
  auto runner = c->make();
  const long batch = static_cast<long>(state.range(0));
  KEPBenchHeapCounts picks;  // allocations and bytes of the picks alone
  double bytesPerInstance = 0;
  for (auto _ : state) {
    runner->Prepare(0);
    const auto empty = KEPBenchHeapNow();
    runner->Prepare(batch);
    const auto waiting = KEPBenchHeapNow();
    const auto t0 = std::chrono::steady_clock::now();
    for (long i = 0; i < batch; ++i) runner->Event();
    const auto t1 = std::chrono::steady_clock::now();
    const auto done = KEPBenchHeapNow();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    bytesPerInstance = static_cast<double>(waiting.liveBytes - empty.liveBytes) / batch;
    picks.allocations += done.allocations - waiting.allocations;
    picks.bytes += done.bytes - waiting.bytes;
    if (Fail(state, *c, runner->Check(batch))) return;
  }
  const double events = static_cast<double>(state.iterations()) * static_cast<double>(batch);
  Report(state, *runner, events, KEPBenchHeapCounts{}, picks);
  state.counters["bytes_per_instance"] = bytesPerInstance;
  state.counters["host_bytes"] = static_cast<double>(runner->HostBytes());
  state.counters["events"] = static_cast<double>(batch);
}

// Out of line and named, so that callgrind can count the events alone (--toggle-collect): the
// scale workload's batch would otherwise weigh in by how many of its commands are left at the end.
[[gnu::noinline]] void KEPBenchRunEvents(KEPBenchRunner& runner, long events, bool housekeeping) {
  for (long i = 0; i < events; ++i) {
    runner.Event();
    if (housekeeping && (i + 1) % KEPBenchHousekeepingPeriod == 0) runner.Housekeep();
  }
}

int RunOne(const char* name, long events, long batch) {
  for (const KEPBenchCase& c : KEPBenchCases()) {
    if (NameOf(c) != name) continue;
    auto runner = c.make();
    const bool scale = WorkloadOf(c).scale;
    if (scale) {
      runner->Prepare(0);
      runner->Prepare(batch);
    }
    KEPBenchRunEvents(*runner, events, !scale);
    const std::string error = runner->Check(events);
    if (error.empty()) return 0;
    std::fprintf(stderr, "FAILED %s: %s\n", name, error.c_str());
    return 1;
  }
  std::fprintf(stderr, "no case %s\n", name);
  return 2;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "--kep-list") == 0) {
    for (const KEPBenchCase& c : KEPBenchCases())
      std::printf("%s %s\n", NameOf(c).c_str(), WorkloadOf(c).scale ? "scale" : "steady");
    return 0;
  }
  if (argc >= 4 && std::strcmp(argv[1], "--kep-run") == 0)
    return RunOne(argv[2], std::atol(argv[3]), argc >= 5 ? std::atol(argv[4]) : 0);

  for (const KEPBenchCase& c : KEPBenchCases()) {
    if (WorkloadOf(c).scale) {
      // One batch is already many events; the large ones take a fixed few batches, since making
      // and ending 10,000 commands of the slower peers outside the timing takes seconds.
      for (long batch : kBatches) {
        auto* b = benchmark::RegisterBenchmark(NameOf(c).c_str(), RunScale, &c);
        b->Arg(batch)->UseManualTime()->Unit(benchmark::kMicrosecond);
        if (batch >= 1000) b->Iterations(batch >= KEPBenchMaxBatch ? 1 : 3);
      }
    } else {
      benchmark::RegisterBenchmark(NameOf(c).c_str(), RunSteady, &c);
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return g_failures == 0 ? 0 : 1;
}
