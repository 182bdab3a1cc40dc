// The one way kepnav quotes a name or a text in what it says: in double quotes, with `"` and `\`
// escaped by a backslash, as the session language writes a quoted word. So a name holding quotes
// reads unambiguously, and a user can paste it back into a script. Graphviz reads quoted strings
// the same way, so the graphs escape their texts with it too.
#pragma once

#include <string>
#include <string_view>

namespace kepnav {

/// `text` with `"` and `\` escaped, without the quotes around it.
inline std::string Escaped(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    if (c == '"' || c == '\\') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

inline std::string Quoted(std::string_view text) { return "\"" + Escaped(text) + "\""; }

}  // namespace kepnav
