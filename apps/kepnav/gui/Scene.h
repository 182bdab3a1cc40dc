// What the 3D view draws: the boxes of the visible parts of every product structure, each with the
// path of the object a pick on it gives, and the paths of the highlighted and selected objects.
// Built from the session after each action; it holds no platform object.
#pragma once

#include "ViewCamera.h"

#include <cstdint>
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

/// How a box is drawn: plain, in the highlighted set, or in the current selection (which wins).
enum class Mark { Plain, Highlighted, Selected };

/// Compare's colour of an object while compare is on: only in the context, only in a compared
/// product, or in both with another placement or property value. None: drawn plain.
enum class Tint : std::uint8_t { None, OnlyInContext, OnlyInCompared, Changed };

struct Scene {
  std::vector<SceneBox> boxes;        // visible parts only
  std::vector<std::string> selected;  // paths of the current selection
  std::vector<std::string> highlighted;
  std::unordered_map<std::string, Tint> tints;  // by object path; empty while compare is off

  /// The mark of a box: an object is marked when it or one of its ancestors is.
  Mark MarkOf(const SceneBox& box) const;
  /// The tint of a box: its object's own.
  Tint TintOf(const SceneBox& box) const;
  /// The box around all boxes; none when there are none.
  std::optional<std::pair<Vec3, Vec3>> Bounds() const;
};

/// The scene of the session as it is now: the boxes of every object seen (it and its fathers
/// visible), in product coordinates.
Scene SceneOf(KEPHostSession& session);

/// True when `path` is `ancestor` or lies under it.
bool IsUnder(const std::string& path, const std::string& ancestor);

}  // namespace kepnav::gui
