#include "PatternGuide.h"

#include "KEPBaseUnknown.h"
#include "KEPMetaClass.h"

#include <nlohmann/json.hpp>

#include <cassert>

namespace kepnav {

namespace {
/// The text at `key` of a JSON object, or empty.
std::string Text(const nlohmann::json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

/// The guides of the list's entries. The list is ours and checked when the build is configured;
/// what does not fit is left out rather than trusted.
std::vector<PatternGuide> ReadGuides(const char* text) {
  const nlohmann::json list = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  assert(list.is_array() && "docs/patterns/patterns.json is a list of objects");
  std::vector<PatternGuide> guides;
  if (!list.is_array()) return guides;
  for (const nlohmann::json& entry : list) {
    if (!entry.is_object()) continue;
    PatternGuide guide{Text(entry, "class"), Text(entry, "pattern"), {}, Text(entry, "outside")};
    const auto steps = entry.find("transitions");
    if (steps != entry.end() && steps->is_array())
      for (const nlohmann::json& step : *steps)
        if (step.is_object())
          guide.transitions.push_back({Text(step, "guard"), Text(step, "action")});
    guides.push_back(std::move(guide));
  }
  return guides;
}
}  // namespace

const PatternGuide* GuideFor(const KEPBaseUnknown& command) {
  static const std::vector<PatternGuide> guides = ReadGuides(PatternListJson());
  for (const KEPMetaClass* meta = command.GetMetaObject(); meta != nullptr; meta = meta->_pParent)
    for (const PatternGuide& guide : guides)
      if (guide.className == meta->_pClassName) return &guide;
  return nullptr;
}

}  // namespace kepnav
