// The minimum distance between two meshed parts, through the geometry services' tree of boxes,
// beside every pair of triangles tried (the naive baseline, at the sizes where it ends in
// seconds). Two spheres of radius 1, 3 apart, each of about N triangles.
//   build/release/bench/kep_distance_bench
// The smoke run takes the smallest size.
#include "KEPGeometryServices.h"
#include "KEPTriangleDistance.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {

using Triangles = std::vector<KEPGeometryServices::Triangle>;

/// A sphere of `segments` around and `segments` / 2 from pole to pole: 2 * segments * (rings - 1)
/// triangles, facing out.
Triangles Sphere(int segments, double x) {
  const int rings = segments / 2;
  const auto at = [&](int ring, int segment) {
    const double polar = std::numbers::pi * ring / rings;
    const double around = 2 * std::numbers::pi * segment / segments;
    return KEPGeometryServices::Point{x + std::sin(polar) * std::cos(around),
                                      std::sin(polar) * std::sin(around), std::cos(polar)};
  };
  Triangles triangles;
  for (int ring = 0; ring < rings; ++ring)
    for (int segment = 0; segment < segments; ++segment) {
      const auto a = at(ring, segment), b = at(ring + 1, segment), c = at(ring + 1, segment + 1),
                 d = at(ring, segment + 1);
      if (ring > 0) triangles.push_back({a, b, d});
      if (ring < rings - 1) triangles.push_back({b, c, d});
    }
  return triangles;
}

int SegmentsFor(long triangles) { return static_cast<int>(std::sqrt(triangles)); }

void Tree(benchmark::State& state) {
  const int segments = SegmentsFor(state.range(0));
  const Triangles a = Sphere(segments, 0);
  const Triangles b = Sphere(segments, 3);
  double distance = 0;
  for (auto _ : state) {
    const auto nearest = KEPGeometryServices::MinimumDistance(a, b);
    benchmark::DoNotOptimize(nearest);
    distance = nearest->distance;
  }
  state.counters["triangles"] = static_cast<double>(a.size());
  if (!(std::abs(distance - 1) < 0.01)) state.SkipWithError("not the spheres' distance");
}

void EveryPair(benchmark::State& state) {
  const int segments = SegmentsFor(state.range(0));
  const Triangles a = Sphere(segments, 0);
  const Triangles b = Sphere(segments, 3);
  double best = 0;
  for (auto _ : state) {
    best = std::numeric_limits<double>::infinity();
    for (const auto& ta : a)
      for (const auto& tb : b)
        best = std::min(best, KEPTriangleDistance::BetweenTriangles(ta, tb).distance);
    benchmark::DoNotOptimize(best);
  }
  state.counters["triangles"] = static_cast<double>(a.size());
  if (!(std::abs(best - 1) < 0.01)) state.SkipWithError("not the spheres' distance");
}

}  // namespace

BENCHMARK(Tree)->Arg(2000)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(EveryPair)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
