#include "KEPPLMCatalogue.h"

#include "KEPIPLMChooser.h"
#include "KEPPLMDocument.h"

#include <algorithm>

namespace {
KEPPLMCatalogue* g_catalogue = nullptr;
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

std::string_view KEPPLMCatalogue::DocumentName::operator()(const KEPPLMDocument* document) const {
  return document->Name();
}

KEPPLMDocument* KEPPLMCatalogue::AddDocument(const std::string& name, const std::string& type,
                                             const std::string& identifier) {
  if (name.empty() || FindDocument(name) != nullptr) return nullptr;
  // ::new, not the class allocator: made by the platform itself (see KEPBaseUnknown.h).
  auto* document = ::new KEPPLMDocument(name, type, identifier);
  _documents.push_back(document);
  _documentsByName.Insert(document);
  return document;
}

KEPPLMDocument* KEPPLMCatalogue::FindDocument(const std::string& name) const {
  KEPPLMDocument* const* found = _documentsByName.Find(name);
  return found ? *found : nullptr;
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
  for (auto it = _choosers.rbegin(); it != _choosers.rend(); ++it)
    if ((*it)->IsVisible()) return *it;
  return nullptr;
}
