// What the 3D view draws: the geometry of every part that has a shape (made once per load and
// kept while the same objects are loaded), each part's path and whether it is seen, and the paths
// of the highlighted and selected objects. Built from the session after each action; it holds no
// platform object of its own (the geometry borrows the session's objects, to tell them apart).
//
// `boxes` are the boxes of the seen parts, for what works on boxes (a band around parts). A scene
// may be given as boxes alone (tests, a sketch): the view then makes its geometry from them.
#pragma once

#include "ViewCamera.h"
#include "ViewGeometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class KEPHostSession;

namespace kepnav::gui {

struct SceneBox {
  std::string path;  // the object whose box it is: what a pick on it picks
  Vec3 min;
  Vec3 max;
  bool compared = false;  // of a product compared with the context, drawn in a tint of its own
};

/// How a part is drawn: plain, in the highlighted set, or in the current selection (which wins).
enum class Mark { Plain, Highlighted, Selected };

/// A part of the geometry as the session has it now.
struct PartLook {
  std::string path;
  bool seen = true;       // it and its fathers are visible
  bool compared = false;  // of a product compared with the context
};

/// Compare's colour of an object while compare is on: only in the context, only in a compared
/// product, or in both with another placement or property value. None: drawn plain.
enum class Tint : std::uint8_t { None, OnlyInContext, OnlyInCompared, Changed };

struct Scene {
  std::vector<SceneBox> boxes;        // seen parts only
  std::vector<std::string> selected;  // paths of the current selection
  std::vector<std::string> highlighted;
  std::shared_ptr<const ViewGeometry> geometry;  // null: made from the boxes when shown
  std::vector<PartLook> looks;                   // one per part of the geometry
  std::unordered_map<std::string, Tint> tints;   // by object path; empty while compare is off

  /// The mark of an object: it is marked when it or one of its ancestors is.
  Mark MarkOf(const std::string& path) const;
  Mark MarkOf(const SceneBox& box) const { return MarkOf(box.path); }
  /// The tint of an object: its own.
  Tint TintOf(const std::string& path) const;
  Tint TintOf(const SceneBox& box) const { return TintOf(box.path); }
  /// The box around all boxes; none when there are none.
  std::optional<std::pair<Vec3, Vec3>> Bounds() const;
};

/// The scene of the session as it is now: every part with a shape, in product coordinates. The
/// geometry of `previous` is kept when it was made of the same objects.
Scene SceneOf(KEPHostSession& session, const Scene* previous = nullptr);

/// True when `path` is `ancestor` or lies under it.
bool IsUnder(const std::string& path, const std::string& ancestor);

}  // namespace kepnav::gui
