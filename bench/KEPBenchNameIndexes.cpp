// The two indexes of names side by side, over the collections the stand-in looks names up in, each
// filled as its owner fills it:
//
//   Children   a product object's children: appended by the loader, then indexed in one pass
//   Kinds      the session's type table: each name looked up (a miss), then all indexed at once
//   Documents  the PLM catalogue: a look-up (a miss), then the document added, one at a time
//
// "ByItem" is the baseline KEPBenchItemIndex (a slot holds the full hash and the item),
// "ByPosition" the stand-in's KEPPositionIndex (a slot holds a 32-bit tag and the item's position
// in its owner's sequence). The items are the real ones (product objects, type entries, documents),
// each made on its own as a loader makes them.
//
// A look-up that gives a wrong answer fails its case and makes the exit status 1.
//
// Counters: ns_per_item for a fill, bytes_per_item (the index's own heap) for a fill; a Find case's
// time is per look-up, of names in a random order (hits) or of names not there (misses).
//
//   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKEP_BUILD_BENCH=ON
//     -DKEP_BUILD_TESTS=OFF && cmake --build build/bench --target kep_name_index_bench
//   build/bench/bench/kep_name_index_bench
#include "KEPBenchHeap.h"
#include "KEPBenchItemIndex.h"
#include "KEPPLMDocument.h"
#include "KEPPositionIndex.h"
#include "KEPProductObject.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using Kind = KEPProductObject::Kind;
int g_wrongAnswers = 0;  // cases whose look-ups found what is not there or missed what is

/// Names in a random order (the same for every run), from `prefix` and 0 .. count-1.
std::vector<std::string> Names(const char* prefix, long count, bool shuffled) {
  std::vector<std::string> names;
  names.reserve(static_cast<std::size_t>(count));
  for (long i = 0; i < count; ++i) names.push_back(prefix + std::to_string(i));
  if (shuffled) std::shuffle(names.begin(), names.end(), std::mt19937_64(42));
  return names;
}

// --- The three collections, and for each how the name of a position or of an item is read ----

struct Children {
  static constexpr const char* kPrefix = "P";
  explicit Children(long count) : kind{"Part"} {
    for (const std::string& name : Names(kPrefix, count, false))
      items.push_back(new KEPProductObject(name, &kind));
  }
  ~Children() {
    for (KEPProductObject* child : items) child->Release();
  }
  const std::string& NameAt(std::uint32_t at) const { return items[at]->Name(); }
  Kind kind;
  std::vector<KEPProductObject*> items;
  using Item = KEPProductObject*;
  struct NameOf {
    std::string_view operator()(const KEPProductObject* object) const { return object->Name(); }
  };
  Item ItemAt(std::uint32_t at) const { return items[at]; }
};

struct Kinds {
  static constexpr const char* kPrefix = "T";
  explicit Kinds(long count) {
    for (const std::string& name : Names(kPrefix, count, false)) items.push_back(Kind{name});
  }
  const std::string& NameAt(std::uint32_t at) const { return items[at].name; }
  std::deque<Kind> items;
  using Item = const Kind*;
  struct NameOf {
    std::string_view operator()(const Kind* kind) const { return kind->name; }
  };
  Item ItemAt(std::uint32_t at) const { return &items[at]; }
};

struct Documents {
  static constexpr const char* kPrefix = "DRW-";
  explicit Documents(long count) {
    for (const std::string& name : Names(kPrefix, count, false))
      items.push_back(::new KEPPLMDocument(name, "Drawing", name));
  }
  ~Documents() {
    for (KEPPLMDocument* document : items) document->Release();
  }
  const std::string& NameAt(std::uint32_t at) const { return items[at]->Name(); }
  std::vector<KEPPLMDocument*> items;
  using Item = KEPPLMDocument*;
  struct NameOf {
    std::string_view operator()(const KEPPLMDocument* document) const { return document->Name(); }
  };
  Item ItemAt(std::uint32_t at) const { return items[at]; }
};

/// The items of a collection, made once per size for every case of the run.
template <class Collection>
const Collection& Made(long count) {
  static std::map<long, std::unique_ptr<Collection>> made;
  auto& c = made[count];
  if (!c) c = std::make_unique<Collection>(count);
  return *c;
}

template <class Collection>
struct Keys {
  const Collection* c;
  std::uint64_t Hash(std::uint32_t at) const { return KEPNameHash(c->NameAt(at)); }
  bool Same(std::uint32_t a, std::uint32_t b) const { return c->NameAt(a) == c->NameAt(b); }
};

