// The window's own figures that no session action times: the tree's search over a product of
// 100,000 and 1,000,000 parts (1,000 parts under each assembly), beside its floor, a plain scan of
// the same names held in one vector (what any search must at least read). `kepnav gui --play
// --timings` times the actions (bench/window_program.py).
//
//   kepnav_window_bench [Google Benchmark options]
#include "KEPHostSession.h"
#include "TreeSearch.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kPerAssembly = 1000;

/// One session for the process, holding the largest product asked for so far.
struct Product {
  std::unique_ptr<KEPHostSession> session;
  std::vector<std::string> names;  // every object's name, for the floor
  long parts = 0;
};

Product& Current() {
  static Product product;  // a benchmark's fixture, not the library's
  return product;
}

Product& ProductOf(long parts) {
  Product& product = Current();
  if (product.parts == parts) return product;
  product.session.reset();
  product.session = KEPHostSession::Open();
  product.names.clear();
  KEPSessionModel& model = product.session->Model();
  KEPProductObject* root = model.AddObject(nullptr, "R", "Product");
  product.names.push_back("R");
  for (long a = 0; a < parts / kPerAssembly; ++a) {
    const std::string name = "A" + std::to_string(a);
    KEPProductObject* assembly = model.AddObject(root, name, "Assembly");
    product.names.push_back(name);
    for (int p = 0; p < kPerAssembly; ++p) {
      product.names.push_back("P" + std::to_string(p));
      model.AddObject(assembly, product.names.back(), "Part");
    }
  }
  product.parts = parts;
  return product;
}

/// `text` matches a part in each assembly ("P999") or nothing ("nowhere"): either way every
/// object is read.
void Search(benchmark::State& state, const char* text) {
  Product& product = ProductOf(state.range(0));
  std::size_t total = 0;
  for (auto _ : state) {
    const kepnav::gui::TreeMatches found =
        kepnav::gui::FindInTree(product.session->Model(), text, 500);
    total = found.total;
    benchmark::DoNotOptimize(found.objects.data());
  }
  state.counters["matches"] = static_cast<double>(total);
}

void Floor(benchmark::State& state) {
  Product& product = ProductOf(state.range(0));
  for (auto _ : state) {
    std::size_t total = 0;
    for (const std::string& name : product.names) total += name.find("P999") != std::string::npos;
    benchmark::DoNotOptimize(total);
  }
}

void SearchSome(benchmark::State& state) { Search(state, "P999"); }
void SearchNone(benchmark::State& state) { Search(state, "nowhere"); }

}  // namespace

BENCHMARK(SearchSome)
    ->Name("TreeSearch/a-part-in-each-assembly")
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(SearchNone)
    ->Name("TreeSearch/nothing")
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Floor)
    ->Name("TreeSearch/names-in-a-vector-baseline")
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Current().session.reset();  // the session ends before the process does
  return 0;
}
