/*
 * Flattens product trees into a list of placed mesh occurrences and finds the nearest triangle a
 * ray meets among them. Build fills the list and, with Embree, makes one scene per distinct mesh
 * under a top scene whose instance IDs are indices into that list. Trace asks the top scene when
 * there is one and otherwise runs Nearest over the list; either way Named turns the winning
 * triangle into a face or part. Visibility is read during each trace, so hiding an object needs no
 * new Build, while a changed structure, placement or mesh run does.
 */
#include "KEPRayMeshes.h"

#include "KEPProductObject.h"
#include "KEPRayHierarchy.h"
#include "KEPRayScene.h"

#include <cmath>
#include <limits>
#include <unordered_map>

#if defined(KEP_RAY_BVH)
#include <embree3/rtcore.h>
#endif

namespace {

/// Whether `object` is an occurrence of its own, not a face of its father's mesh.
bool OwnsMesh(const KEPProductObject* object) {
  if (object->Mesh() == nullptr) return false;
  const KEPProductObject* father = object->Parent();
  // The father's face number decides, not the object's own: a child that shares the mesh of a
  // father who is himself a face counts as an occurrence again.
  return father == nullptr || father->Mesh() != object->Mesh() ||
         father->MeshFace() != KEPProductObject::kWholeMesh;
}

KEPVector3 Placed(const KEPPlacement& placement, const KEPMesh::Point& p) {
  return placement.Apply(KEPVector3{p[0], p[1], p[2]});
}

#if defined(KEP_RAY_BVH)
struct MeshQuery {
  RTCIntersectContext context;  // first: Embree hands it back to the filter
  const KEPRayMeshes* meshes;
};

/// Hidden parts, and triangles out of an occurrence's run, are not hit.
void Filter(const RTCFilterFunctionNArguments* args) {
  if (args->valid[0] == 0) return;
  const auto& q = *reinterpret_cast<const MeshQuery*>(args->context);
  // Only element 0 is looked at, as rtcIntersect1 traces a single ray. The instance ID is the
  // index that Build gave the occurrence.
  const unsigned instance = RTCHitN_instID(args->hit, args->N, 0, 0);
  const unsigned triangle = RTCHitN_primID(args->hit, args->N, 0);
  const KEPRayMeshes::Occurrence& o = q.meshes->At(instance);
  // The scene holds the whole mesh, shared by occurrences whose runs may differ, so the run is
  // checked here: with a run of [10, 20), triangle 20 is refused. Clearing `valid` makes Embree
  // drop the hit and go on to what lies behind it.
  if (triangle < o.first || triangle >= o.end || !o.object->IsSeen()) args->valid[0] = 0;
}
#endif

}  // namespace

KEPRayMeshes::KEPRayMeshes() = default;
KEPRayMeshes::~KEPRayMeshes() { Release(); }

