#include "TreeSearch.h"

#include "KEPProductObject.h"
#include "KEPSessionModel.h"

#include <algorithm>
#include <string_view>

namespace kepnav::gui {
namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

/// True when `text` holds `lowered` (already in lower case), the case of ASCII letters ignored.
bool Holds(std::string_view text, std::string_view lowered) {
  if (lowered.size() > text.size()) return false;
  return std::search(text.begin(), text.end(), lowered.begin(), lowered.end(),
                     [](char a, char b) { return Lower(a) == b; }) != text.end();
}

bool Matches(const KEPProductObject& object, std::string_view lowered) {
  if (Holds(object.Name(), lowered) || Holds(object.Type(), lowered)) return true;
  return std::any_of(object.Properties().begin(), object.Properties().end(), [&](const auto& p) {
    return Holds(p.first, lowered) || Holds(p.second, lowered);
  });
}

}  // namespace

TreeMatches FindInTree(const KEPSessionModel& model, const std::string& text, std::size_t limit) {
  TreeMatches found;
  if (text.empty()) return found;
  std::string lowered = text;
  std::transform(lowered.begin(), lowered.end(), lowered.begin(), Lower);
  // Depth first, in the order the tree lists them, without recursion: a structure may be deep.
  std::vector<const KEPProductObject*> stack(model.Products().rbegin(), model.Products().rend());
  while (!stack.empty()) {
    const KEPProductObject* object = stack.back();
    stack.pop_back();
    if (Matches(*object, lowered)) {
      if (found.objects.size() < limit) found.objects.push_back(object);
      ++found.total;
    }
    const auto& children = object->Children();
    stack.insert(stack.end(), children.rbegin(), children.rend());
  }
  return found;
}

}  // namespace kepnav::gui
