#include "KEPSO.h"

#include "KEPEventLoop.h"
#include "KEPJournal.h"
#include "KEPPathElement.h"

#include <algorithm>

KEPImplementPlatformClass(KEPSO, KEPBaseUnknown)
KEPImplementPlatformClass(KEPCSO, KEPSO)
KEPImplementPlatformClass(KEPHSO, KEPSO)

KEPSO::~KEPSO() { Empty(); }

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

void KEPSO::Empty() {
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
