// A line built with fewer words than its shape has: it must not compile.
#include "ActionLine.h"

std::vector<std::string> PickWithoutPath() { return kepnav::Words<kepnav::BuiltLine::Pick>(); }
