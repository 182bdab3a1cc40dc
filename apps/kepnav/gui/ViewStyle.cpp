/*
 * Decides the colour and alpha each part is drawn with, from the scene's selection, marks and
 * tints and the view's style. Colouring works by part index, with the scene's looks and the
 * geometry's parts running in parallel. A sorted index of paths serves the opposite question,
 * which parts lie under a given path, and has to be built again when the looks change.
 */
#include "ViewStyle.h"

#include <algorithm>

namespace kepnav::gui {
namespace {

Rgba Opaque(const Rgb& c) { return {c[0], c[1], c[2], 255}; }

}  // namespace

Rgba PartColour(const Scene& scene, const ViewStyle& style, std::size_t i) {
  // An empty result is all zeros, and alpha 0 means not drawn.
  if (!scene.geometry || i >= scene.geometry->parts.size() || i >= scene.looks.size()) return {};
  const PartLook& look = scene.looks[i];
  if (!look.seen) return {};
  // An empty focus, with nothing isolated or selected, leaves every seen part at full strength.
  const std::vector<std::string>& focus = style.isolated.empty() ? scene.selected : style.isolated;
  if (style.others != Others::Shown && !focus.empty() &&
      std::none_of(focus.begin(), focus.end(),
                   [&](const std::string& f) { return IsUnder(look.path, f); })) {
    if (style.others == Others::Hidden) return {};
    const Rgb& c = scene.geometry->parts[i].colour;
    return {c[0], c[1], c[2], palette::kGhostAlpha};
  }
  // The order of these tests is the ranking: selection, hover, highlight, tint, then the model's
  // own colour.
  const Mark mark = scene.MarkOf(look.path);
  if (mark == Mark::Selected) return Opaque(palette::kSelection);
  if (!style.hovered.empty() && IsUnder(look.path, style.hovered)) return Opaque(palette::kHover);
  if (mark == Mark::Highlighted) return Opaque(palette::kHighlight);
  if (const Tint tint = scene.TintOf(look.path); tint != Tint::None)
    return Opaque(palette::TintColour(tint));
  return Opaque(scene.geometry->parts[i].colour);
}

std::vector<Rgba> PartColours(const Scene& scene, const ViewStyle& style) {
  const std::size_t parts = scene.geometry ? scene.geometry->parts.size() : 0;
  std::vector<Rgba> colours(parts, Rgba{0, 0, 0, 0});
  for (std::size_t i = 0; i < parts; ++i) colours[i] = PartColour(scene, style, i);
  return colours;
}

std::pair<std::size_t, std::size_t> PathIndex::Under(const std::string& path) const {
  // Every path under `path` sorts after it and before `path` followed by the character after '/'.
  const auto from =
      std::lower_bound(_sorted.begin(), _sorted.end(), path,
                       [](const auto& e, const std::string& p) { return e.first < p; });
  // The character after '/' is '0', so for "A/B" the range ends before "A/B0", which is past
  // "A/B/C".
  const std::string end = path + static_cast<char>('/' + 1);
  const auto to = std::lower_bound(from, _sorted.end(), end,
                                   [](const auto& e, const std::string& p) { return e.first < p; });
  return {static_cast<std::size_t>(from - _sorted.begin()),
          static_cast<std::size_t>(to - _sorted.begin())};
}

void PathIndex::Build(const Scene& scene) {
  _sorted.clear();
  _sorted.reserve(scene.looks.size());
  for (std::size_t i = 0; i < scene.looks.size(); ++i) _sorted.emplace_back(scene.looks[i].path, i);
  std::sort(_sorted.begin(), _sorted.end());
}

std::vector<std::size_t> PathIndex::PartsUnder(const std::string& path) const {
  std::vector<std::size_t> parts;
  if (path.empty()) return parts;
  const auto [from, to] = Under(path);
  // The range can also hold siblings such as "A/B-1", because '-' sorts before '/', so each path
  // is checked again.
  for (std::size_t k = from; k < to; ++k)
    if (IsUnder(_sorted[k].first, path)) parts.push_back(_sorted[k].second);
  return parts;
}

}  // namespace kepnav::gui
