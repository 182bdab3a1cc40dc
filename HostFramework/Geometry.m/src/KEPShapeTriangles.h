// What an object is made of, as triangles in product coordinates: its own boxes (12 triangles
// each) and its own run of a mesh, placed; or, when it has neither (an assembly), what its children
// are made of. A part is not made of its faces again: they are runs of its own mesh, or boxes on
// its side. For KEPGeometryServices; explicitly stacked, as a structure may be deeper than the call
// stack would like.
#pragma once

#include "KEPGeometryServices.h"

#include <vector>

class KEPProductObject;

/// Appends the triangles of `object` (null: none) to `out`.
void KEPAppendShapeTriangles(const KEPProductObject* object,
                             std::vector<KEPGeometryServices::Triangle>& out);
