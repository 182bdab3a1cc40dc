// The tree's search: the objects of every product structure whose name, type, or a property's name
// or value holds a text, in tree order. It reads the session's objects, not the tree's rows, so it
// finds what lies in branches nobody has opened.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class KEPProductObject;
class KEPSessionModel;

namespace kepnav::gui {

struct TreeMatches {
  std::vector<const KEPProductObject*> objects;  // the first `limit` matches, in tree order
  std::size_t total = 0;                         // how many objects match in all
};

/// The objects whose name, type, property name or property value holds `text`, ignoring the case
/// of ASCII letters; nothing for an empty text. At most `limit` are kept, all are counted.
TreeMatches FindInTree(const KEPSessionModel& model, const std::string& text, std::size_t limit);

}  // namespace kepnav::gui
