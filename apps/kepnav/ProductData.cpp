#include "ProductData.h"

#include "InputFile.h"
#include "KEPJsonModelReader.h"
#include "KEPModelFormats.h"
#include "KEPSessionLoader.h"

namespace kepnav {
namespace {

/// The reader's answer as kepnav's readers give theirs.
DataResult FromModel(KEPModelResult read) {
  if (read.error)
    return DataResult::Failed(
        {std::move(read.error->file), read.error->line, std::move(read.error->message)});
  return {std::move(read.value), std::nullopt};
}

}  // namespace

DataResult ParseProductData(std::string_view text, const std::string& file) {
  return FromModel(KEPJsonModelReader::Read(text, file));
}

DataResult LoadProductDataFile(const std::string& path, const InputLimits& limits) {
  InputResult<std::string> text =
      ReadInputFile(path, limits.dataBytes, {"data file", "--max-data-size"});
  if (text.error) return DataResult::Failed(std::move(*text.error));
  return FromModel(KEPModelFormats::Read(*text.value, path));
}

std::optional<std::string> AddToSession(const ProductData& data, KEPHostSession& session) {
  return KEPSessionLoader::Add(data, session);
}

}  // namespace kepnav