std::optional<double> KEPRayMeshes::Nearest(const KEPMesh& mesh, std::uint32_t first,
                                            std::uint32_t end, const KEPPlacement& placement,
                                            const KEPVector3& origin, const KEPVector3& direction,
                                            std::uint32_t* triangle) {
  std::optional<double> nearest;
  // The second bound cuts off a run that reaches past the mesh; an empty run gives no hit.
  for (std::uint32_t t = first; t < end && t < mesh.triangles.size(); ++t) {
    const KEPVector3 a = Placed(placement, mesh.points[mesh.triangles[t][0]]);
    const KEPVector3 b = Placed(placement, mesh.points[mesh.triangles[t][1]]);
    const KEPVector3 c = Placed(placement, mesh.points[mesh.triangles[t][2]]);
    const KEPVector3 e1{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const KEPVector3 e2{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const KEPVector3 p{direction[1] * e2[2] - direction[2] * e2[1],
                       direction[2] * e2[0] - direction[0] * e2[2],
                       direction[0] * e2[1] - direction[1] * e2[0]};
    const double det = e1[0] * p[0] + e1[1] * p[1] + e1[2] * p[2];
    if (det == 0 || !std::isfinite(det)) continue;  // the ray runs along the triangle's plane
    const KEPVector3 s{origin[0] - a[0], origin[1] - a[1], origin[2] - a[2]};
    // u and v are the weights of corners b and c at the hit. For a = (0,0,0), b = (1,0,0), c =
    // (0,1,0), origin (0.25,0.25,2) and direction (0,0,-2), det is 2, u and v are 0.25 and the
    // distance is 1: one length of the direction, not 2 units. Dividing by the signed det lets
    // either side of the triangle be hit.
    const double u = (s[0] * p[0] + s[1] * p[1] + s[2] * p[2]) / det;
    if (u < 0 || u > 1) continue;
    const KEPVector3 q{s[1] * e1[2] - s[2] * e1[1], s[2] * e1[0] - s[0] * e1[2],
                       s[0] * e1[1] - s[1] * e1[0]};
    const double v = (direction[0] * q[0] + direction[1] * q[1] + direction[2] * q[2]) / det;
    if (v < 0 || u + v > 1) continue;
    const double distance = (e2[0] * q[0] + e2[1] * q[1] + e2[2] * q[2]) / det;
    // Written as a negation so that NaN is refused too. At equal distances the triangle with the
    // lower index stays.
    if (!(distance >= 0) || (nearest && distance >= *nearest)) continue;
    nearest = distance;
    if (triangle) *triangle = t;
  }
  return nearest;
}

KEPProductObject* KEPRayMeshes::FaceOf(KEPProductObject* part, std::uint32_t triangle,
                                       std::uint32_t* depthUp) {
  // Set before the search, so that each way out that returns the part leaves 0 here.
  if (depthUp) *depthUp = 0;
  for (KEPProductObject* child : part->Children()) {
    // Only direct children are looked at, and the first whose run holds the triangle decides.
    if (child->Mesh() != part->Mesh() || child->MeshFace() == KEPProductObject::kWholeMesh)
      continue;
    const std::array<std::uint32_t, 2> range = child->MeshRange();
    if (triangle < range[0] || triangle >= range[1]) continue;
    if (!child->IsVisible()) return part;
    if (depthUp) *depthUp = 1;
    return child;
  }
  return part;
}

void KEPRayMeshes::Build(const std::vector<KEPProductObject*>& products) {
  // The scenes go together with the list, since the instance IDs of the old top scene index the
  // old occurrences.
  Release();
  _occurrences.clear();
  struct Visit {
    KEPProductObject* object;
    std::uint32_t depth;
    KEPPlacement father;
  };
  std::vector<Visit> stack;
  // Pushed in reverse, here and for the children, so that objects are popped in tree order, father
  // first. Trace's scan depends on that order to settle ties.
  for (auto it = products.rbegin(); it != products.rend(); ++it) stack.push_back({*it, 0, {}});
  while (!stack.empty()) {
    const Visit visit = stack.back();
    stack.pop_back();
    KEPProductObject* o = visit.object;
    const KEPPlacement placement = visit.father.Then(o->Rotation(), o->IsRotated(), o->Placement());
    if (OwnsMesh(o)) {
      const std::array<std::uint32_t, 2> range = o->MeshRange();
      // Empty runs are left out, which also keeps the subtraction in Triangles from wrapping
      // around.
      if (range[0] < range[1])
        _occurrences.push_back({o, placement, visit.depth, range[0], range[1]});
    }
    const auto& children = o->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      stack.push_back({*it, visit.depth + 1, placement});
  }
#if defined(KEP_RAY_BVH)
  // Instance IDs are unsigned and the highest value is RTC_INVALID_GEOMETRY_ID, so each index must
  // stay below it. Returning here, or without a device, leaves `_scene` null and Trace scans the
  // list.
  if (_occurrences.empty() || _occurrences.size() > std::numeric_limits<unsigned>::max() - 1)
    return;
  const RTCDevice device = static_cast<RTCDevice>(KEPRayHierarchy::SharedDevice());
  if (device == nullptr) return;
  RTCScene top = rtcNewScene(device);
  std::unordered_map<const KEPMesh*, RTCScene> scenes;
  for (std::size_t i = 0; i < _occurrences.size(); ++i) {
    const Occurrence& occurrence = _occurrences[i];
    const KEPMesh& mesh = *occurrence.object->Mesh();
    // A mesh met for the first time gets a null entry, filled in through this reference; later
    // occurrences of the same mesh find the scene ready.
    RTCScene& scene = scenes[&mesh];
    if (scene == nullptr) {
      scene = rtcNewScene(device);
      // Recorded at once, so that Release frees it even if a later step fails.
      _meshScenes.push_back(scene);
      RTCGeometry triangles = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
      auto* points = static_cast<float*>(
          rtcSetNewGeometryBuffer(triangles, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3,
                                  3 * sizeof(float), mesh.points.size()));
      for (std::size_t p = 0; p < mesh.points.size(); ++p)
        for (int axis = 0; axis < 3; ++axis) points[3 * p + axis] = mesh.points[p][axis];
      auto* indices = static_cast<unsigned*>(
          rtcSetNewGeometryBuffer(triangles, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3,
                                  3 * sizeof(unsigned), mesh.triangles.size()));
      for (std::size_t t = 0; t < mesh.triangles.size(); ++t)
        for (int corner = 0; corner < 3; ++corner)
          indices[3 * t + corner] = mesh.triangles[t][corner];
      rtcSetGeometryIntersectFilterFunction(triangles, &Filter);
      rtcCommitGeometry(triangles);
      rtcAttachGeometry(scene, triangles);
      // The scene holds its own reference once the geometry is attached; this gives up ours.
      rtcReleaseGeometry(triangles);
      rtcCommitScene(scene);
    }
    RTCGeometry instance = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_INSTANCE);
    rtcSetGeometryInstancedScene(instance, scene);
    const KEPPlacement& p = occurrence.placement;
    // Column by column: the rotation's three columns, then the translation.
    float transform[12];
    // `rotation` is stored row by row, so this transposes: transform[1], column 0 and row 1, comes
    // from rotation[3].
    for (int col = 0; col < 3; ++col)
      for (int row = 0; row < 3; ++row)
        transform[col * 3 + row] = static_cast<float>(p.rotation[row * 3 + col]);
    for (int axis = 0; axis < 3; ++axis)
      transform[9 + axis] = static_cast<float>(p.translation[axis]);
    rtcSetGeometryTransform(instance, 0, RTC_FORMAT_FLOAT3X4_COLUMN_MAJOR, transform);
    rtcCommitGeometry(instance);
    // The ID must be the index in `_occurrences`: both Filter and Trace look the occurrence up by
    // it.
    rtcAttachGeometryByID(top, instance, static_cast<unsigned>(i));
    rtcReleaseGeometry(instance);
  }
  rtcCommitScene(top);
  // Embree keeps an error until it is asked for, so one check covers the calls above. `top` is not
  // yet in `_scene`, so Release would miss it and it is released by hand. The occurrences stay,
  // and Trace scans them.
  if (rtcGetDeviceError(device) != RTC_ERROR_NONE) {
    rtcReleaseScene(top);
    Release();
    return;
  }
  _scene = top;
#endif
}

std::size_t KEPRayMeshes::Triangles() const {
  std::size_t triangles = 0;
  for (const Occurrence& o : _occurrences) triangles += o.end - o.first;
  return triangles;
}

// Leaves `_occurrences` alone, so that rays can still be scanned after a failed build of the
// scenes. Resetting the members makes a second call harmless.
void KEPRayMeshes::Release() {
#if defined(KEP_RAY_BVH)
  if (_scene) rtcReleaseScene(static_cast<RTCScene>(_scene));
  for (void* scene : _meshScenes) rtcReleaseScene(static_cast<RTCScene>(scene));
#endif
  _scene = nullptr;
  _meshScenes.clear();
}

namespace {

/// The hit of one occurrence's triangle, as the scan would name it.
std::optional<KEPRayMeshes::Hit> Named(const KEPRayMeshes::Occurrence& o, std::uint32_t triangle,
                                       double distance) {
  std::uint32_t up = 0;
  KEPProductObject* object = KEPRayMeshes::FaceOf(o.object, triangle, &up);
  // A face lies one level below its part: for a part at depth 2, a hit on a visible face has depth
  // 3.
  return KEPRayMeshes::Hit{object, distance, o.depth + up};
}

}  // namespace

std::optional<KEPRayMeshes::Hit> KEPRayMeshes::Trace(const KEPVector3& origin,
                                                     const KEPVector3& direction) const {
#if defined(KEP_RAY_BVH)
  const double length = std::hypot(direction[0], direction[1], direction[2]);
  // Embree works in single precision, so a direction whose length is extreme goes to the scan
  // below instead.
  if (_scene != nullptr && std::isfinite(length) && length > 1e-30 && length < 1e30) {
    MeshQuery q{};
    rtcInitIntersectContext(&q.context);
    q.meshes = this;
    RTCRayHit rayHit{};
    rayHit.ray.org_x = static_cast<float>(origin[0]);
    rayHit.ray.org_y = static_cast<float>(origin[1]);
    rayHit.ray.org_z = static_cast<float>(origin[2]);
    // With a direction of unit length, Embree's `tfar` is a true length; dividing it by `length`
    // gives units of the caller's direction. For direction (0,0,2) and a triangle 6 away, `tfar`
    // is 6 and the distance 3.
    rayHit.ray.dir_x = static_cast<float>(direction[0] / length);
    rayHit.ray.dir_y = static_cast<float>(direction[1] / length);
    rayHit.ray.dir_z = static_cast<float>(direction[2] / length);
    rayHit.ray.tnear = 0;
    rayHit.ray.tfar = std::numeric_limits<float>::infinity();
    rayHit.ray.mask = 0xFFFFFFFFu;
    rayHit.hit.geomID = RTC_INVALID_GEOMETRY_ID;
    rayHit.hit.instID[0] = RTC_INVALID_GEOMETRY_ID;
    rtcIntersect1(static_cast<RTCScene>(_scene), &q.context, &rayHit);
    // A miss is final: the scan is not tried after it.
    if (rayHit.hit.instID[0] == RTC_INVALID_GEOMETRY_ID) return std::nullopt;
    const Occurrence& o = _occurrences[rayHit.hit.instID[0]];
    // The distance again in double precision, as the scan measures it; a ray that grazes the
    // triangle's edge keeps single precision's.
    std::uint32_t triangle = rayHit.hit.primID;
    const std::optional<double> exact =
        Nearest(*o.object->Mesh(), triangle, triangle + 1, o.placement, origin, direction, nullptr);
    return Named(o, triangle, exact ? *exact : rayHit.ray.tfar / length);
  }
#endif
  std::optional<Hit> best;
  for (const Occurrence& o : _occurrences) {
    if (!o.object->IsSeen()) continue;
    std::uint32_t triangle = 0;
    const std::optional<double> d =
        Nearest(*o.object->Mesh(), o.first, o.end, o.placement, origin, direction, &triangle);
    // A later occurrence must be nearer by more than kTie to take over, so among near equals the
    // earlier one in tree order stays.
    if (d && (!best || *d < best->distance - KEPRayScene::kTie)) best = Named(o, triangle, *d);
  }
  return best;
}
