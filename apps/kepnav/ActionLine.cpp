/*
 * Expands a line shape into the words of a session line, keeping fixed tokens and replacing
 * placeholders with the caller's words.
 */
#include "ActionLine.h"

namespace kepnav::line_detail {

std::vector<std::string> Fill(const LineShape& shape, std::span<const std::string_view> given,
                              std::span<const std::string> list) {
  std::vector<std::string> words;
  words.reserve(given.size() + list.size() + 2);
  // Advances at each `_` without a bounds check; `Words` matches the count at compile time.
  std::size_t next = 0;
  shape.EachToken([&](std::string_view token) {
    if (token == "_")
      words.emplace_back(given[next++]);
    else if (token == "...")
      words.insert(words.end(), list.begin(), list.end());
    else
      words.emplace_back(token);
  });
  return words;
}

}  // namespace kepnav::line_detail
