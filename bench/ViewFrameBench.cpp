// The 3D view's frame on Mesa's software renderer (llvmpipe), with no display (EGL surfaceless),
// beside the floor: the same triangles in one static buffer, drawn with one call and the same
// shaders. A product of N boxes in a grid, fitted at 1280x800 from the isometric view.
//
//   ViewFloorFrame/N      the floor's frame
//   ViewOrbitFrame/N      the view's frame while orbiting (the camera turns each frame; the view
//                         leaves the edges out while the camera moves)
//   ViewStillFrame/N      the view's frame once the camera rests: with the edges
//   ViewFloorUpload/N     the floor's upload of the triangles
//   ViewUpload/N          the view's upload of the same scene (triangles, edges, colours)
//   ViewHover/N           the CPU work of a hover once the ray has named the part: the parts under
//                         the old and the new one found, their colours, the texels sent (the ray
//                         itself: bench/KEPBenchRays.cpp)
//
// Run by hand (the table of docs/benchmarks.md; the million takes minutes and about 3 GB):
//   build/release/bench/kep_view_bench --benchmark_filter='/(10000|100000)$'
#include "EglContext.h"
#include "GlViewRenderer.h"
#include "Scene.h"
#include "ViewCamera.h"
#include "ViewGeometry.h"
#include "ViewStyle.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

using namespace kepnav::gui;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;

struct Bench {
  EglContext gl;
  bool ready = false;
  std::string why;
  Bench() { ready = gl.Open(why) && gl.BindFramebuffer(kWidth, kHeight, why); }
};

Bench& Shared() {
  static Bench bench;  // one context for the whole run: making one costs more than a frame
  return bench;
}

/// N boxes of 8 x 8 x 8 on a square grid, 10 apart, in rows of varied heights.
Scene GridScene(int n) {
  Scene scene;
  const int side = static_cast<int>(std::ceil(std::sqrt(n)));
  scene.boxes.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double x = (i % side) * 10.0, y = (i / side) * 10.0, z = (i * 7 % 5) * 2.0;
    scene.boxes.push_back({"P/B" + std::to_string(i), {x, y, z}, {x + 8, y + 8, z + 8}});
  }
  scene.geometry = GeometryOfBoxes(scene.boxes);
  for (const SceneBox& box : scene.boxes) scene.looks.push_back({box.path, true, false});
  return scene;
}

/// The scenes by size, made once: building a million boxes' geometry takes seconds.
const Scene& SceneOfSize(int n) {
  static std::map<int, std::unique_ptr<Scene>> scenes;
  auto& scene = scenes[n];
  if (!scene) scene = std::make_unique<Scene>(GridScene(n));
  return *scene;
}

ViewCamera Fitted(const Scene& scene, const std::vector<Rgba>& colours) {
  ViewCamera camera;
  camera.SetViewport(kWidth, kHeight);
  camera.SetDepthRange(scene.geometry->Centre(), scene.geometry->Radius());
  camera.SetPose(
      camera.FittedPose(camera.PoseOf(StandardView::Iso), DrawnBoxes(*scene.geometry, colours)));
  return camera;
}

ViewFrame FrameOf(const Scene& scene, const std::vector<Rgba>& colours, const ViewCamera& camera,
                  bool edges) {
  ViewFrame frame;
  frame.geometry = scene.geometry.get();
  frame.colours = &colours;
  frame.viewProjection = camera.ViewProjection();
  frame.view = camera.ViewMatrix();
  frame.edges = edges;
  frame.width = kWidth;
  frame.height = kHeight;
  return frame;
}

bool Skip(benchmark::State& state) {
  if (Shared().ready) return false;
  state.SkipWithError(("no OpenGL context: " + Shared().why).c_str());
  return true;
}

/// The floor is the view's renderer given triangles alone, all opaque: one buffer, one draw, no
/// edges and no pass for ghosts.
void ViewFloorFrame(benchmark::State& state) {
  if (Skip(state)) return;
  const Scene& scene = SceneOfSize(static_cast<int>(state.range(0)));
  const std::vector<Rgba> colours = PartColours(scene, {});
  ViewCamera camera = Fitted(scene, colours);
  GlViewRenderer renderer(Shared().gl.Functions());
  std::string error;
  renderer.Initialise(error);
  renderer.Draw(FrameOf(scene, colours, camera, false));  // uploaded before the timing
  Shared().gl.Functions().Finish();
  for (auto _ : state) {
    camera.Rotate(0.01, 0);
    renderer.Draw(FrameOf(scene, colours, camera, false));
    Shared().gl.Functions().Finish();
  }
  renderer.Release();
}

