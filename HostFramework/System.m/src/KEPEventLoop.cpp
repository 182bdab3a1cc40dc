#include "KEPEventLoop.h"

#include "KEPBaseUnknown.h"

#include <cassert>
#include <vector>

int KEPEventLoop::_depth = 0;

namespace {
std::vector<KEPBaseUnknown*> g_releases;
std::vector<KEPBaseUnknown*> g_destructions;
KEPEventLoop::EndOfEventHook g_endOfEvent = nullptr;
bool g_flushing = false;
std::vector<KEPBaseUnknown*> g_spareReleases;
std::vector<KEPBaseUnknown*> g_spareDestructions;
}  // namespace

void KEPEventLoop::Leave() {
  assert(_depth > 0 && "Leave without Enter");
  if (_depth == 1) {
    if (g_endOfEvent) g_endOfEvent();
    if (HasPending()) Flush();
  }
  --_depth;
}

void KEPEventLoop::ReleaseLater(KEPBaseUnknown* object) {
  if (object != nullptr) g_releases.push_back(object);
}

void KEPEventLoop::DestroyLater(KEPBaseUnknown* object) { g_destructions.push_back(object); }

bool KEPEventLoop::HasPending() { return !g_releases.empty() || !g_destructions.empty(); }

void KEPEventLoop::SetEndOfEventHook(EndOfEventHook hook) { g_endOfEvent = hook; }

void KEPEventLoop::Flush() {
  // The flush runs as an event of its own, so that what the destructors release or request is
  // queued and carried out in the next round rather than in the middle of a destructor.
  ++_depth;
  // The outermost flush carries out each round from spare lists that keep their capacity, so that
  // a steady run of events allocates nothing here; a flush within it has lists of its own.
  const bool outermost = !g_flushing;
  g_flushing = true;
  std::vector<KEPBaseUnknown*> ownReleases;
  std::vector<KEPBaseUnknown*> ownDestructions;
  std::vector<KEPBaseUnknown*>& releases = outermost ? g_spareReleases : ownReleases;
  std::vector<KEPBaseUnknown*>& destructions = outermost ? g_spareDestructions : ownDestructions;
  // An object with a call into it still on the stack (a flush asked from inside a hook) stays
  // queued, for a flush after that call has returned.
  std::vector<KEPBaseUnknown*> heldBack;
  while (HasPending()) {
    releases.swap(g_releases);
    for (KEPBaseUnknown* object : releases) object->Release();
    releases.clear();
    destructions.swap(g_destructions);
    for (KEPBaseUnknown* object : destructions) {
      if (object->RefCount() == 0 && object->CallsInProgress() > 0) {
        heldBack.push_back(object);
        continue;
      }
      object->_destroyQueued = false;
      if (object->RefCount() == 0) object->Destroy();  // else it was taken again meanwhile
    }
    destructions.clear();
  }
  g_destructions.insert(g_destructions.end(), heldBack.begin(), heldBack.end());
  if (outermost) g_flushing = false;
  --_depth;
}
