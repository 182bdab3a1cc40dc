// How the 3D view colours its parts: the model's colour, the compare tint of a product compared
// with the context, the per-part tints a comparison gives, the highlighted set, the pre-highlight
// under the cursor and the selection (which wins), and what becomes of the parts outside the focus
// (the isolated paths, or else the selection): shown, ghosted or hidden.
#pragma once

#include "Scene.h"
#include "ViewGeometry.h"

#include <map>
#include <string>
#include <vector>

namespace kepnav::gui {

/// What becomes of the parts outside the focus.
enum class Others { Shown, Ghosted, Hidden };
/// The three colours a comparison gives a part: only in this product, only in the other, in
/// both but different.
enum class Tint { None, Added, Removed, Changed };

struct ViewStyle {
  Others others = Others::Shown;
  std::vector<std::string> isolated;  // the focus; empty: the selection
  std::map<std::string, Tint> tints;  // by path: the part and what lies under it
  std::string hovered;                // the part under the cursor, pre-highlighted
};

namespace palette {
constexpr Rgb kPlain = kDefaultColour;
constexpr Rgb kCompared{172, 160, 205};
constexpr Rgb kHighlight{40, 170, 90};
constexpr Rgb kSelection{255, 140, 0};
constexpr Rgb kHover{0, 190, 230};
constexpr Rgb kAdded{40, 110, 220};
constexpr Rgb kRemoved{215, 45, 45};
constexpr Rgb kChanged{200, 60, 200};
constexpr std::uint8_t kGhostAlpha = 60;
}  // namespace palette

/// Each part's colour as drawn (one per part of the scene's geometry).
std::vector<Rgba> PartColours(const Scene& scene, const ViewStyle& style);

}  // namespace kepnav::gui
