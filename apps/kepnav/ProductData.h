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
#pragma once

#include <array>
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
  std::string path;  // "Bike/Frame"; parents come before their children
  std::string type;
  std::vector<BoxSpec> boxes;         // in the coordinates of its father, before the placement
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
};

struct DataError {
  std::string file;
  int line = 0;
  std::string message;
  std::string Describe() const;
};

struct DataResult {
  std::optional<ProductData> data;
  std::optional<DataError> error;
};

/// Reads and checks the text of a data file; `file` names it in errors.
DataResult ParseProductData(std::string_view text, const std::string& file);
/// Reads the file and checks it.
DataResult LoadProductDataFile(const std::string& path);

/// Adds the types, objects and documents to the session. An error (nothing added) when a product
/// or a document of the same name is already there.
std::optional<std::string> AddToSession(const ProductData& data, KEPHostSession& session);

/// The data used when the user names none: the sample bike, its second revision, a catalogue.
const ProductData& DefaultProductData();

}  // namespace kepnav
