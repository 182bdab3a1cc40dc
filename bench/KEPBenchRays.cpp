// Rays through the session's scene (KEPRayScene: an Embree user geometry of the boxes, each tested
// in double precision as the scan tests it) beside Embree's own queries on the same boxes: as 12
// triangles each, as instances of one unit box, and as a user geometry with the least callback (a
// single-precision slab test, no rule of ties); and the scene's build (a walk of the structure,
// then Embree's build) beside Embree's builds of the same boxes given ready. The scan that the
// scene replaced is measured at the smaller sizes.
//
// The structure: a product of assemblies of 100 parts, N parts in all on a cubic grid, each a box
// of its own size. Rays: 1,024 from outside the scene's bounds towards points inside it, taken in
// turn. Counters: hits (the share of rays that meet a box).
//
//   cmake -S . -B build/bench-rays -G Ninja -DCMAKE_BUILD_TYPE=Release -DKEP_BUILD_BENCH=ON
//     -DKEP_BUILD_TESTS=OFF && cmake --build build/bench-rays --target kep_ray_bench
//   build/bench-rays/bench/kep_ray_bench
#include "KEPHostSession.h"
#include "KEPRayScene.h"

#include <benchmark/benchmark.h>
#include <embree3/rtcore.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

struct Ray {
  KEPVector3 origin;
  KEPVector3 direction;
};

/// A session holding N parts, their boxes and the rays aimed at them.
struct World {
  std::unique_ptr<KEPHostSession> session;
  std::vector<KEPBox> boxes;  // in tree order, as the scene holds them
  std::vector<Ray> rays;
  double side = 0;  // of the scene's bounds
};

World MakeWorld(long parts) {
  World world;
  KEPSessionClaim::Status status{};
  world.session = KEPHostSession::Open(&status);
  if (world.session == nullptr) {
    std::fprintf(stderr, "%s\n", KEPSessionClaim::Describe(status));
    std::abort();
  }
  constexpr long kPerAssembly = 100;
  const long assemblies = (parts + kPerAssembly - 1) / kPerAssembly;
  std::vector<std::string> names;
  names.reserve(static_cast<std::size_t>(parts + assemblies + 1));
  names.push_back("P");
  struct Entry {
    std::size_t name;
    const char* type;
    std::size_t parent;
  };
  std::vector<Entry> entries{{0, "Product", KEPSessionModel::kNewProduct}};
  for (long a = 0; a < assemblies; ++a) {
    names.push_back("A" + std::to_string(a));
    const std::size_t assembly = entries.size();
    entries.push_back({names.size() - 1, "Assembly", 0});
    for (long p = a * kPerAssembly; p < std::min(parts, (a + 1) * kPerAssembly); ++p) {
      names.push_back("Part" + std::to_string(p));
      entries.push_back({names.size() - 1, "Part", assembly});
    }
  }
  const std::vector<KEPProductObject*> made = world.session->Model().AddObjects(
      entries.size(), [&](std::size_t i) -> KEPSessionModel::NewObject {
        return {names[entries[i].name], entries[i].type, nullptr, entries[i].parent};
      });
  const auto grid = static_cast<long>(std::ceil(std::cbrt(static_cast<double>(parts))));
  world.side = 2.0 * static_cast<double>(grid);
  std::mt19937 random(1);
  std::uniform_real_distribution<double> size(0.5, 1.5);
  long part = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].type[0] != 'P' || entries[i].type[1] != 'a') continue;
    const KEPVector3 at{2.0 * static_cast<double>(part % grid),
                        2.0 * static_cast<double>(part / grid % grid),
                        2.0 * static_cast<double>(part / grid / grid)};
    const KEPBox box{at, {size(random), size(random), size(random)}};
    world.boxes.push_back(box);
    world.session->Model().SetShape(made[i], {box}, {});
    ++part;
  }
  std::uniform_real_distribution<double> inside(0, world.side);
  std::uniform_real_distribution<double> unit(-1, 1);
  for (int r = 0; r < 1024; ++r) {
    KEPVector3 from{};
    double norm = 0;
    for (double& c : from) c = unit(random), norm += c * c;
    norm = std::sqrt(norm);
    const KEPVector3 to{inside(random), inside(random), inside(random)};
    KEPVector3 origin{};
    for (int k = 0; k < 3; ++k) origin[k] = to[k] + from[k] / norm * 2 * world.side;
    world.rays.push_back({origin, {to[0] - origin[0], to[1] - origin[1], to[2] - origin[2]}});
  }
  return world;
}

/// The world of that size: one at a time (a thread holds one session), so the cases are run
/// size by size.
World& WorldOf(long parts) {
  static long size = 0;
  static World world;
  if (size != parts) {
    world = World{};
    world = MakeWorld(parts);
    size = parts;
  }
  return world;
}

RTCDevice Device() {
  static const RTCDevice device = rtcNewDevice(nullptr);
  return device;
}

