// KEPEventLoop: the frame of one user event, and the delayed releases and destructions it owes.
//
// Every user action (a pick, a button, the start of a command) runs inside one event. Releases
// that drop an object's count to 0 during the event, and delayed-destruction requests, are kept
// and carried out when the outermost event ends; the loop repeats until nothing is left, since
// destructors make further requests. Requests made outside any event wait for the next event's
// end, or for Flush.
#pragma once

#include "KEPHostFramework_export.h"

#include <cassert>
#include <vector>

class KEPBaseUnknown;

/// A death owed for an object that a short route kept as a value and never made (KEPFastPath): it
/// waits in the destruction queue where the object's destruction would have, and is paid there.
/// The owner of the record keeps it alive until `pay` is called, once, by the flush.
struct KEPOwedDeath {
  /// Pays the death: frees what the value held and drops the live count (ForgetReserved), or, when
  /// the object was made meanwhile (`made`), destroys it (KEPEventLoop::DestroyMade).
  void (*pay)(KEPOwedDeath& death) = nullptr;
  /// The object made meanwhile, its count at 0, or null.
  KEPBaseUnknown* made = nullptr;
};

class KEPHOST_API KEPEventLoop {
 public:
  static bool InEvent() { return _depth > 0; }
  static void Enter() { ++_depth; }
  /// Leaving the outermost event flushes.
  static void Leave() {
    assert(_depth > 0 && "Leave without Enter");
    if (_depth == 1) LeaveOutermost();
    --_depth;
  }
  /// Gives back one reference on `object` at the end of the event.
  static void ReleaseLater(KEPBaseUnknown* object);
  /// Carries out every pending release and destruction now. Not to be called from inside an event.
  static void Flush();
  static bool HasPending() { return _pending; }
  /// Called by KEPBaseUnknown::Release when the count reaches 0 during an event.
  static void DestroyLater(KEPBaseUnknown* object);
  /// Queues an owed death (inside an event only), paid by the flush in the queue's order.
  static void OweDeath(KEPOwedDeath* death);
  /// For an owed death's object made meanwhile: its count becomes 0, its destruction queued through
  /// the owed death (not a place of its own in the queue).
  static void MakeDead(KEPBaseUnknown* object);
  /// Destroys an object made by MakeDead, as the flush destroys one queued.
  static void DestroyMade(KEPBaseUnknown* object);
  /// A hook run when an event ends, before the flush (the engine clears agents there).
  using EndOfEventHook = void (*)();
  static void SetEndOfEventHook(EndOfEventHook hook);

 private:
  static void LeaveOutermost();
  /// Carries out the queued releases and destructions in rounds, through `releases` and
  /// `destructions`, until none is left; what must wait goes through `heldBack` back to the queue.
  /// The three lists are empty before and after.
  static void FlushRounds(std::vector<KEPBaseUnknown*>& releases,
                          std::vector<KEPBaseUnknown*>& destructions,
                          std::vector<KEPBaseUnknown*>& heldBack);

  static int _depth;     // events entered and not left; the flush counts as one
  static bool _pending;  // releases or destructions are queued
};

/// RAII frame of one event.
class KEPEventScope {
 public:
  KEPEventScope() { KEPEventLoop::Enter(); }
  ~KEPEventScope() { KEPEventLoop::Leave(); }
  KEPEventScope(const KEPEventScope&) = delete;
  KEPEventScope& operator=(const KEPEventScope&) = delete;
};
