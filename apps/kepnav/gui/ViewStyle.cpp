#include "ViewStyle.h"

#include <algorithm>

namespace kepnav::gui {
namespace {

Rgba Opaque(const Rgb& c) { return {c[0], c[1], c[2], 255}; }

}  // namespace

std::vector<Rgba> PartColours(const Scene& scene, const ViewStyle& style) {
  const std::size_t parts = scene.geometry ? scene.geometry->parts.size() : 0;
  std::vector<Rgba> colours(parts, Rgba{0, 0, 0, 0});
  const std::vector<std::string>& focus = style.isolated.empty() ? scene.selected : style.isolated;
  const bool focused = style.others != Others::Shown && !focus.empty();
  for (std::size_t i = 0; i < parts && i < scene.looks.size(); ++i) {
    const PartLook& look = scene.looks[i];
    if (!look.seen) continue;
    if (focused && std::none_of(focus.begin(), focus.end(),
                                [&](const std::string& f) { return IsUnder(look.path, f); })) {
      if (style.others == Others::Hidden) continue;
      const Rgb& c = scene.geometry->parts[i].colour;
      colours[i] = {c[0], c[1], c[2], palette::kGhostAlpha};
      continue;
    }
    const Mark mark = scene.MarkOf(look.path);
    const Tint tint = scene.TintOf(look.path);
    if (mark == Mark::Selected)
      colours[i] = Opaque(palette::kSelection);
    else if (!style.hovered.empty() && IsUnder(look.path, style.hovered))
      colours[i] = Opaque(palette::kHover);
    else if (mark == Mark::Highlighted)
      colours[i] = Opaque(palette::kHighlight);
    else if (tint != Tint::None)
      colours[i] = Opaque(palette::TintColour(tint));
    else
      colours[i] = Opaque(scene.geometry->parts[i].colour);
  }
  return colours;
}

}  // namespace kepnav::gui
