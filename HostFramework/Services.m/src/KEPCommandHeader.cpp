/*
 * Keeps the list of command headers, through which a name leads to the factory that makes the
 * command. Register adds to the list, the lookups search it from the front, and ClearList empties
 * it. Lookups lend their header: the list holds the reference.
 */
#include "KEPCommandHeader.h"

#include "KEPCommand.h"
#include "KEPJournal.h"

#include <utility>

namespace {
// One reference on each header, in registration order.
std::vector<KEPCommandHeader*>& List() {
  static std::vector<KEPCommandHeader*> headers;
  return headers;
}
}  // namespace

KEPImplementPlatformClass(KEPCommandHeader, KEPBaseUnknown)

KEPCommandHeader::KEPCommandHeader(const KEPString& name, Factory factory)
    : _name(name), _factory(std::move(factory)) {}

KEPCommandHeader::~KEPCommandHeader() = default;

// The journalled form of Find; `flag` goes into the journal and does not affect the search.
KEPCommandHeader* KEPCommandHeader::GetHeaderFromList(const KEPString& name, int flag) {
  KEPCommandHeader* header = Find(name);
  KEPJournalCall("KEPCommandHeader", "GetHeaderFromList", name, flag).Returns(header);
  return header;
}

KEPCommandHeader* KEPCommandHeader::Find(const KEPString& name) {
  for (KEPCommandHeader* header : List())
    if (header->_name == name) return header;
  return nullptr;
}

KEPCommandHeader* KEPCommandHeader::Register(const KEPString& name, Factory factory) {
  // An empty name, an empty factory or a name already taken gives null and leaves the list as it
  // was, so names stay unique and Find has at most one match.
  if (name.GetLengthInChar() == 0 || !factory || Find(name) != nullptr) return nullptr;
  // ::new, not the class allocator: made by the platform itself (see KEPBaseUnknown.h).
  auto* header = ::new KEPCommandHeader(name, std::move(factory));
  List().push_back(header);
  return header;
}

std::vector<std::string> KEPCommandHeader::Names() {
  std::vector<std::string> names;
  for (const KEPCommandHeader* header : List()) names.push_back(header->Name().Text());
  return names;
}

void KEPCommandHeader::ClearList() {
  std::vector<KEPCommandHeader*> headers;
  // The list is emptied before the first release, so code run by a header's destruction cannot
  // find a header that is already gone.
  headers.swap(List());
  for (KEPCommandHeader* header : headers) header->Release();
}

KEPCommand* KEPCommandHeader::CreateCommand() const { return _factory ? _factory() : nullptr; }
