// Loading of kepnav's data files: the time and the peak heap of reading and checking a generated
// file of N objects and adding it to a session, at 10,000, 100,000 and 1,000,000 objects, beside
// the JSON library's own document parse of the same text (a peer that checks nothing and keeps a
// tree) and, where the build reads data files on simdjson, simdjson on-demand's own walk of the
// text (the floor of a reader on it: the padded copy, then every value visited once, each string
// unescaped and each number parsed; nothing kept). Loading is linear when the time grows about 10x
// from one size to the next. The shapes have no boxes: the loads build no ray BVH.
//
// Shapes: "tree" (assemblies of 100 parts under one product), "flat" (every part under the
// product: a search among siblings would show here), "types" (a chain of N types, each the parent
// of the next, and one object of each).
//
// Counters: file_bytes; peak_bytes, the most heap in use during one load beyond the text itself;
// peak_per_file_byte, their ratio; ns_per_object.
//
// Each load starts with the memory a fresh process has: after each iteration the freed heap is
// given back to the system (malloc_trim), so every size pays for making its pages, as kepnav
// does when it loads a data file. Without it the sizes are not measured alike: a load of
// 1,000,000 objects needs more memory than the C library keeps between loads, and its pages are
// made anew each time (some 100,000 page faults), while the smaller sizes reuse the memory of the
// load before and pay none; the growth from 100,000 to 1,000,000 then shows the faults of one
// size only.
//
//   cmake -S . -B build/bench-load -G Ninja -DCMAKE_BUILD_TYPE=Release -DKEP_BUILD_BENCH=ON
//     -DKEP_BUILD_TESTS=OFF && cmake --build build/bench-load --target kepnav_load_bench
//   build/bench-load/bench/kepnav_load_bench --benchmark_min_time=2
#include "KEPBenchHeap.h"
#include "KEPHostSession.h"
#include "ProductData.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#if KEP_BENCH_SIMDJSON
#include <simdjson.h>
#endif

#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

enum Shape { kTree, kFlat, kTypes };

std::string Generate(Shape shape, long count) {
  std::string text = "{\"types\": {\"Product\": null, \"Assembly\": null, \"Part\": null";
  if (shape == kTypes)
    for (long t = 1; t < count; ++t)
      text += ",\n\"T" + std::to_string(t) +
              "\": " + (t == 1 ? "null" : "\"T" + std::to_string(t - 1) + "\"");
  text += "},\n\"products\": [{\"name\": \"Bike\", \"type\": \"Product\", \"children\": [";
  for (long i = 1; i < count; ++i) {
    const std::string sep = i == 1 ? "\n" : ",\n";
    if (shape == kTree) {
      if ((i - 1) % 101 == 0) {
        text += (i == 1 ? "\n" : "]},\n") + std::string("{\"name\": \"A") + std::to_string(i) +
                "\", \"type\": \"Assembly\", \"children\": [";
      } else {
        text += ((i - 2) % 101 == 0 ? "" : ",") + std::string("\n{\"name\": \"P") +
                std::to_string(i) + "\", \"type\": \"Part\"}";
      }
    } else {
      const std::string type = shape == kTypes ? "T" + std::to_string(i) : "Part";
      text += sep + "{\"name\": \"P" + std::to_string(i) + "\", \"type\": \"" + type + "\"}";
    }
  }
  if (shape == kTree && count > 1) text += "]}";
  return text + "]}]}\n";
}

/// The heap freed by a load goes back to the system, so that the next load makes its pages anew.
void GiveMemoryBack() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

