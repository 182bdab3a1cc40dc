/*
 * Turns the session's products into the plain data a view draws, and answers path questions on it.
 * SceneOf goes over the shaped objects for the geometry and one look each, then down the product
 * trees for the boxes of visible objects. Last it copies the editor's two sets as path texts,
 * which MarkOf matches through IsUnder, so marking a father marks what lies below it. Tints are
 * not filled here.
 */
#include "Scene.h"

#include "KEPFrmEditor.h"
#include "KEPHostSession.h"
#include "KEPPathElement.h"
#include "KEPProductObject.h"
#include "KEPSO.h"

#include <algorithm>

namespace kepnav::gui {
namespace {

// A null set gives an empty list; entries that are no path element, or an empty one, are left out.
std::vector<std::string> PathsOf(const KEPSO* set) {
  std::vector<std::string> paths;
  if (!set) return paths;
  for (KEPBaseUnknown* entry : set->Entries())
    if (auto* path = dynamic_cast<KEPPathElement*>(entry); path && path->GetSize() > 0)
      paths.push_back(path->Text());
  return paths;
}

}  // namespace

// The slash test keeps siblings apart: "P/ab" begins with "P/a", but its character at index 3 is
// 'b', so it does not lie under it.
bool IsUnder(const std::string& path, const std::string& ancestor) {
  return path == ancestor ||
         (path.size() > ancestor.size() && path.compare(0, ancestor.size(), ancestor) == 0 &&
          path[ancestor.size()] == '/');
}

Mark Scene::MarkOf(const std::string& path) const {
  const auto under = [&](const std::vector<std::string>& set) {
    return std::any_of(set.begin(), set.end(),
                       [&](const std::string& p) { return IsUnder(path, p); });
  };
  if (under(selected)) return Mark::Selected;
  if (under(highlighted)) return Mark::Highlighted;
  return Mark::Plain;
}

Tint Scene::TintOf(const std::string& path) const {
  if (tints.empty()) return Tint::None;
  const auto it = tints.find(path);
  return it == tints.end() ? Tint::None : it->second;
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

Scene SceneOf(KEPHostSession& session, const Scene* previous) {
  Scene scene;
  const std::vector<KEPProductObject*>& products = session.Model().Products();
  const std::vector<const KEPProductObject*> shaped = ShapedObjects(products);
  // Only the geometry is reused: looks, boxes and the two sets are made again, as visibility and
  // selection can change while the same objects stay loaded.
  if (previous && previous->geometry && MadeOf(*previous->geometry, shaped))
    scene.geometry = previous->geometry;
  else
    scene.geometry = GeometryOfProducts(products);
  scene.looks.reserve(shaped.size());
  const KEPProductObject* context = products.empty() ? nullptr : products.front();
  // Hidden parts get a look too, with seen false, so looks keeps one entry per shaped object, in
  // the order of shaped, while boxes leaves hidden ones out.
  for (const KEPProductObject* object : shaped) {
    const KEPProductObject* root = object;
    while (root->Parent()) root = root->Parent();
    scene.looks.push_back({object->Path(), object->IsSeen(), root != context});
  }
  bool compared = false;  // the first product is the context
  const auto add = [&](auto&& self, const KEPProductObject* object) -> void {
    if (!object->IsVisible()) return;  // nor anything under it
    const std::string path = object->Path();
    for (const KEPBox& box : object->WorldBoxes())
      scene.boxes.push_back(
          {path,
           {box.at[0], box.at[1], box.at[2]},
           {box.at[0] + box.size[0], box.at[1] + box.size[1], box.at[2] + box.size[2]},
           compared});
    for (const KEPProductObject* child : object->Children()) self(self, child);
  };
  for (const KEPProductObject* product : products) {
    add(add, product);
    compared = true;
  }
  if (KEPFrmEditor* editor = session.Editor()) {
    scene.selected = PathsOf(editor->CSO());
    scene.highlighted = PathsOf(editor->HSO());
  }
  return scene;
}

}  // namespace kepnav::gui
