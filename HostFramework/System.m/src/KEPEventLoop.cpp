#include "KEPEventLoop.h"

#include "KEPBaseUnknown.h"

#include <cassert>
#include <vector>

namespace {
int g_depth = 0;
std::vector<KEPBaseUnknown*> g_releases;
std::vector<KEPBaseUnknown*> g_destructions;
KEPEventLoop::EndOfEventHook g_endOfEvent = nullptr;
}  // namespace

bool KEPEventLoop::InEvent() { return g_depth > 0; }
void KEPEventLoop::Enter() { ++g_depth; }

void KEPEventLoop::Leave() {
  assert(g_depth > 0 && "Leave without Enter");
  if (g_depth == 1) {
    if (g_endOfEvent) g_endOfEvent();
    Flush();
  }
  --g_depth;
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
  ++g_depth;
  while (HasPending()) {
    std::vector<KEPBaseUnknown*> releases;
    releases.swap(g_releases);
    for (KEPBaseUnknown* object : releases) object->Release();
    std::vector<KEPBaseUnknown*> destructions;
    destructions.swap(g_destructions);
    for (KEPBaseUnknown* object : destructions) {
      object->_destroyQueued = false;
      if (object->RefCount() == 0) object->Destroy();  // else it was taken again meanwhile
    }
  }
  --g_depth;
}
