// KEPModelData: a model as a reader gives it, before any of it is in a session: product
// structures (typed objects, each with its boxes and placement), a table of types, and a
// catalogue of documents. Every reader of the model-format registry (KEPModelFormats) fills one;
// the session's loader adds it to the session whole or not at all.
#pragma once

#include "KEPHostFramework_export.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

struct KEPTypeSpec {
  std::string type;
  std::string parent;  // empty: a root type
};

/// An axis-aligned box: its lowest corner and its sizes (each > 0).
struct KEPBoxSpec {
  std::array<double, 3> at{};
  std::array<double, 3> size{};
};

struct KEPObjectSpec {
  static constexpr std::size_t kNoParent = static_cast<std::size_t>(-1);
  std::string name;
  std::string type;
  /// The index of the parent in KEPModelData::objects (parents come before their children), or
  /// kNoParent for a product structure's root.
  std::size_t parent = kNoParent;
  std::vector<KEPBoxSpec> boxes{};    // in the coordinates of its father, before the placement
  std::array<double, 3> placement{};  // moves the object's boxes and its children
};

struct KEPDocumentSpec {
  std::string name;
  std::string type;
  std::string id;
};

struct KEPHOST_API KEPModelData {
  std::vector<KEPTypeSpec> types;
  std::vector<KEPObjectSpec> objects;
  std::vector<KEPDocumentSpec> documents;

  /// "Bike/Frame/TopTube": the path of objects[index], made on demand.
  std::string PathOf(std::size_t index) const;
};