void Report(benchmark::State& state, const std::string& text, std::int64_t peak) {
  const double objects = static_cast<double>(state.range(0));
  state.counters["file_bytes"] = static_cast<double>(text.size());
  state.counters["peak_bytes"] = static_cast<double>(peak);
  state.counters["peak_per_file_byte"] =
      static_cast<double>(peak) / static_cast<double>(text.size());
  state.counters["ns_per_object"] = benchmark::Counter(
      objects, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Load(benchmark::State& state, Shape shape) {
  const std::string text = Generate(shape, state.range(0));
  std::int64_t peak = 0;
  for (auto _ : state) {
    KEPBenchHeapResetPeak();
    const std::int64_t before = KEPBenchHeapNow().liveBytes;
    {
      const auto owned = KEPHostSession::Open();
      if (owned == nullptr) {
        state.SkipWithError("another session lives");
        return;
      }
      KEPHostSession& session = *owned;
      kepnav::DataResult data = kepnav::ParseProductData(text, "generated.json");
      if (!data.value) {
        state.SkipWithError(data.error->Describe().c_str());
        return;
      }
      if (auto clash = kepnav::AddToSession(*data.value, session)) {
        state.SkipWithError(clash->c_str());
        return;
      }
      if (static_cast<long>(data.value->objects.size()) != state.range(0)) {
        state.SkipWithError("not every object was read");
        return;
      }
      peak = KEPBenchHeapNow().peakLiveBytes - before;
      state.PauseTiming();  // the session's end is not the load
    }
    GiveMemoryBack();
    state.ResumeTiming();
  }
  Report(state, text, peak);
}

/// The reader alone: the part of a load before the session.
void ReadOnly(benchmark::State& state) {
  const std::string text = Generate(kTree, state.range(0));
  std::int64_t peak = 0;
  for (auto _ : state) {
    KEPBenchHeapResetPeak();
    const std::int64_t before = KEPBenchHeapNow().liveBytes;
    {
      kepnav::DataResult data = kepnav::ParseProductData(text, "generated.json");
      if (!data.value) {
        state.SkipWithError(data.error->Describe().c_str());
        return;
      }
      peak = KEPBenchHeapNow().peakLiveBytes - before;
      state.PauseTiming();
    }
    GiveMemoryBack();
    state.ResumeTiming();
  }
  Report(state, text, peak);
}

void Peer(benchmark::State& state) {
  const std::string text = Generate(kTree, state.range(0));
  std::int64_t peak = 0;
  for (auto _ : state) {
    KEPBenchHeapResetPeak();
    const std::int64_t before = KEPBenchHeapNow().liveBytes;
    nlohmann::json document = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(document);
    peak = KEPBenchHeapNow().peakLiveBytes - before;
    state.PauseTiming();
    document = nullptr;
    GiveMemoryBack();
    state.ResumeTiming();
  }
  Report(state, text, peak);
}

#if KEP_BENCH_SIMDJSON
namespace od = simdjson::ondemand;

/// Visits every value under `value`; false on an error (none in a generated file).
bool Visit(od::value value, std::size_t& seen) {
  od::json_type type;
  if (value.type().get(type)) return false;
  ++seen;
  switch (type) {
    case od::json_type::object: {
      od::object object;
      if (value.get_object().get(object)) return false;
      for (auto field : object) {
        std::string_view key;
        od::value member;
        if (field.unescaped_key().get(key) || field.value().get(member) || !Visit(member, seen))
          return false;
      }
      return true;
    }
    case od::json_type::array: {
      od::array array;
      if (value.get_array().get(array)) return false;
      for (auto item : array) {
        od::value element;
        if (item.get(element) || !Visit(element, seen)) return false;
      }
      return true;
    }
    case od::json_type::string: {
      std::string_view text;
      return !value.get_string().get(text);
    }
    case od::json_type::number: {
      double number = 0;
      return !value.get_double().get(number);
    }
    case od::json_type::boolean: {
      bool truth = false;
      return !value.get_bool().get(truth);
    }
    case od::json_type::null: {
      bool null = false;
      return !value.is_null().get(null) && null;
    }
  }
  return false;
}

void OnDemandPeer(benchmark::State& state) {
  const std::string text = Generate(kTree, state.range(0));
  std::int64_t peak = 0;
  for (auto _ : state) {
    KEPBenchHeapResetPeak();
    const std::int64_t before = KEPBenchHeapNow().liveBytes;
    {
      const simdjson::padded_string padded(text);
      od::parser parser;
      od::document document;
      od::value root;
      std::size_t seen = 0;
      if (parser.iterate(padded).get(document) || document.get_value().get(root) ||
          !Visit(root, seen)) {
        state.SkipWithError("simdjson refused the file");
        return;
      }
      benchmark::DoNotOptimize(seen);
      peak = KEPBenchHeapNow().peakLiveBytes - before;
      state.PauseTiming();
    }
    GiveMemoryBack();
    state.ResumeTiming();
  }
  Report(state, text, peak);
}
#endif

void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK_CAPTURE(Load, tree, kTree)->Apply(Sizes);
BENCHMARK_CAPTURE(Load, flat, kFlat)->Apply(Sizes);
BENCHMARK_CAPTURE(Load, types, kTypes)->Apply(Sizes);
BENCHMARK(ReadOnly)->Name("Load/read-only/tree")->Apply(Sizes);
BENCHMARK(Peer)->Name("Load/json-document-peer")->Apply(Sizes);
#if KEP_BENCH_SIMDJSON
BENCHMARK(OnDemandPeer)->Name("Load/simdjson-ondemand-peer")->Apply(Sizes);
#endif

}  // namespace

BENCHMARK_MAIN();