void ViewOrbitFrame(benchmark::State& state) {
  if (Skip(state)) return;
  const Scene& scene = SceneOfSize(static_cast<int>(state.range(0)));
  const std::vector<Rgba> colours = PartColours(scene, {});
  ViewCamera camera = Fitted(scene, colours);
  GlViewRenderer renderer(Shared().gl.Functions());
  std::string error;
  renderer.Initialise(error);
  renderer.Draw(FrameOf(scene, colours, camera, false));
  Shared().gl.Functions().Finish();
  for (auto _ : state) {
    camera.Orbit(0.01, 0.002, scene.geometry->Centre());
    renderer.Draw(FrameOf(scene, colours, camera, false));
    Shared().gl.Functions().Finish();
  }
  renderer.Release();
}

void ViewStillFrame(benchmark::State& state) {
  if (Skip(state)) return;
  const Scene& scene = SceneOfSize(static_cast<int>(state.range(0)));
  const std::vector<Rgba> colours = PartColours(scene, {});
  ViewCamera camera = Fitted(scene, colours);
  GlViewRenderer renderer(Shared().gl.Functions());
  std::string error;
  renderer.Initialise(error);
  renderer.Draw(FrameOf(scene, colours, camera, true));
  Shared().gl.Functions().Finish();
  for (auto _ : state) {
    renderer.Draw(FrameOf(scene, colours, camera, true));
    Shared().gl.Functions().Finish();
  }
  renderer.Release();
}

void ViewUpload(benchmark::State& state) {
  if (Skip(state)) return;
  const Scene& scene = SceneOfSize(static_cast<int>(state.range(0)));
  const std::vector<Rgba> colours = PartColours(scene, {});
  const ViewCamera camera = Fitted(scene, colours);
  for (auto _ : state) {
    // A renderer of its own each time (its shaders compiled outside the timing): its first
    // frame uploads everything.
    state.PauseTiming();
    GlViewRenderer renderer(Shared().gl.Functions());
    std::string error;
    renderer.Initialise(error);
    Shared().gl.Functions().Finish();
    state.ResumeTiming();
    renderer.Prepare(FrameOf(scene, colours, camera, true));
    Shared().gl.Functions().Finish();
    state.PauseTiming();
    renderer.Release();
    state.ResumeTiming();
  }
}

void ViewFloorUpload(benchmark::State& state) {
  if (Skip(state)) return;
  const Scene& scene = SceneOfSize(static_cast<int>(state.range(0)));
  const GlFunctions& gl = Shared().gl.Functions();
  const std::vector<float>& corners = scene.geometry->corners;
  for (auto _ : state) {
    GLuint buffer = 0;
    gl.GenBuffers(1, &buffer);
    gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(float)),
                  corners.data(), GL_STATIC_DRAW);
    gl.Finish();
    state.PauseTiming();
    gl.DeleteBuffers(1, &buffer);
    state.ResumeTiming();
  }
}

void ViewHover(benchmark::State& state) {
  if (Skip(state)) return;
  const Scene& scene = SceneOfSize(static_cast<int>(state.range(0)));
  ViewStyle style;
  std::vector<Rgba> colours = PartColours(scene, style);
  const ViewCamera camera = Fitted(scene, colours);
  PathIndex paths;
  paths.Build(scene);
  GlViewRenderer renderer(Shared().gl.Functions());
  std::string error;
  renderer.Initialise(error);
  renderer.Prepare(FrameOf(scene, colours, camera, true));
  Shared().gl.Functions().Finish();
  const std::string parts[] = {scene.looks[scene.looks.size() / 2].path, scene.looks[1].path};
  int turn = 0;
  for (auto _ : state) {
    // As ModelView::Hover does, from the path the ray gave to the texels sent.
    std::vector<std::size_t> changed = paths.PartsUnder(style.hovered);
    style.hovered = parts[turn++ % 2];
    const std::vector<std::size_t> now = paths.PartsUnder(style.hovered);
    changed.insert(changed.end(), now.begin(), now.end());
    for (std::size_t i : changed) colours[i] = PartColour(scene, style, i);
    renderer.Prepare(FrameOf(scene, colours, camera, true));
    if (renderer.ColoursSent() > 2) state.SkipWithError("more colours sent than changed");
  }
  Shared().gl.Functions().Finish();
  renderer.Release();
}

}  // namespace

BENCHMARK(ViewHover)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ViewFloorFrame)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(ViewOrbitFrame)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(ViewStillFrame)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(ViewFloorUpload)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(ViewUpload)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
