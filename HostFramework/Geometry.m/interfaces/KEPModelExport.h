// KEPModelExport: the product structures of a session as model data again, for a writer of the
// model-format library (KEPModelFormats::Write): every object as it is now (renamed, its
// placement, rotation and colour), each mesh once however many objects share it, and the boxes of
// an object that has them as a mesh of their own (12 triangles a box), so that the JSON of boxes
// can be written as a mesh format too.
#pragma once

#include "KEPHostFramework_export.h"
#include "KEPModelData.h"

#include <vector>

class KEPProductObject;

class KEPHOST_API KEPModelExport {
 public:
  /// The structures under `products` (borrowed), in tree order; the unit is the first root's.
  static KEPModelData Collect(const std::vector<KEPProductObject*>& products);
};
