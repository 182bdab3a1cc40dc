// KEPBaseUnknown: the reference-counted root of every platform object.
//
// A new object holds one reference, its creator's. Release gives one back; when the count reaches
// 0 during an event (see KEPEventLoop) the object is destroyed at the end of that event, never
// while a call into it may still be on the stack; outside any event, at once.
//
// The class allocation operators do not throw: when an allocation fails (or the session's fault
// switch makes it fail) operator new gives null and the new-expression skips the constructor.
//
// Convention of the stand-in: an object that the platform makes itself (its own bookkeeping, or an
// object it hands to a caller) is made with the global `::new`, which bypasses the class operators
// and so the allocation switch: that switch stands for a failure of the new-expressions of client
// and library code, and fails only those. A failure of a platform operation that makes an object
// is reached through that operation's fault switch instead (KEPFaults). Either way the object is
// destroyed by Release, through the class operator delete, which matches both allocations.
#pragma once

#include "KEPFastPath.h"
#include "KEPHostFramework_export.h"
#include "KEPSystemTypes.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class KEPMetaClass;

class KEPHOST_API KEPBaseUnknown {
 public:
  KEPBaseUnknown();
  /// A copy is a new object: its own count (1), its own serial.
  KEPBaseUnknown(const KEPBaseUnknown& other);
  /// Assignment copies nothing of the root: count and serial stay the target's.
  KEPBaseUnknown& operator=(const KEPBaseUnknown& other);

  virtual ~KEPBaseUnknown();
  // Identity: right after the destructor, in this order.
  virtual KEPMetaClass* GetMetaObject() const;
  virtual const char* IsA() const;
  /// Non-zero when the object is of the named class or of one of its registered ancestors.
  virtual int IsAKindOf(const char* className) const;

  static KEPMetaClass* MetaObject();
  static const char* ClassName();

  ULONG AddRef() { return ++_refCount; }
  /// Gives back one reference. Inline while it is not the last and nobody watches (the journal
  /// writes each Release): the count drops and nothing else happens.
  ULONG Release() {
    if (_refCount > 1 && KEPFastPath::On()) return --_refCount;
    return ReleaseOutOfLine();
  }
  ULONG RefCount() const { return _refCount; }

  static void* operator new(std::size_t size) noexcept;
  static void operator delete(void* p) noexcept;

  /// Serial unique in the process, shown in the journal beside the object's name.
  unsigned long Serial() const { return _serial; }
  /// The name the journal shows for this object ("Name#serial").
  virtual std::string JournalName() const;
  /// True from the moment the object's destruction has begun.
  bool IsBeingDestroyed() const { return _beingDestroyed; }
  /// Number of calls of the engine into this object that have not returned (KEPCallInProgress).
  unsigned CallsInProgress() const { return _callsInProgress; }

  /// Number of platform objects alive in the process.
  static long LiveObjects();
  /// While on, every object made is remembered until its destruction, so that a leak can be named
  /// and not only counted; turning it off forgets them all. Off (the default), it costs a test per
  /// object made or destroyed.
  static void TrackLiveObjects(bool on);
  /// The objects made while tracking was on, with a serial of at least `fromSerial`, and still
  /// alive, oldest first. Borrowed: valid until the next object is destroyed.
  static std::vector<const KEPBaseUnknown*> TrackedLiveObjects(unsigned long fromSerial = 0);
  /// The serial the next object made will have.
  static unsigned long NextSerial();
  /// Reserves a serial for an object that a short route keeps as a value (KEPFastPath): the serial
  /// and the live count move exactly as making the object would. The object is made later with
  /// the Reserved constructor, or its death is paid with ForgetReserved.
  static std::uint32_t ReserveSerial();
  /// The end of an object reserved and never made: the live count drops as its destruction's would.
  static void ForgetReserved();
  /// The object's dynamic class, readable ("ShowPropertiesCmd"), whatever its identity declares.
  std::string DynamicClassName() const;

 protected:
  /// The root of an object made with a serial reserved earlier (ReserveSerial): counted there.
  struct Reserved {
    std::uint32_t serial;
  };
  explicit KEPBaseUnknown(Reserved reserved);

 private:
  friend class KEPEventLoop;
  friend class KEPCallInProgress;
  ULONG ReleaseOutOfLine();
  void Destroy();

  // Three words with the table pointer: the root is in every platform object.
  ULONG _refCount = 1;
  // The serial in 32 bits on every platform, as unsigned long is on Windows: unique among the
  // first four billion objects of the process.
  std::uint32_t _serial;
  std::uint32_t _trackedAt = 0;  // 1 + its place among the tracked objects; 0: not tracked
  // Calls nest only as deep as the stack lets them: far fewer than 16 bits count.
  std::uint16_t _callsInProgress = 0;
  bool _beingDestroyed = false;
  bool _destroyQueued = false;
};

/// The frame of one call of the engine into an object (a command's Activate, Desactivate, Cancel
/// or BuildGraph, a guard, an action, a notification handler, an agent's valuation). While it
/// lives the object is not destroyed: a count that reaches 0 meanwhile waits for the end of the
/// event. The call must not be made into an object whose destruction has begun: debug builds
/// assert, and the frame then tests false so that the caller skips the call.
///
/// A call made through Run notes its callee when an exception leaves it, the innermost one first,
/// so that the engine, which catches the exception at the boundary of the event, knows whose call
/// it came out of (TakeUnwound). The note is taken by a handler that sees the exception, not by the
/// frame's destructor: a module linked with a runtime of its own counts only its own exceptions.
///
///   if (KEPCallInProgress call{command}) call.Run([&] { command->Activate(nullptr, nullptr); });
class KEPHOST_API KEPCallInProgress {
 public:
  // Inline: a frame is made around every guard, action and handler the engine calls.
  explicit KEPCallInProgress(KEPBaseUnknown* callee) : _pCallee(callee) {
    assert((callee == nullptr || !callee->_beingDestroyed) &&
           "the engine calls into an object whose destruction has begun");
    if (_pCallee != nullptr && _pCallee->_beingDestroyed) _pCallee = nullptr;
    assert((_pCallee == nullptr || _pCallee->_callsInProgress < UINT16_MAX) &&
           "calls nested deeper than the stack allows");
    if (_pCallee != nullptr) ++_pCallee->_callsInProgress;
  }
  ~KEPCallInProgress() {
    if (_pCallee != nullptr) --_pCallee->_callsInProgress;
  }
  KEPCallInProgress(const KEPCallInProgress&) = delete;
  KEPCallInProgress& operator=(const KEPCallInProgress&) = delete;
  /// False when there is no callee or its destruction has begun: the call is not to be made.
  explicit operator bool() const { return _pCallee != nullptr; }

  /// Makes the call into the callee; an exception from it is noted (see the class comment) and
  /// goes on.
  template <class Call>
  decltype(auto) Run(Call&& call) {
    try {
      return call();
    } catch (...) {
      NoteUnwound(_pCallee);
      throw;
    }
  }

  /// The callee of the innermost call that an exception left since the last call, or null;
  /// forgets it. The object is alive until the end of the event that made the call.
  static KEPBaseUnknown* TakeUnwound();

 private:
  static void NoteUnwound(KEPBaseUnknown* callee);

  KEPBaseUnknown* _pCallee;  // borrowed; null when the call is not to be made
};
