#include "Scene.h"

#include "KEPFrmEditor.h"
#include "KEPHostSession.h"
#include "KEPPathElement.h"
#include "KEPSO.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kepnav::gui {
namespace {

/// The distance along the ray to where it enters the box, or none when it misses (slab test).
std::optional<double> Entry(const Vec3& origin, const Vec3& direction, const SceneBox& box) {
  double near = -std::numeric_limits<double>::infinity();
  double far = std::numeric_limits<double>::infinity();
  for (int i = 0; i < 3; ++i) {
    if (std::abs(direction[i]) < 1e-12) {
      if (origin[i] < box.min[i] || origin[i] > box.max[i]) return std::nullopt;
      continue;
    }
    double t1 = (box.min[i] - origin[i]) / direction[i];
    double t2 = (box.max[i] - origin[i]) / direction[i];
    if (t1 > t2) std::swap(t1, t2);
    near = std::max(near, t1);
    far = std::min(far, t2);
  }
  if (near > far || far < 0) return std::nullopt;
  return std::max(near, 0.0);
}

std::vector<std::string> PathsOf(const KEPSO* set) {
  std::vector<std::string> paths;
  if (!set) return paths;
  for (KEPBaseUnknown* entry : set->Entries())
    if (auto* path = dynamic_cast<KEPPathElement*>(entry); path && path->GetSize() > 0)
      paths.push_back(path->Text());
  return paths;
}

}  // namespace

bool IsUnder(const std::string& path, const std::string& ancestor) {
  return path == ancestor ||
         (path.size() > ancestor.size() && path.compare(0, ancestor.size(), ancestor) == 0 &&
          path[ancestor.size()] == '/');
}

Mark Scene::MarkOf(const SceneBox& box) const {
  const auto under = [&](const std::vector<std::string>& set) {
    return std::any_of(set.begin(), set.end(),
                       [&](const std::string& p) { return IsUnder(box.path, p); });
  };
  if (under(selected)) return Mark::Selected;
  if (under(highlighted)) return Mark::Highlighted;
  return Mark::Plain;
}

std::optional<std::pair<Vec3, Vec3>> Scene::Bounds() const {
  if (boxes.empty()) return std::nullopt;
  Vec3 lo = boxes.front().min, hi = boxes.front().max;
  for (const SceneBox& b : boxes)
    for (int i = 0; i < 3; ++i) {
      lo[i] = std::min(lo[i], b.min[i]);
      hi[i] = std::max(hi[i], b.max[i]);
    }
  return std::make_pair(lo, hi);
}

const SceneBox* Scene::Hit(const Vec3& origin, const Vec3& direction) const {
  const SceneBox* nearest = nullptr;
  double best = std::numeric_limits<double>::infinity();
  for (const SceneBox& b : boxes)
    if (auto t = Entry(origin, direction, b); t && *t < best) {
      best = *t;
      nearest = &b;
    }
  return nearest;
}

Scene SceneOf(KEPHostSession& session) {
  Scene scene;
  if (KEPFrmEditor* editor = session.Editor()) {
    scene.selected = PathsOf(editor->CSO());
    scene.highlighted = PathsOf(editor->HSO());
  }
  return scene;
}

}  // namespace kepnav::gui