// --- Embree's own scenes of the same boxes ----------------------------------------------------

RTCScene Triangles(const std::vector<KEPBox>& boxes) {
  RTCScene scene = rtcNewScene(Device());
  RTCGeometry g = rtcNewGeometry(Device(), RTC_GEOMETRY_TYPE_TRIANGLE);
  auto* vertices = static_cast<float*>(rtcSetNewGeometryBuffer(
      g, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 3 * sizeof(float), 8 * boxes.size()));
  auto* indices = static_cast<unsigned*>(rtcSetNewGeometryBuffer(
      g, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 3 * sizeof(unsigned), 12 * boxes.size()));
  static constexpr unsigned kSides[12][3] = {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6},
                                             {0, 1, 5}, {0, 5, 4}, {2, 6, 7}, {2, 7, 3},
                                             {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
  for (std::size_t b = 0; b < boxes.size(); ++b) {
    for (unsigned c = 0; c < 8; ++c)
      for (unsigned k = 0; k < 3; ++k)
        vertices[(8 * b + c) * 3 + k] =
            static_cast<float>(boxes[b].at[k] + ((c >> k) & 1 ? boxes[b].size[k] : 0));
    for (unsigned t = 0; t < 12; ++t)
      for (unsigned k = 0; k < 3; ++k)
        indices[(12 * b + t) * 3 + k] = static_cast<unsigned>(8 * b) + kSides[t][k];
  }
  rtcCommitGeometry(g);
  rtcAttachGeometry(scene, g);
  rtcReleaseGeometry(g);
  rtcCommitScene(scene);
  return scene;
}

RTCScene Instances(const std::vector<KEPBox>& boxes) {
  static const RTCScene unitBox = Triangles({KEPBox{{0, 0, 0}, {1, 1, 1}}});
  RTCScene scene = rtcNewScene(Device());
  for (const KEPBox& box : boxes) {
    RTCGeometry g = rtcNewGeometry(Device(), RTC_GEOMETRY_TYPE_INSTANCE);
    rtcSetGeometryInstancedScene(g, unitBox);
    // Column-major 3x4: the unit box scaled to the box's sizes and moved to its corner.
    const float m[12] = {static_cast<float>(box.size[0]),
                         0,
                         0,
                         0,
                         static_cast<float>(box.size[1]),
                         0,
                         0,
                         0,
                         static_cast<float>(box.size[2]),
                         static_cast<float>(box.at[0]),
                         static_cast<float>(box.at[1]),
                         static_cast<float>(box.at[2])};
    rtcSetGeometryTransform(g, 0, RTC_FORMAT_FLOAT3X4_COLUMN_MAJOR, m);
    rtcCommitGeometry(g);
    rtcAttachGeometry(scene, g);
    rtcReleaseGeometry(g);
  }
  rtcCommitScene(scene);
  return scene;
}

void UserBounds(const RTCBoundsFunctionArguments* args) {
  const KEPBox& b = static_cast<const KEPBox*>(args->geometryUserPtr)[args->primID];
  *args->bounds_o = {static_cast<float>(b.at[0]),
                     static_cast<float>(b.at[1]),
                     static_cast<float>(b.at[2]),
                     0,
                     static_cast<float>(b.at[0] + b.size[0]),
                     static_cast<float>(b.at[1] + b.size[1]),
                     static_cast<float>(b.at[2] + b.size[2]),
                     0};
}

/// The least a user geometry of boxes can do: a single-precision slab test, the nearest kept.
void UserIntersect(const RTCIntersectFunctionNArguments* args) {
  const KEPBox& b = static_cast<const KEPBox*>(args->geometryUserPtr)[args->primID];
  RTCRayHit& rh = *reinterpret_cast<RTCRayHit*>(args->rayhit);
  const float o[3] = {rh.ray.org_x, rh.ray.org_y, rh.ray.org_z};
  const float d[3] = {rh.ray.dir_x, rh.ray.dir_y, rh.ray.dir_z};
  float enter = rh.ray.tnear;
  float leave = rh.ray.tfar;
  for (int k = 0; k < 3; ++k) {
    float t0 = (static_cast<float>(b.at[k]) - o[k]) / d[k];
    float t1 = (static_cast<float>(b.at[k] + b.size[k]) - o[k]) / d[k];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
  }
  if (enter > leave) return;
  rh.ray.tfar = enter;
  rh.hit.geomID = args->geomID;
  rh.hit.primID = args->primID;
}

RTCScene UserBoxes(const std::vector<KEPBox>& boxes) {
  RTCScene scene = rtcNewScene(Device());
  RTCGeometry g = rtcNewGeometry(Device(), RTC_GEOMETRY_TYPE_USER);
  rtcSetGeometryUserPrimitiveCount(g, static_cast<unsigned>(boxes.size()));
  rtcSetGeometryUserData(g, const_cast<KEPBox*>(boxes.data()));
  rtcSetGeometryBoundsFunction(g, &UserBounds, const_cast<KEPBox*>(boxes.data()));
  rtcSetGeometryIntersectFunction(g, &UserIntersect);
  rtcCommitGeometry(g);
  rtcAttachGeometry(scene, g);
  rtcReleaseGeometry(g);
  rtcCommitScene(scene);
  return scene;
}

using MakeScene = RTCScene (*)(const std::vector<KEPBox>&);

bool Intersect(RTCScene scene, const Ray& ray) {
  RTCIntersectContext context;
  rtcInitIntersectContext(&context);
  RTCRayHit rh{};
  rh.ray.org_x = static_cast<float>(ray.origin[0]);
  rh.ray.org_y = static_cast<float>(ray.origin[1]);
  rh.ray.org_z = static_cast<float>(ray.origin[2]);
  rh.ray.dir_x = static_cast<float>(ray.direction[0]);
  rh.ray.dir_y = static_cast<float>(ray.direction[1]);
  rh.ray.dir_z = static_cast<float>(ray.direction[2]);
  rh.ray.tfar = std::numeric_limits<float>::infinity();
  rh.ray.mask = 0xFFFFFFFFu;
  rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
  rtcIntersect1(scene, &context, &rh);
  return rh.hit.geomID != RTC_INVALID_GEOMETRY_ID;
}

// --- Rays ---------------------------------------------------------------------------------------

void RaySession(benchmark::State& state) {
  World& world = WorldOf(state.range(0));
  KEPRayScene scene;
  scene.Build(world.session->Model().Products());
  // The check of every run (the smoke run's too): the scene meets what the scan meets.
  if (state.range(0) <= 100000)
    for (std::size_t r = 0; r < 64; ++r) {
      const Ray& ray = world.rays[r];
      if (scene.Hit(ray.origin, ray.direction) !=
          KEPRayScene::Scan(world.session->Model().Products(), ray.origin, ray.direction)) {
        std::fprintf(stderr, "ray %zu: the scene and the scan disagree\n", r);
        std::exit(1);
      }
    }
  std::size_t r = 0;
  long hits = 0;
  for (auto _ : state) {
    const Ray& ray = world.rays[r++ % world.rays.size()];
    const KEPProductObject* hit = scene.Hit(ray.origin, ray.direction);
    benchmark::DoNotOptimize(hit);
    hits += hit != nullptr;
  }
  state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void RayScan(benchmark::State& state) {
  World& world = WorldOf(state.range(0));
  std::size_t r = 0;
  for (auto _ : state) {
    const Ray& ray = world.rays[r++ % world.rays.size()];
    benchmark::DoNotOptimize(
        KEPRayScene::Scan(world.session->Model().Products(), ray.origin, ray.direction));
  }
}

template <MakeScene make>
void RayEmbree(benchmark::State& state) {
  World& world = WorldOf(state.range(0));
  RTCScene scene = make(world.boxes);
  std::size_t r = 0;
  long hits = 0;
  for (auto _ : state) hits += Intersect(scene, world.rays[r++ % world.rays.size()]);
  state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
  rtcReleaseScene(scene);
}

// --- Builds -------------------------------------------------------------------------------------

void BuildSession(benchmark::State& state) {
  World& world = WorldOf(state.range(0));
  for (auto _ : state) {
    KEPRayScene scene;
    scene.Build(world.session->Model().Products());
    benchmark::DoNotOptimize(scene.Boxes());
  }
}

template <MakeScene make>
void BuildEmbree(benchmark::State& state) {
  World& world = WorldOf(state.range(0));
  for (auto _ : state) rtcReleaseScene(make(world.boxes));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const struct {
    const char* name;
    void (*run)(benchmark::State&);
    bool build;
    long largest;
  } cases[] = {
      {"RaySession", &RaySession, false, 1000000},
      {"RayEmbreeUserBoxes", &RayEmbree<&UserBoxes>, false, 1000000},
      {"RayEmbreeTriangles", &RayEmbree<&Triangles>, false, 1000000},
      {"RayEmbreeInstances", &RayEmbree<&Instances>, false, 1000000},
      {"RayScan", &RayScan, false, 100000},
      {"BuildSession", &BuildSession, true, 1000000},
      {"BuildEmbreeUserBoxes", &BuildEmbree<&UserBoxes>, true, 1000000},
      {"BuildEmbreeTriangles", &BuildEmbree<&Triangles>, true, 1000000},
      {"BuildEmbreeInstances", &BuildEmbree<&Instances>, true, 1000000},
  };
  for (const long size : {1000L, 100000L, 1000000L})
    for (const auto& c : cases)
      if (size <= c.largest)
        benchmark::RegisterBenchmark(c.name, c.run)
            ->Arg(size)
            ->Unit(c.build ? benchmark::kMillisecond : benchmark::kMicrosecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
