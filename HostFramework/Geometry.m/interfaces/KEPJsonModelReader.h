// KEPJsonModelReader: the reader of the JSON of boxes, the fast format of the tests and samples:
//
//   { "types":     { "Part": null, "Wheel": "Part" },          type -> parent type, or null
//     "products":  [ { "name": "Bike", "type": "Product",
//                      "children": [ { "name": "Frame", "type": "Part",
//                                      "placement": [0, 0, 0],        optional offset
//                                      "boxes": [ { "at": [0, 0, 0], "size": [1, 2, 3] } ] } ] } ],
//     "documents": [ { "name": "Bike-Drawing", "type": "Drawing", "id": "DOC-0001" } ] }
//
// The first product is the context (the edited product). The whole text is checked before anything
// of it is used: on an error the caller gets the file, the line and what was expected, and no data.
// The text is one JSON value and nothing after it; a NUL byte and a key given twice in an object
// are refused. Reading takes time and memory in proportion to the text: no object keeps its path.
//
// Two routes read the same files alike: where the build has simdjson, a good file is read on its
// on-demand parser, which counts no lines; a file it does not take (every bad one) is read on the
// checking route, which finds the first error and its line. A build without simdjson (Windows) has
// the checking route alone.
#pragma once

#include "KEPHostFramework_export.h"
#include "KEPModelResult.h"

#include <string>
#include <string_view>

class KEPHOST_API KEPJsonModelReader {
 public:
  /// Reads and checks `text`; `file` names it in errors.
  static KEPModelResult Read(std::string_view text, const std::string& file);
  /// The same on the checking route alone, whatever the build: what tests hold the fast route to.
  static KEPModelResult ReadCheckingOnly(std::string_view text, const std::string& file);
  /// Whether `text` looks like this format (its first character that is not white space opens
  /// an object): the registry's test of content.
  static bool LooksLike(std::string_view text);
};
