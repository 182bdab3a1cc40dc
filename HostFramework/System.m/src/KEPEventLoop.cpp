#include "KEPEventLoop.h"

#include "KEPBaseUnknown.h"

#include <cassert>
#include <cstdint>
#include <vector>

int KEPEventLoop::_depth = 0;
bool KEPEventLoop::_pending = false;

namespace {
std::vector<KEPBaseUnknown*> g_releases;
std::vector<KEPBaseUnknown*> g_destructions;
KEPEventLoop::EndOfEventHook g_endOfEvent = nullptr;
bool g_flushing = false;
std::vector<KEPBaseUnknown*> g_spareReleases;
std::vector<KEPBaseUnknown*> g_spareDestructions;
std::vector<KEPBaseUnknown*> g_spareHeldBack;
// An owed death made when nothing was queued for destruction: first in the queue's order, it
// waits here rather than in the queue, and is paid before anything queued after it.
KEPOwedDeath* g_frontOwed = nullptr;
// Owed deaths waiting in g_destructions: while none does, a round reads its entries as objects.
int g_owedQueued = 0;

void PayFrontOwed() {
  if (KEPOwedDeath* death = g_frontOwed) {
    g_frontOwed = nullptr;
    death->pay(*death);
  }
}
}  // namespace

namespace {
// An owed death waits in the destruction queue as its record's address with the low bit set
// (records are aligned to more than that): one queue keeps the order of both.
KEPBaseUnknown* Tagged(KEPOwedDeath* death) {
  return reinterpret_cast<KEPBaseUnknown*>(reinterpret_cast<std::uintptr_t>(death) | 1U);
}
KEPOwedDeath* OwedDeath(KEPBaseUnknown* entry) {
  const auto word = reinterpret_cast<std::uintptr_t>(entry);
  return (word & 1U) != 0 ? reinterpret_cast<KEPOwedDeath*>(word & ~std::uintptr_t{1}) : nullptr;
}
}  // namespace

void KEPEventLoop::LeaveOutermost() {
  if (g_endOfEvent) g_endOfEvent();
  if (!_pending) return;
  // The end of a pick while nobody watches: one death owed, of an object never made, which runs
  // no destructor. Paid here, without the rounds of the flush.
  if (g_frontOwed != nullptr && g_frontOwed->made == nullptr && g_releases.empty() &&
      g_destructions.empty()) {
    _pending = false;
    return PayFrontOwed();
  }
  Flush();
}

void KEPEventLoop::ReleaseLater(KEPBaseUnknown* object) {
  if (object == nullptr) return;
  g_releases.push_back(object);
  _pending = true;
}

void KEPEventLoop::DestroyLater(KEPBaseUnknown* object) {
  g_destructions.push_back(object);
  _pending = true;
}

void KEPEventLoop::OweDeath(KEPOwedDeath* death) {
  assert(InEvent() && "a death is owed to the end of an event");
  if (g_frontOwed == nullptr && g_destructions.empty()) {
    g_frontOwed = death;
  } else {
    g_destructions.push_back(Tagged(death));
    ++g_owedQueued;
  }
  _pending = true;
}

void KEPEventLoop::MakeDead(KEPBaseUnknown* object) {
  object->_refCount = 0;
  object->_destroyQueued = true;
}

void KEPEventLoop::DestroyMade(KEPBaseUnknown* object) {
  object->_destroyQueued = false;
  if (object->RefCount() == 0) object->Destroy();  // else it was taken again meanwhile
}

void KEPEventLoop::SetEndOfEventHook(EndOfEventHook hook) { g_endOfEvent = hook; }

void KEPEventLoop::FlushRounds(std::vector<KEPBaseUnknown*>& releases,
                               std::vector<KEPBaseUnknown*>& destructions,
                               std::vector<KEPBaseUnknown*>& heldBack) {
  // An object with a call into it still on the stack (a flush asked from inside a hook) stays
  // queued, for a flush after that call has returned.
  while (!g_releases.empty() || !g_destructions.empty() || g_frontOwed != nullptr) {
    releases.swap(g_releases);
    for (KEPBaseUnknown* object : releases) object->Release();
    releases.clear();
    PayFrontOwed();  // before what the releases queued: it was owed before
    destructions.swap(g_destructions);
    const bool anyOwed = g_owedQueued != 0;
    g_owedQueued = 0;
    for (KEPBaseUnknown* object : destructions) {
      if (anyOwed)
        if (KEPOwedDeath* death = OwedDeath(object)) {
          death->pay(*death);
          continue;
        }
      if (object->RefCount() == 0 && object->CallsInProgress() > 0) {
        heldBack.push_back(object);
        continue;
      }
      object->_destroyQueued = false;
      if (object->RefCount() == 0) object->Destroy();  // else it was taken again meanwhile
    }
    destructions.clear();
  }
  if (heldBack.empty()) return;
  g_destructions.insert(g_destructions.end(), heldBack.begin(), heldBack.end());
  heldBack.clear();
}

void KEPEventLoop::Flush() {
  // The flush runs as an event of its own, so that what the destructors release or request is
  // queued and carried out in the next round rather than in the middle of a destructor.
  ++_depth;
  if (g_flushing) {
    // A flush within the flush has lists of its own.
    std::vector<KEPBaseUnknown*> releases;
    std::vector<KEPBaseUnknown*> destructions;
    std::vector<KEPBaseUnknown*> heldBack;
    FlushRounds(releases, destructions, heldBack);
  } else {
    // The outermost flush carries out each round from spare lists that keep their capacity, so
    // that a steady run of events allocates nothing here.
    g_flushing = true;
    // The common end of an event: one object to destroy or one death owed, nothing to release.
    // Carried out from a copy, as the first round would; what it queues goes through the rounds.
    if (g_releases.empty()) PayFrontOwed();  // first in the queue's order
    if (g_releases.empty() && g_destructions.size() == 1) {
      KEPBaseUnknown* object = g_destructions[0];
      if (KEPOwedDeath* death = OwedDeath(object)) {
        g_destructions.clear();
        g_owedQueued = 0;
        death->pay(*death);
      } else if (object->RefCount() == 0 && object->CallsInProgress() == 0) {
        g_destructions.clear();
        object->_destroyQueued = false;
        object->Destroy();
      }
    }
    if (!g_releases.empty() || !g_destructions.empty() || g_frontOwed != nullptr)
      FlushRounds(g_spareReleases, g_spareDestructions, g_spareHeldBack);
    g_flushing = false;
  }
  _pending = !g_releases.empty() || !g_destructions.empty() || g_frontOwed != nullptr;
  --_depth;
}
