// The one way kepnav quotes a name or a text in what it says: in double quotes, with `"` and `\`
// escaped by a backslash, as the session language writes a quoted word. So a name holding quotes
// reads unambiguously, and a user can paste it back into a script.
#pragma once

#include <string>
#include <string_view>

namespace kepnav {

inline std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace kepnav
