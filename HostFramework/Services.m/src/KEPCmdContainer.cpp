/*
 * Holds one level of a menu tree and walks the levels below it. The container points at its first
 * child only; the others follow through each child's next link, so adding, describing and
 * searching all walk that chain. Nested containers are entered by recursion.
 */
#include "KEPCmdContainer.h"

#include "KEPCmdStarter.h"
#include "KEPJournal.h"

#include <utility>

KEPImplementPlatformClass(KEPCmdContainer, KEPCmdAccess)

namespace {
// Lists a container before its contents, one depth further in: a container holding one starter
// gives depth 0, then depth 1. An access that is neither starter nor container is listed as a
// separator.
void DescribeLevel(const KEPCmdAccess* first, int depth, std::vector<KEPMenuEntry>& entries) {
  for (const KEPCmdAccess* access = first; access != nullptr; access = access->Next()) {
    KEPMenuEntry entry;
    entry.depth = depth;
    entry.name = access->Name().Text();
    if (const auto* starter = dynamic_cast<const KEPCmdStarter*>(access)) {
      entry.kind = "starter";
      entry.command = starter->CommandName().Text();
      entries.push_back(std::move(entry));
    } else if (const auto* container = dynamic_cast<const KEPCmdContainer*>(access)) {
      entry.kind = "container";
      entries.push_back(std::move(entry));
      DescribeLevel(container->FirstChild(), depth + 1, entries);
    } else {
      entry.kind = "separator";
      entries.push_back(std::move(entry));
    }
  }
}

// Searches depth first, so a starter inside a container is found before one of the same name
// further along the level. It matches the starter's own name, not its command's. The result is
// lent, without a reference.
KEPCmdStarter* FindIn(const KEPCmdAccess* first, const std::string& name) {
  for (const KEPCmdAccess* access = first; access != nullptr; access = access->Next()) {
    if (auto* starter = dynamic_cast<KEPCmdStarter*>(const_cast<KEPCmdAccess*>(access));
        starter && starter->Name().View() == name)
      return starter;
    if (const auto* container = dynamic_cast<const KEPCmdContainer*>(access))
      if (KEPCmdStarter* found = FindIn(container->FirstChild(), name)) return found;
  }
  return nullptr;
}
}  // namespace

KEPCmdContainer::KEPCmdContainer(const KEPString& name, Persistence persistence)
    : KEPCmdAccess(name, persistence) {
  KEPJournalCall(this, "KEPCmdContainer", name, static_cast<int>(persistence));
}

// The link is cleared before the children are released, so code run by a release finds the
// container empty. A child referenced elsewhere survives, without an owner.
KEPCmdContainer::~KEPCmdContainer() { ReleaseChain(std::exchange(_pFirst, nullptr)); }

// With a null `after` the child goes to the end; otherwise it goes right behind `after`, which
// must be a direct child. With children A and C, adding B after A gives A, B, C.
HRESULT KEPCmdContainer::AddChild(KEPCmdAccess* child, KEPCmdAccess* after) {
  bool placed = false;
  if (after == nullptr) {
    if (_pFirst == nullptr) {
      placed = Place(child, this, _pFirst);
    } else {
      KEPCmdAccess* last = _pFirst;
      while (last->Next() != nullptr) last = last->Next();
      placed = last->SetNextQuiet(child);
    }
  } else {
    KEPCmdAccess* entry = _pFirst;
    while (entry != nullptr && entry != after) entry = entry->Next();
    placed = entry != nullptr && entry->SetNextQuiet(child);
  }
  // Refused calls are journalled too; only the returned status tells them apart.
  KEPJournalCall(this, "AddChild", child, after);
  return placed ? S_OK : E_FAIL;
}

KEPCmdAccess* KEPCmdContainer::GetFirstChild() const {
  KEPJournalCall(this, "GetFirstChild").Returns(_pFirst);
  return _pFirst;
}

std::vector<KEPMenuEntry> KEPCmdContainer::Describe() const {
  std::vector<KEPMenuEntry> entries;
  DescribeLevel(_pFirst, 0, entries);
  return entries;
}

KEPCmdStarter* KEPCmdContainer::FindStarter(const std::string& name) const {
  return FindIn(_pFirst, name);
}
