// The fast route of the JSON of boxes (KEPJsonModelReader.h): simdjson's on-demand parser walks
// the text once and builds the data as it goes, holding it to every check of the checking reader,
// but telling no more than whether the file is good. Lines are never counted on this route.
//
// A file it does not take is read again by the checking reader, which finds the first error, its
// line and its message: so a good file costs one fast read, a bad one a fast read that stops early
// and the careful one. The fast route may therefore refuse what it cannot judge cheaply (a control
// character in a string, raw or escaped; nesting near the checking reader's limit): the checking
// reader then decides, and takes the file if it is good.
#pragma once

#include "KEPModelData.h"

#include <optional>
#include <string_view>

namespace KEPJsonFastReader {

/// The data of `text` when it is a good file; nothing when it is not, or may not be.
std::optional<KEPModelData> Read(std::string_view text);

}  // namespace KEPJsonFastReader
