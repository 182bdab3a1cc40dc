/*
 * Compares the first product of a session with each of the others. Both trees are flattened into
 * lists of identity and object, the compared one is indexed by identity, and each object of the
 * context is looked up in it. What is not found is only in the context, what is found is compared
 * by place and then by properties, and what remains unmatched on the other side is only in the
 * compared product. Parents precede their children in the lists, which the choice of the listed
 * differences relies on.
 */
#include "ProductDifferences.h"

#include "KEPHostSession.h"
#include "KEPProductObject.h"
#include "Quoting.h"

#include <cmath>
#include <map>
#include <unordered_map>

namespace kepnav {
namespace {

/// An object's identity within its product: the id its file gave, else its path under the root.
std::string Identity(const KEPProductObject* object, const std::string& underRoot) {
  // The prefixes keep the two kinds apart: an object with the id "Frame" never matches one without
  // an id at the path "Frame". An empty id counts as none.
  if (const std::string* id = object->FindProperty("ProductId"); id && !id->empty())
    return "id:" + *id;
  return "path:" + underRoot;
}

struct Indexed {
  const KEPProductObject* object;
  std::string underRoot;
};

/// Every object under `root` (not the root itself), in tree order, by identity.
void Index(const KEPProductObject* object, const std::string& under,
           std::vector<std::pair<std::string, Indexed>>& out) {
  for (const KEPProductObject* child : object->Children()) {
    const std::string path = under.empty() ? child->Name() : under + "/" + child->Name();
    // The parent goes in before its children, so that a missing branch is met at its top first.
    out.emplace_back(Identity(child, path), Indexed{child, path});
    Index(child, path, out);
  }
}

// The tolerance is relative but never below 1e-9: for a = 5000 it is 5e-6, for a = 0.5 it stays
// 1e-9.
bool Near(double a, double b) { return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(a)); }

/// Where an object is relative to its product's root: its boxes, placed, less the root's place.
bool SamePlace(const KEPProductObject* a, const KEPProductObject* b, const KEPProductObject* rootA,
               const KEPProductObject* rootB) {
  // Boxes are compared pairwise by index, so both objects must give them in the same order. A box
  // at x = 1200 under a root placed at 1000 equals one at 200 under a root at 0.
  const std::vector<KEPBox> boxesA = a->WorldBoxes();
  const std::vector<KEPBox> boxesB = b->WorldBoxes();
  if (boxesA.size() != boxesB.size()) return false;
  const KEPVector3& offsetA = rootA->Placement();
  const KEPVector3& offsetB = rootB->Placement();
  for (std::size_t i = 0; i < boxesA.size(); ++i)
    for (int k = 0; k < 3; ++k)
      if (!Near(boxesA[i].at[k] - offsetA[k], boxesB[i].at[k] - offsetB[k]) ||
          !Near(boxesA[i].size[k], boxesB[i].size[k]))
        return false;
  return true;
}

/// The first property that differs, as "property NAME: A -> B", or empty.
std::string PropertyDifference(const KEPProductObject* a, const KEPProductObject* b) {
  // Sorted by key, so the first difference told is the first by property name, whatever order the
  // objects hold them in. A property on one side only leaves the other pointer null, shown as
  // none.
  std::map<std::string, std::pair<const std::string*, const std::string*>> both;
  for (const auto& [key, value] : a->Properties()) both[key].first = &value;
  for (const auto& [key, value] : b->Properties()) both[key].second = &value;
  // The id serves to match the objects and is not reported as a difference.
  both.erase("ProductId");
  for (const auto& [key, values] : both) {
    const auto [va, vb] = values;
    if (va && vb && *va == *vb) continue;
    const auto shown = [](const std::string* v) { return v ? Quoted(*v) : std::string("none"); };
    return "property " + key + ": " + shown(va) + " -> " + shown(vb);
  }
  return {};
}

/// True when an ancestor of `path` (under the root) is in `set`.
bool UnderOneOf(const std::string& path, const std::vector<std::string>& set) {
  // The '/' test keeps siblings apart: "Bike/Frame" covers "Bike/Frame/Tube" but not
  // "Bike/Frame2", and not itself.
  for (const std::string& top : set)
    if (path.size() > top.size() && path.compare(0, top.size(), top) == 0 &&
        path[top.size()] == '/')
      return true;
  return false;
}

}  // namespace

std::vector<ProductDifference> ProductDifferences(const KEPHostSession& session) {
  const std::vector<KEPProductObject*>& products = session.Model().Products();
  std::vector<ProductDifference> differences;
  if (products.size() < 2) return differences;
  const KEPProductObject* context = products.front();
  std::vector<std::pair<std::string, Indexed>> ours;
  Index(context, "", ours);
  for (std::size_t p = 1; p < products.size(); ++p) {
    const KEPProductObject* compared = products[p];
    std::vector<std::pair<std::string, Indexed>> theirs;
    Index(compared, "", theirs);
    std::unordered_map<std::string, const Indexed*> byIdentity;
    // The index points into theirs, which must not grow from here on. When several objects share
    // an identity, emplace keeps the first.
    for (const auto& [identity, indexed] : theirs) byIdentity.emplace(identity, &indexed);
    std::unordered_map<std::string, bool> matched;
    std::vector<std::string> missingTops;
    for (const auto& [identity, indexed] : ours) {
      const std::string path = context->Name() + "/" + indexed.underRoot;
      const auto found = byIdentity.find(identity);
      if (found == byIdentity.end()) {
        // If Wheel and its child Hub are both missing, "Bike/Wheel" is listed and "Bike/Wheel/Hub"
        // is added with listed false.
        differences.push_back(
            {Difference::OnlyInContext, path, {}, {}, !UnderOneOf(path, missingTops)});
        // Tops alone are enough here, as the prefix test reaches any depth below them.
        if (differences.back().listed) missingTops.push_back(path);
        continue;
      }
      // Marked even when the two turn out equal, since the pass over theirs takes every unmarked
      // identity as an extra object.
      matched[identity] = true;
      const KEPProductObject* other = found->second->object;
      std::string what;
      // One object gives at most one difference per compared product: a moved object is told as
      // "placement" and its properties are not looked at.
      if (!SamePlace(indexed.object, other, context, compared))
        what = "placement";
      else
        what = PropertyDifference(indexed.object, other);
      if (!what.empty())
        differences.push_back({Difference::Changed, path,
                               compared->Name() + "/" + found->second->underRoot, what, true});
    }
    std::vector<std::string> extraTops;
    for (const auto& [identity, indexed] : theirs) {
      if (matched.count(identity)) continue;
      const std::string path = compared->Name() + "/" + indexed.underRoot;
      differences.push_back(
          {Difference::OnlyInCompared, path, {}, {}, !UnderOneOf(path, extraTops)});
      if (differences.back().listed) extraTops.push_back(path);
    }
  }
  return differences;
}

}  // namespace kepnav
