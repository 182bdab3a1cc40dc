// Product structures and a document catalogue read from a JSON data file:
//
//   { "types":     { "Part": null, "Wheel": "Part" },          type -> parent type, or null
//     "products":  [ { "name": "Bike", "type": "Product",
//                      "children": [ { "name": "Frame", "type": "Part",
//                                      "placement": [0, 0, 0],        optional offset
//                                      "boxes": [ { "at": [0, 0, 0], "size": [1, 2, 3] } ] } ] } ],
//     "documents": [ { "name": "Bike-Drawing", "type": "Drawing", "id": "DOC-0001" } ] }
//
// The first product is the context (the edited product). The whole file is checked before anything
// of it is used: on an error the caller gets the file, the line and what was expected, and no data.
// The file is one JSON value and nothing after it; a NUL byte and a key given twice in an object
// are refused. Reading takes time and memory in proportion to the file: no object keeps its path.
#pragma once

#include "InputLimits.h"
#include "InputResult.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class KEPHostSession;

namespace kepnav {

struct TypeSpec {
  std::string type;
  std::string parent;  // empty: a root type
};

/// An axis-aligned box: its lowest corner and its sizes (each > 0).
struct BoxSpec {
  std::array<double, 3> at{};
  std::array<double, 3> size{};
};

struct ObjectSpec {
  static constexpr std::size_t kNoParent = static_cast<std::size_t>(-1);
  std::string name;
  std::string type;
  /// The index of the parent in ProductData::objects (parents come before their children), or
  /// kNoParent for a product structure's root.
  std::size_t parent = kNoParent;
  std::vector<BoxSpec> boxes{};       // in the coordinates of its father, before the placement
  std::array<double, 3> placement{};  // moves the object's boxes and its children
};

struct DocumentSpec {
  std::string name;
  std::string type;
  std::string id;
};

struct ProductData {
  std::vector<TypeSpec> types;
  std::vector<ObjectSpec> objects;
  std::vector<DocumentSpec> documents;

  /// "Bike/Frame/TopTube": the path of objects[index], made on demand.
  std::string PathOf(std::size_t index) const;
};

using DataResult = InputResult<ProductData>;

/// Reads and checks the text of a data file; `file` names it in errors.
DataResult ParseProductData(std::string_view text, const std::string& file);
/// Reads the file (a regular file no larger than `limits.dataBytes`) and checks it.
DataResult LoadProductDataFile(const std::string& path, const InputLimits& limits = {});

/// Adds the types, objects and documents to the session. An error (nothing added) when a product
/// or a document of the same name is already there.
std::optional<std::string> AddToSession(const ProductData& data, KEPHostSession& session);

/// The data used when the user names none: the sample bike, its second revision, a catalogue.
const ProductData& DefaultProductData();

}  // namespace kepnav
