// KEPTypeMap: the finer types of a model's objects, from a small text file kept beside the model
// (`bike.step.types` beside `bike.step`). Readers type objects by structure alone (Assembly,
// Part, Face); the map gives them the types their commands look for (Tube, Fastener), so that a
// model read from any format behaves as one written with those types. It is applied after the
// reader, to whatever format the model came in.
//
// The file, line by line (blank lines and `#` comments are skipped):
//   TYPE : PARENT     declares TYPE, a kind of PARENT (a type of the model or declared here)
//   TYPE :            declares TYPE, a root type
//   PATTERN = TYPE    an object whose name matches PATTERN takes TYPE (a type of the model or
//                     declared here); `*` matches any run of characters, `?` any one, the rest
//                     itself, case and spaces counting
// An object takes the type of the first line whose pattern matches its name; an object that no
// line matches keeps its own. A declaration of a type the model has already must give it the
// same parent.
#pragma once

#include "KEPHostFramework_export.h"
#include "KEPModelData.h"
#include "KEPModelResult.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class KEPHOST_API KEPTypeMap {
 public:
  /// Where the map of the model in `modelFile` lies: the same name with `.types` after it.
  static std::string FileFor(const std::string& modelFile);
  /// Reads the map in `text` (`file` names it in errors) and gives `model` its types: the first
  /// error, with the line it is on and what was expected there, and `model` unchanged; or none,
  /// and every object typed by the map.
  [[nodiscard]] static std::optional<KEPModelError> Apply(std::string_view text,
                                                          const std::string& file,
                                                          KEPModelData& model);
  /// Applies the map beside `modelFile` (FileFor), when there is one, as Apply does; none when
  /// there is no map, or it applied. A map that cannot be read, or is larger than kMaxBytes (a
  /// map is a few lines: a larger file is not one), is refused with its name.
  [[nodiscard]] static std::optional<KEPModelError> ApplyBeside(const std::string& modelFile,
                                                                KEPModelData& model);
  static constexpr std::size_t kMaxBytes = 1 << 20;
  /// Whether `name` matches `pattern` (see above).
  static bool Matches(std::string_view pattern, std::string_view name);
};
