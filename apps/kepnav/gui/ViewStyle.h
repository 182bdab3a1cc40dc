// How the 3D view colours its parts: the model's colour, the tints a comparison gives (while
// compare is on), the highlighted set, the pre-highlight
// under the cursor and the selection (which wins), and what becomes of the parts outside the focus
// (the isolated paths, or else the selection): shown, ghosted or hidden.
#pragma once

#include "Scene.h"
#include "ViewGeometry.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace kepnav::gui {

/// What becomes of the parts outside the focus.
enum class Others { Shown, Ghosted, Hidden };

struct ViewStyle {
  Others others = Others::Shown;
  std::vector<std::string> isolated;  // the focus; empty: the selection
  std::string hovered;                // the part under the cursor, pre-highlighted
};

namespace palette {
constexpr Rgb kPlain = kDefaultColour;
constexpr Rgb kHighlight{40, 170, 90};
constexpr Rgb kSelection{255, 140, 0};
constexpr Rgb kHover{0, 190, 230};
constexpr std::uint8_t kGhostAlpha = 60;
/// Compare's colours (Scene::tints); kPlain for Tint::None.
constexpr Rgb TintColour(Tint tint) {
  switch (tint) {
    case Tint::OnlyInContext:
      return {50, 110, 230};
    case Tint::OnlyInCompared:
      return {200, 60, 170};
    case Tint::Changed:
      return {225, 190, 20};
    case Tint::None:
      break;
  }
  return kPlain;
}
}  // namespace palette

/// Each part's colour as drawn (one per part of the scene's geometry), and one part's.
std::vector<Rgba> PartColours(const Scene& scene, const ViewStyle& style);
Rgba PartColour(const Scene& scene, const ViewStyle& style, std::size_t part);

/// The parts of a scene by path, so that the parts under an object are found without visiting
/// every part: a hover over one part of a million recolours that part alone.
class PathIndex {
 public:
  void Build(const Scene& scene);
  /// The parts whose path is `path` or lies under it.
  std::vector<std::size_t> PartsUnder(const std::string& path) const;

 private:
  std::pair<std::size_t, std::size_t> Under(const std::string& path) const;
  std::vector<std::pair<std::string, std::size_t>> _sorted;
};

}  // namespace kepnav::gui
