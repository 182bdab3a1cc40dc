#include "KEPRayHierarchy.h"

#include "KEPProductObject.h"
#include "KEPRayScene.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <optional>

#if defined(KEP_RAY_BVH)
#include <embree3/rtcore.h>
#endif

bool KEPRayHierarchy::Replaces(double distance, std::size_t depth, bool haveBest,
                               double bestDistance, std::size_t bestDepth) {
  if (!haveBest || distance < bestDistance - KEPRayScene::kTie) return true;
  return std::fabs(distance - bestDistance) <= KEPRayScene::kTie && depth > bestDepth;
}

KEPRayHierarchy::KEPRayHierarchy() = default;
KEPRayHierarchy::~KEPRayHierarchy() { Release(); }

#if !defined(KEP_RAY_BVH)

bool KEPRayHierarchy::Available() { return false; }
void* KEPRayHierarchy::SharedDevice() { return nullptr; }
void KEPRayHierarchy::Release() {}
bool KEPRayHierarchy::Build(const std::vector<KEPProductObject*>&) { return false; }
bool KEPRayHierarchy::Hit(const KEPVector3&, const KEPVector3&, KEPProductObject*&, double&,
                          std::size_t&) const {
  return false;
}

#else

namespace {

/// One device for the process, made on the first build: its threads start once, and a process
/// that never traces a ray never starts them.
RTCDevice Device() {
  static const RTCDevice device = rtcNewDevice(nullptr);
  return device;
}

constexpr double kFloatMax = std::numeric_limits<float>::max();

/// A bound in single precision. The padding of the bounds (some 1e-5 of the scene's scale) is far
/// wider than the rounding to the nearest float (under 1e-7 of it): the rounded bounds still hold
/// the double-precision box.
float Single(double v) { return static_cast<float>(std::clamp(v, -kFloatMax, kFloatMax)); }
/// The nearest float at or above `v`: a ray's far end never falls short.
float Up(double v) {
  const float f = Single(v);
  return static_cast<double>(f) < v ? std::nextafter(f, std::numeric_limits<float>::infinity()) : f;
}

void Bounds(const RTCBoundsFunctionArguments* args) {
  const auto& scene = *static_cast<const KEPRayHierarchy*>(args->geometryUserPtr);
  const KEPBox& box = scene.At(args->primID).box;
  const double pad = scene.Padding();
  RTCBounds& out = *args->bounds_o;
  out.lower_x = Single(box.at[0] - pad);
  out.lower_y = Single(box.at[1] - pad);
  out.lower_z = Single(box.at[2] - pad);
  out.upper_x = Single(box.at[0] + box.size[0] + pad);
  out.upper_y = Single(box.at[1] + box.size[1] + pad);
  out.upper_z = Single(box.at[2] + box.size[2] + pad);
}

/// One ray: the context Embree hands back to Intersect (it comes first), with the ray in double
/// precision and what the ray has met so far.
struct Query {
  RTCIntersectContext context;
  const KEPRayHierarchy* scene;
  KEPVector3 origin;
  KEPVector3 direction;
  double shift;   // Embree's ray starts there along ours
  double length;  // of `direction`: Embree's is of length 1
  double slack;   // Embree's distances may be this much short of ours
  double nearest = std::numeric_limits<double>::infinity();
  std::vector<KEPRayHierarchy::Candidate>* candidates;
};

void Intersect(const RTCIntersectFunctionNArguments* args) {
  assert(args->N == 1 && "rays are traced one at a time");
  if (args->valid[0] == 0) return;
  Query& q = *reinterpret_cast<Query*>(args->context);
  const KEPRayHierarchy::Box& box = q.scene->At(args->primID);
  const std::optional<double> distance = box.box.Hit(q.origin, q.direction);
  if (!distance || *distance > q.nearest + q.scene->Window()) return;
  if (!box.object->IsSeen()) return;
  q.candidates->push_back({args->primID, *distance});
  if (*distance >= q.nearest) return;
  q.nearest = *distance;
  // Boxes further than the window past the nearest hit cannot win: the hierarchy need not look.
  RTCRayHit& rayHit = *reinterpret_cast<RTCRayHit*>(args->rayhit);
  const double far = std::max(0.0, (q.nearest + q.scene->Window() - q.shift) * q.length);
  rayHit.ray.tfar = Up(far * (1 + 1e-6) + q.slack);
  rayHit.hit.geomID = args->geomID;
  rayHit.hit.primID = args->primID;
}

void Occluded(const RTCOccludedFunctionNArguments*) {}  // rays are only ever intersected

}  // namespace

bool KEPRayHierarchy::Available() { return Device() != nullptr; }
void* KEPRayHierarchy::SharedDevice() { return Device(); }