// --- The two indexes, each filled and searched as the collection's owner does it -------------

template <class Collection>
struct ByItem {
  KEPBenchItemIndex<typename Collection::Item, typename Collection::NameOf> index;
  const Collection* c;
  explicit ByItem(const Collection& collection) : c(&collection) {}
  void Fill(std::uint32_t count) {
    if constexpr (std::is_same_v<Collection, Children>) {
      for (std::uint32_t at = 0; at < count; ++at) index.Insert(c->ItemAt(at));
    } else {
      for (std::uint32_t at = 0; at < count; ++at)
        if (index.Find(c->NameAt(at)) == nullptr) index.Insert(c->ItemAt(at));
    }
  }
  bool Has(const std::string& name) const { return index.Find(name) != nullptr; }
};

template <class Collection>
struct ByPosition {
  KEPPositionIndex index;
  const Collection* c;
  explicit ByPosition(const Collection& collection) : c(&collection) {}
  void Fill(std::uint32_t count) {
    const Keys<Collection> keys{c};
    if constexpr (std::is_same_v<Collection, Children>) {
      benchmark::DoNotOptimize(index.Build(count, keys));
    } else if constexpr (std::is_same_v<Collection, Kinds>) {
      for (std::uint32_t at = 0; at < count; ++at)
        benchmark::DoNotOptimize(Has(c->NameAt(at)));  // DefineTypes looks each name up first
      benchmark::DoNotOptimize(index.Build(count, keys));
    } else {
      for (std::uint32_t at = 0; at < count; ++at)
        if (!Has(c->NameAt(at))) index.Insert(at, keys);
    }
  }
  bool Has(const std::string& name) const {
    return index.Find(KEPNameHash(name), [&](std::uint32_t at) { return c->NameAt(at) == name; }) !=
           KEPPositionIndex::kNone;
  }
};

template <template <class> class Index, class Collection>
void Fill(benchmark::State& state) {
  const long count = state.range(0);
  const Collection& c = Made<Collection>(count);
  std::int64_t bytes = 0;
  for (auto _ : state) {
    const auto before = KEPBenchHeapNow();
    Index<Collection> index(c);
    index.Fill(static_cast<std::uint32_t>(count));
    bytes = KEPBenchHeapNow().liveBytes - before.liveBytes;
    benchmark::DoNotOptimize(index);
  }
  state.counters["ns_per_item"] = benchmark::Counter(
      static_cast<double>(count) * 1e-9,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["bytes_per_item"] = static_cast<double>(bytes) / static_cast<double>(count);
}

template <template <class> class Index, class Collection, bool kHits>
void Find(benchmark::State& state) {
  const long count = state.range(0);
  const Collection& c = Made<Collection>(count);
  Index<Collection> index(c);
  index.Fill(static_cast<std::uint32_t>(count));
  const std::vector<std::string> queries =
      Names(kHits ? Collection::kPrefix : "none", std::min(count, 1L << 20), true);
  std::size_t q = 0;
  long found = 0;
  for (auto _ : state) {
    found += index.Has(queries[q]);
    if (++q == queries.size()) q = 0;
  }
  benchmark::DoNotOptimize(found);
  if (kHits ? found != state.iterations() : found != 0) {
    ++g_wrongAnswers;
    state.SkipWithError("wrong answers");
  }
}

void Sizes(benchmark::internal::Benchmark* b) { b->Arg(8)->Arg(1000)->Arg(1000000); }

#define KEP_INDEX_CASES(Collection)                                                     \
  BENCHMARK(Fill<ByItem, Collection>)->Apply(Sizes)->Unit(benchmark::kMicrosecond);     \
  BENCHMARK(Fill<ByPosition, Collection>)->Apply(Sizes)->Unit(benchmark::kMicrosecond); \
  BENCHMARK(Find<ByItem, Collection, true>)->Apply(Sizes);                              \
  BENCHMARK(Find<ByPosition, Collection, true>)->Apply(Sizes);                          \
  BENCHMARK(Find<ByItem, Collection, false>)->Apply(Sizes);                             \
  BENCHMARK(Find<ByPosition, Collection, false>)->Apply(Sizes)

KEP_INDEX_CASES(Children);
KEP_INDEX_CASES(Kinds);
KEP_INDEX_CASES(Documents);

}  // namespace

/// A case that found wrong answers makes the exit status 1, so that the smoke run catches it.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return g_wrongAnswers == 0 ? 0 : 1;
}
