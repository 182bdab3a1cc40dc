/*
 * Reads product data and gives the model readers' errors in kepnav's own form. A file passes
 * through the size limit, the reader of its format and, when a type map lies beside it, that map,
 * which changes the data in place. A failure at any of these stages ends the load with the error
 * alone.
 */
#include "ProductData.h"

#include "InputFile.h"
#include "KEPJsonModelReader.h"
#include "KEPModelFormats.h"
#include "KEPSessionLoader.h"
#include "KEPTypeMap.h"

#include <filesystem>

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
  // Goes straight to the JSON reader: neither the input limits nor a type map play a part here.
  return FromModel(KEPJsonModelReader::Read(text, file));
}

DataResult LoadProductDataFile(const std::string& path, const InputLimits& limits) {
  InputResult<std::string> text =
      ReadInputFile(path, limits.dataBytes, {"data file", "--max-data-size"});
  if (text.error) return DataResult::Failed(std::move(*text.error));
  KEPModelReadOptions options;
  options.maxTriangles = static_cast<std::size_t>(limits.modelTriangles);
  options.maxDepth = limits.modelDepth;
  options.deflection = limits.deflection;
  DataResult data = FromModel(KEPModelFormats::Read(*text.value, path, options));
  if (data.error) return data;
  // The finer types of the model's objects, when a map lies beside it (whatever the format).
  const std::string mapFile = KEPTypeMap::FileFor(path);
  // The error code keeps exists() from throwing; a map that cannot be looked up counts as none.
  std::error_code noMap;
  if (!std::filesystem::exists(mapFile, noMap)) return data;
  // The map is optional, but one that exists must be readable and within the data file's byte
  // limit, else the whole load fails.
  InputResult<std::string> map =
      ReadInputFile(mapFile, limits.dataBytes, {"type map", "--max-data-size"});
  if (map.error) return DataResult::Failed(std::move(*map.error));
  if (auto error = KEPTypeMap::Apply(*map.value, mapFile, *data.value))
    return DataResult::Failed({std::move(error->file), error->line, std::move(error->message)});
  return data;
}

std::optional<std::string> AddToSession(const ProductData& data, KEPHostSession& session) {
  return KEPSessionLoader::Add(data, session);
}

}  // namespace kepnav
