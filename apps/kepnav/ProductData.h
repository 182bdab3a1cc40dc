// kepnav's product data: the models of the stand-in's readers (KEPModelData, read through the
// registry of model formats, KEPModelFormats), with the errors kepnav gives for all its input.
// The first product is the context (the edited product); on an error the caller gets the file, the
// line and what was expected, and no data.
#pragma once

#include "InputLimits.h"
#include "InputResult.h"
#include "KEPModelData.h"

#include <optional>
#include <string>
#include <string_view>

class KEPHostSession;

namespace kepnav {

using TypeSpec = KEPTypeSpec;
using BoxSpec = KEPBoxSpec;
using ObjectSpec = KEPObjectSpec;
using DocumentSpec = KEPDocumentSpec;
using ProductData = KEPModelData;
using DataResult = InputResult<ProductData>;

/// Reads and checks the text of a data file in the JSON of boxes; `file` names it in errors.
DataResult ParseProductData(std::string_view text, const std::string& file);
/// Reads the file (a regular file no larger than `limits.dataBytes`) in its format, which the
/// registry chooses by its content and extension, and checks it.
DataResult LoadProductDataFile(const std::string& path, const InputLimits& limits = {});

/// Adds the types, objects and documents to the session. An error (nothing added) when a product
/// or a document of the same name is already there.
std::optional<std::string> AddToSession(const ProductData& data, KEPHostSession& session);

/// The data used when the user names none: the sample bike, its second revision, a catalogue.
const ProductData& DefaultProductData();

}  // namespace kepnav
