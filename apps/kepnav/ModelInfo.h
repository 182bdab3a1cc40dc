// `kepnav info FILE`: what a model file holds, as a person deciding whether to open it asks: its
// format, the tree's counts by type, its meshes and triangles, its bounds and unit, and how long
// it took to read and load. The model is loaded into a session of its own, so that a file this
// prints is one every front end opens.
#pragma once

#include "InputLimits.h"

#include <iosfwd>
#include <string>

namespace kepnav {

/// 0 when the file was read and loaded, 2 (its error on `err`) when it was not.
int PrintModelInfo(const std::string& file, const InputLimits& limits, std::ostream& out,
                   std::ostream& err);

}  // namespace kepnav
