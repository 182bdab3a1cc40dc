#include "KEPPLMCatalogue.h"

#include "KEPIPLMChooser.h"
#include "KEPPLMDocument.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {
KEPPLMCatalogue* g_catalogue = nullptr;

/// The documents' names by their place in the catalogue, for its index.
struct DocumentKeys {
  const std::vector<KEPPLMDocument*>* documents;
  std::uint64_t Hash(std::uint32_t at) const { return KEPNameHash((*documents)[at]->Name()); }
  bool Same(std::uint32_t a, std::uint32_t b) const {
    return (*documents)[a]->Name() == (*documents)[b]->Name();
  }
};
}  // namespace

KEPPLMCatalogue::~KEPPLMCatalogue() {
  if (g_catalogue == this) g_catalogue = nullptr;
  // Choosers first: they may hold chosen documents, which then go with the catalogue's own.
  for (KEPIPLMChooser* chooser : _choosers) {
    --chooser->_platformReferences;
    chooser->KEPBaseUnknown::Release();
  }
  for (KEPPLMDocument* document : _documents) document->Release();
}

void KEPPLMCatalogue::Install(KEPPLMCatalogue* catalogue) { g_catalogue = catalogue; }
KEPPLMCatalogue* KEPPLMCatalogue::Installed() { return g_catalogue; }

KEPPLMDocument* KEPPLMCatalogue::AddDocument(const std::string& name, const std::string& type,
                                             const std::string& identifier) {
  if (name.empty() || FindDocument(name) != nullptr || _documents.size() >= KEPPositionIndex::kNone)
    return nullptr;
  // ::new, not the class allocator: made by the platform itself (see KEPBaseUnknown.h).
  auto* document = ::new KEPPLMDocument(name, type, identifier);
  _documents.push_back(document);
  (void)_documentsByName.Insert(static_cast<std::uint32_t>(_documents.size() - 1),
                                DocumentKeys{&_documents});
  return document;
}

KEPPLMDocument* KEPPLMCatalogue::FindDocument(const std::string& name) const {
  const std::uint32_t at = _documentsByName.Find(
      KEPNameHash(name), [&](std::uint32_t i) { return _documents[i]->Name() == name; });
  return at == KEPPositionIndex::kNone ? nullptr : _documents[at];
}

void KEPPLMCatalogue::NoteChooser(KEPIPLMChooser* chooser) {
  if (chooser == nullptr) return;
  chooser->AddRef();
  ++chooser->_platformReferences;
  _choosers.push_back(chooser);
}

KEPIPLMChooser* KEPPLMCatalogue::LastChooser() const {
  return _choosers.empty() ? nullptr : _choosers.back();
}

KEPIPLMChooser* KEPPLMCatalogue::ShownChooser() const {
  // Newest first: with choosers A, B, C noted in that order and C hidden, a visible B is given
  // before A.
  for (auto it = _choosers.rbegin(); it != _choosers.rend(); ++it)
    if ((*it)->IsVisible()) return *it;
  return nullptr;
}
