#include "KEPBaseUnknown.h"

#include "KEPEventLoop.h"
#include "KEPFaults.h"
#include "KEPJournal.h"
#include "KEPMetaClass.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <memory>
#include <new>
#include <typeinfo>
#include <utility>

#if defined(__GNUG__)
#include <cxxabi.h>
#endif

namespace {
long g_liveObjects = 0;
std::uint32_t g_nextSerial = 1;  // as the objects keep it (see KEPBaseUnknown.h)
KEPMetaClass* g_rootMetaObject = nullptr;
// The tracked objects, in no order: each knows its place, so that leaving is a swap with the last.
bool g_tracking = false;
std::vector<KEPBaseUnknown*>* g_pTracked = nullptr;  // made when tracking first starts
KEPBaseUnknown* g_unwound = nullptr;                 // see KEPCallInProgress::TakeUnwound
}  // namespace

KEPBaseUnknown::KEPBaseUnknown() : _serial(g_nextSerial++) {
  ++g_liveObjects;
  if (g_tracking) {
    g_pTracked->push_back(this);
    _trackedAt = static_cast<std::uint32_t>(g_pTracked->size());
  }
}

KEPBaseUnknown::KEPBaseUnknown(Reserved reserved) : _serial(reserved.serial) {
  if (g_tracking) {
    g_pTracked->push_back(this);
    _trackedAt = static_cast<std::uint32_t>(g_pTracked->size());
  }
}

KEPBaseUnknown::KEPBaseUnknown(const KEPBaseUnknown& /*other*/) : KEPBaseUnknown() {}

std::uint32_t KEPBaseUnknown::ReserveSerial() {
  ++g_liveObjects;
  return g_nextSerial++;
}

void KEPBaseUnknown::ForgetReserved() { --g_liveObjects; }

KEPBaseUnknown& KEPBaseUnknown::operator=(const KEPBaseUnknown& /*other*/) { return *this; }

KEPBaseUnknown::~KEPBaseUnknown() {
  // An object may end with its scope (a filter held by value) as long as nobody but its creator
  // holds a reference to it.
  assert((_refCount <= 1 || _beingDestroyed) &&
         "an object still referenced elsewhere is being deleted");
  assert(_callsInProgress == 0 && "destroyed while a call of the engine into it is on the stack");
  --g_liveObjects;
  if (_trackedAt != 0) {
    KEPBaseUnknown* last = g_pTracked->back();
    (*g_pTracked)[_trackedAt - 1] = last;
    last->_trackedAt = _trackedAt;
    g_pTracked->pop_back();
  }
}

void KEPBaseUnknown::TrackLiveObjects(bool on) {
  if (on == g_tracking) return;
  // What a short route kept as a value is made before: made after, it would be tracked.
  KEPFastPath::SettleAll();
  g_tracking = on;
  if (on) {
    if (g_pTracked == nullptr) g_pTracked = new std::vector<KEPBaseUnknown*>;
    return;
  }
  for (KEPBaseUnknown* object : *g_pTracked) object->_trackedAt = 0;
  g_pTracked->clear();
}

unsigned long KEPBaseUnknown::NextSerial() { return g_nextSerial; }

std::vector<const KEPBaseUnknown*> KEPBaseUnknown::TrackedLiveObjects(unsigned long fromSerial) {
  KEPFastPath::SettleAll();  // the objects a short route owes are alive on the long route
  std::vector<const KEPBaseUnknown*> alive;
  if (g_pTracked != nullptr)
    for (const KEPBaseUnknown* object : *g_pTracked)
      if (object->_serial >= fromSerial) alive.push_back(object);
  std::sort(alive.begin(), alive.end(), [](const KEPBaseUnknown* a, const KEPBaseUnknown* b) {
    return a->_serial < b->_serial;
  });
  return alive;
}

KEPMetaClass* KEPBaseUnknown::MetaObject() {
  KEPJournalMetaObjectCall("KEPBaseUnknown");
  if (g_rootMetaObject == nullptr)
    g_rootMetaObject =
        fct_RetrieveMetaObject("KEPBaseUnknown", TypeOfClass_Implementation, nullptr, "KEPNull",
                               "HostFramework", static_cast<long>(sizeof(KEPBaseUnknown)));
  return g_rootMetaObject;
}

const char* KEPBaseUnknown::ClassName() { return MetaObject()->_pClassName; }
KEPMetaClass* KEPBaseUnknown::GetMetaObject() const { return MetaObject(); }
const char* KEPBaseUnknown::IsA() const { return ClassName(); }
int KEPBaseUnknown::IsAKindOf(const char* className) const {
  return GetMetaObject()->IsAKindOf(className);
}

ULONG KEPBaseUnknown::ReleaseOutOfLine() {
  assert(_refCount > 0 && "Release without a reference");
  if (_refCount == 0) return 0;
  --_refCount;
  // Written before a destruction that the release may cause, so that the journal reads
  // "Release() -> 0" then "destroy(...)".
  if (KEPJournal::IsOn()) KEPJournal::AddRelease(this, _refCount);
  if (_refCount > 0) return _refCount;
  if (_beingDestroyed) return 0;  // a reference taken and given back inside the destructor
  // A call into the object still on the stack: it goes once the call has returned and an event
  // (or a flush) ends.
  if (KEPEventLoop::InEvent() || _callsInProgress > 0) {
    if (!_destroyQueued) {
      _destroyQueued = true;
      KEPEventLoop::DestroyLater(this);
    }
    return 0;
  }
  Destroy();
  return 0;
}

void KEPBaseUnknown::Destroy() {
  assert(_callsInProgress == 0 && "destroyed while a call of the engine into it is on the stack");
  _beingDestroyed = true;
  if (KEPJournal::IsOn()) KEPJournal::AddDestruction(this);
  delete this;
}

void KEPCallInProgress::NoteUnwound(KEPBaseUnknown* callee) {
  if (g_unwound == nullptr) g_unwound = callee;
}

KEPBaseUnknown* KEPCallInProgress::TakeUnwound() { return std::exchange(g_unwound, nullptr); }

void* KEPBaseUnknown::operator new(std::size_t size) noexcept {
  if (!KEPAllocationCounter::Allow()) return nullptr;
  return ::operator new(size, std::nothrow);
}

void KEPBaseUnknown::operator delete(void* p) noexcept { ::operator delete(p); }

std::string KEPBaseUnknown::JournalName() const { return DynamicClassName(); }

std::string KEPBaseUnknown::DynamicClassName() const {
  const char* raw = typeid(*this).name();
#if defined(__GNUG__)
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(raw, nullptr, nullptr, &status), std::free);
  if (status == 0 && demangled) return demangled.get();
#endif
  return raw;
}

long KEPBaseUnknown::LiveObjects() { return g_liveObjects; }
