// KEPSessionLoader: adds a model, as the readers of the registry of model formats give it
// (KEPModelFormats, KEPModelData), to a session: its types, its product structures with their
// shapes, its documents to the catalogue. kepnav's loads and the test fixture's go through here.
#pragma once

#include "KEPHostFramework_export.h"
#include "KEPModelData.h"

#include <optional>
#include <string>

class KEPHostSession;

class KEPHOST_API KEPSessionLoader {
 public:
  /// Adds the whole model, or nothing: an error when a product or a document of the same name is
  /// already there, or the objects do not make product structures. The types, objects and
  /// documents are each added in one batch, in time linear in the model.
  static std::optional<std::string> Add(const KEPModelData& data, KEPHostSession& session);
};
