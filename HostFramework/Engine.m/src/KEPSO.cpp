#include "KEPSO.h"

#include "KEPEventLoop.h"
#include "KEPJournal.h"
#include "KEPKeptBlocks.h"
#include "KEPPathElement.h"

#include <algorithm>
#include <cassert>

KEPImplementPlatformClass(KEPSO, KEPBaseUnknown)
KEPImplementPlatformClass(KEPCSO, KEPSO)
KEPImplementPlatformClass(KEPHSO, KEPSO)

namespace {
constinit KEPKeptBlocks g_setBlocks{sizeof(KEPSO)};
}  // namespace

KEPSO::~KEPSO() { Empty(); }

KEPSO* KEPSO::Make() { return g_setBlocks.Make<KEPSO>(); }

// The editor's selection and highlight come here too: a block is a block, whatever set held it.
void KEPSO::operator delete(void* p, std::size_t size) noexcept { g_setBlocks.Give(p, size); }

int KEPSO::GetSize() const {
  KEPFastPath::Settle();
  const int size = static_cast<int>(_entries.size());
  KEPJournalCall(this, "GetSize").Returns(size);
  return size;
}

KEPBaseUnknown* KEPSO::operator[](int index) const {
  KEPFastPath::Settle();
  KEPBaseUnknown* entry = index >= 0 && index < static_cast<int>(_entries.size())
                              ? _entries[static_cast<std::size_t>(index)]
                              : nullptr;
  KEPJournalCall(this, "operator[]", index).Returns(entry);
  return entry;
}

void KEPSO::Empty() {
  KEPFastPath::Settle();
  if (_entries.empty()) return;
  // Inside an event a release destroys nothing (the last one queues the destruction for the end
  // of the event), so it cannot reach back into this set: the entries are released in place.
  if (KEPEventLoop::InEvent()) {
    for (KEPBaseUnknown* entry : _entries)
      if (entry) entry->Release();
    _entries.clear();
    return;
  }
  // Released from a list of its own, since a release may reach back into this set.
  KEPSmallList<KEPBaseUnknown*, 2> entries;
  entries.TakeFrom(_entries);
  for (KEPBaseUnknown* entry : entries)
    if (entry) entry->Release();
  entries.clear();
  if (_entries.empty()) _entries.TakeFrom(entries);  // keeps the capacity for the next acquisition
}

void KEPSO::Remove(const KEPBaseUnknown* entry) {
  KEPFastPath::Settle();
  // Taken out first, then released, since a release may reach back into this set.
  std::size_t count = 0;
  for (const KEPBaseUnknown* e : _entries) count += e == entry ? 1 : 0;
  if (count == 0) return;
  auto* removed = const_cast<KEPBaseUnknown*>(entry);
  if (count == 1 && _entries.back() == entry)
    _entries.pop_back();  // the last added, as a highlight taken back by its agent
  else
    _entries.Remove(removed);
  if (removed)
    for (std::size_t i = 0; i < count; ++i) removed->Release();
}

void KEPHSO::Empty() {
  KEPFastPath::Settle();
  _owners.clear();  // before the releases: what they may add back is noted anew
  KEPSO::Empty();
}

void KEPHSO::Remove(const KEPBaseUnknown* entry) {
  KEPFastPath::Settle();
  std::size_t count = 0;
  for (const KEPBaseUnknown* e : _entries) count += e == entry ? 1 : 0;
  if (count == 0) return;
  if (count == 1 && _entries.back() == entry) {
    // The last added, as a highlight taken back by its agent.
    _entries.pop_back();
    _owners.pop_back();
    if (entry) const_cast<KEPBaseUnknown*>(entry)->Release();
    return;
  }
  RemoveWhere([&](const KEPBaseUnknown* e, const void*) { return e == entry; });
}

void KEPHSO::RemoveOwnedBy(const void* owner) {
  if (owner == nullptr) return;
  KEPFastPath::Settle();
  RemoveWhere([&](const KEPBaseUnknown*, const void* o) { return o == owner; });
}

void KEPHSO::FillKept(KEPBaseUnknown* path) {
  assert(_kept && "a kept highlight to fill");
  path->AddRef();
  _entries.back() = path;
  _kept = false;
}

template <class Removes>
void KEPHSO::RemoveWhere(Removes removes) {
  assert(_owners.size() == _entries.size() && "every highlight is added with its owner");
  KEPSmallList<KEPBaseUnknown*, 2> removed;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < _entries.size(); ++i) {
    if (removes(_entries[i], _owners[i])) {
      removed.push_back(_entries[i]);
      continue;
    }
    _entries[kept] = _entries[i];
    _owners[kept] = _owners[i];
    ++kept;
  }
  while (_entries.size() > kept) _entries.pop_back();
  while (_owners.size() > kept) _owners.pop_back();
  for (KEPBaseUnknown* entry : removed)
    if (entry) entry->Release();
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
