#include "KEPSO.h"

#include "KEPJournal.h"
#include "KEPKeptBlocks.h"
#include "KEPPathElement.h"

#include <algorithm>
#include <new>

KEPImplementPlatformClass(KEPSO, KEPBaseUnknown)
KEPImplementPlatformClass(KEPCSO, KEPSO)
KEPImplementPlatformClass(KEPHSO, KEPSO)

namespace {
constinit KEPKeptBlocks<sizeof(KEPSO)> g_setBlocks;
}  // namespace

KEPSO::~KEPSO() { Empty(); }

KEPSO* KEPSO::Make() { return ::new (g_setBlocks.Take()) KEPSO; }

// The editor's selection and highlight come here too: a block is a block, whatever set held it.
void KEPSO::operator delete(void* p, std::size_t size) noexcept { g_setBlocks.Give(p, size); }

int KEPSO::GetSize() const {
  const int size = static_cast<int>(_entries.size());
  KEPJournalCall(this, "GetSize").Returns(size);
  return size;
}

KEPBaseUnknown* KEPSO::operator[](int index) const {
  KEPBaseUnknown* entry = index >= 0 && index < static_cast<int>(_entries.size())
                              ? _entries[static_cast<std::size_t>(index)]
                              : nullptr;
  KEPJournalCall(this, "operator[]", index).Returns(entry);
  return entry;
}

void KEPSO::Append(KEPBaseUnknown* entry) {
  if (entry) entry->AddRef();
  _entries.push_back(entry);
}

void KEPSO::Empty() {
  // Released from a list of its own, since a release may reach back into this set.
  KEPSmallList<KEPBaseUnknown*, 2> entries;
  entries.TakeFrom(_entries);
  for (KEPBaseUnknown* entry : entries)
    if (entry) entry->Release();
  entries.clear();
  if (_entries.empty()) _entries.TakeFrom(entries);  // keeps the capacity for the next acquisition
}

void KEPSO::Remove(const KEPBaseUnknown* entry) {
  // Taken out first, then released, since a release may reach back into this set.
  KEPBaseUnknown* removed = nullptr;
  std::size_t count = 0;
  for (KEPBaseUnknown* e : _entries)
    if (e == entry) {
      removed = e;
      ++count;
    }
  if (count == 0) return;
  _entries.Remove(removed);
  if (removed)
    for (std::size_t i = 0; i < count; ++i) removed->Release();
}

void KEPCSO::AddElement(KEPBaseUnknown* object, int mode) {
  KEPJournalCall(this, "AddElement", object, mode);
  auto* path = dynamic_cast<KEPPathElement*>(object);
  if (path == nullptr) {
    if (object) Append(object);
    return;
  }
  auto* own = KEPPathElement::Make(path->Elements());
  Append(own);
  own->Release();
}