void KEPRayHierarchy::Release() {
  if (_scene) rtcReleaseScene(static_cast<RTCScene>(_scene));
  _scene = nullptr;
}

bool KEPRayHierarchy::Build(const std::vector<KEPProductObject*>& products) {
  Release();
  KEPRayBoxes collected = KEPRayBoxes::Collect(products);
  _boxes = std::move(collected.boxes);
  const std::uint32_t deepest = collected.deepest;
  const KEPVector3& low = collected.low;
  const KEPVector3& high = collected.high;
  // A win by depth moves the best distance up by at most kTie a level, so no hit further than
  // this past the nearest can win.
  _window = KEPRayScene::kTie * (deepest + 2.0);
  double scale = 0;
  for (int axis = 0; axis < 3; ++axis)
    scale = std::max({scale, std::fabs(low[axis]), std::fabs(high[axis])});
  // Far wider than the rounding of a ray or a box to single precision (some 1e-7 of the scale).
  _padding = 1e-5 * scale + 1e-9;
  _bounds = {{low[0] - _padding, low[1] - _padding, low[2] - _padding},
             {high[0] - low[0] + 2 * _padding, high[1] - low[1] + 2 * _padding,
              high[2] - low[2] + 2 * _padding}};
  if (_boxes.empty()) return true;
  if (_boxes.size() > std::numeric_limits<std::uint32_t>::max() - 1) return false;

  const RTCDevice device = Device();
  if (!device) return false;
  RTCScene scene = rtcNewScene(device);
  RTCGeometry geometry = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_USER);
  rtcSetGeometryUserPrimitiveCount(geometry, static_cast<unsigned>(_boxes.size()));
  rtcSetGeometryUserData(geometry, this);
  rtcSetGeometryBoundsFunction(geometry, &Bounds, this);
  rtcSetGeometryIntersectFunction(geometry, &Intersect);
  rtcSetGeometryOccludedFunction(geometry, &Occluded);
  rtcCommitGeometry(geometry);
  rtcAttachGeometry(scene, geometry);
  rtcReleaseGeometry(geometry);
  rtcCommitScene(scene);
  if (rtcGetDeviceError(device) != RTC_ERROR_NONE) {
    rtcReleaseScene(scene);
    return false;
  }
  _scene = scene;
  return true;
}

bool KEPRayHierarchy::Hit(const KEPVector3& origin, const KEPVector3& direction,
                          KEPProductObject*& hit, double& bestDistance,
                          std::size_t& bestDepth) const {
  hit = nullptr;
  const double length = std::hypot(direction[0], direction[1], direction[2]);
  // Embree's ray is of length 1 in single precision: a direction whose length or parts it
  // cannot hold is scanned.
  if (!std::isfinite(length) || length < 1e-30 || length > 1e30) return false;
  if (_scene == nullptr) return true;
  // The ray starts at the scene's bounds, so that an origin far away costs no precision.
  const std::optional<double> shift = _bounds.Hit(origin, direction);
  if (!shift) return true;

  _candidates.clear();
  Query q{};
  rtcInitIntersectContext(&q.context);
  q.scene = this;
  q.origin = origin;
  q.direction = direction;
  q.shift = *shift;
  q.length = length;
  q.slack = 4 * _padding;
  q.candidates = &_candidates;
  RTCRayHit rayHit{};
  rayHit.ray.org_x = static_cast<float>(origin[0] + *shift * direction[0]);
  rayHit.ray.org_y = static_cast<float>(origin[1] + *shift * direction[1]);
  rayHit.ray.org_z = static_cast<float>(origin[2] + *shift * direction[2]);
  rayHit.ray.dir_x = static_cast<float>(direction[0] / length);
  rayHit.ray.dir_y = static_cast<float>(direction[1] / length);
  rayHit.ray.dir_z = static_cast<float>(direction[2] / length);
  rayHit.ray.tnear = 0;
  rayHit.ray.tfar = std::numeric_limits<float>::infinity();
  rayHit.ray.mask = 0xFFFFFFFFu;
  rayHit.hit.geomID = RTC_INVALID_GEOMETRY_ID;
  rtcIntersect1(static_cast<RTCScene>(_scene), &q.context, &rayHit);

  // The scan's rule, over the hits that can win, in tree order.
  std::sort(_candidates.begin(), _candidates.end(),
            [](const Candidate& a, const Candidate& b) { return a.box < b.box; });
  bestDistance = 0;
  bestDepth = 0;
  for (const Candidate& c : _candidates) {
    if (c.distance > q.nearest + _window) continue;
    const Box& box = _boxes[c.box];
    if (Replaces(c.distance, box.depth, hit != nullptr, bestDistance, bestDepth)) {
      hit = box.object;
      bestDistance = c.distance;
      bestDepth = box.depth;
    }
  }
  return true;
}

#endif
