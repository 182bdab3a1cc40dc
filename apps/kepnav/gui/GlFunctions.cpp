/*
 * Expands the function list into one lookup per entry, asking for every name even after a miss,
 * while `missing` keeps just the first; Clear is looked up as "glClear".
 */
#include "GlFunctions.h"

namespace kepnav::gui {

bool GlFunctions::Load(const std::function<void*(const char*)>& resolve, std::string* missing) {
  bool all = true;
#define KEPNAV_GL_LOAD(type, name)                    \
  name = reinterpret_cast<type>(resolve("gl" #name)); \
  if (!name && all) {                                 \
    all = false;                                      \
    if (missing) *missing = "gl" #name;               \
  }
  KEPNAV_GL_FUNCTIONS(KEPNAV_GL_LOAD)
#undef KEPNAV_GL_LOAD
  return all;
}

}  // namespace kepnav::gui
