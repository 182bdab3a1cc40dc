// KEPFastPath: whether anyone watches the platform's bookkeeping. While the journal is off and no
// failable call is armed or listed (KEPFaults), nobody can see the Release and destruction lines,
// the call of a getter or which call of an operation this is; the hot operations (a pick, its
// getters, the end of its event) may then take shorter routes, as long as what stays observable
// (serials, live-object counts, the order and arguments of hooks, the session's events) is the
// same as on the long route. One inline load and branch.
//
// The shortest routes keep something as a value that the long route makes an object of (a pick's
// path): its serial and its place in the live count are reserved when the long route would have
// made it, and it is made for real as soon as somebody could tell the difference. Settle makes
// what a read may see (a value held, a highlight); SettleAll also what a watcher may see (a
// death owed to the end of the event, which the journal would show). A watcher that starts
// watching settles everything first, so that it sees from then on what it would have seen
// watching throughout.
#pragma once

#include "KEPHostFramework_export.h"

class KEPHOST_API KEPFastPath {
 public:
  /// Who watches: each sets its bit while it does.
  enum Watcher : unsigned char { Journal = 1, Faults = 2 };

  /// True when nobody watches.
  static bool On() { return _watchers == 0; }
  static void Watch(Watcher watcher, bool on) {
    if (on && (_watchers & watcher) == 0) SettleAll();
    _watchers = static_cast<unsigned char>(on ? (_watchers | watcher) : (_watchers & ~watcher));
  }

  // --- Values kept instead of objects ----------------------------------------------------------
  /// What makes them real: `all` false, the values that reads may see; true, also the owed deaths.
  using Settler = void (*)(bool all);
  static void SetSettler(Settler settler) { _pSettler = settler; }
  /// Noted by the short route when it keeps a value, or owes a death, that a settler makes real.
  static void NoteValueKept(bool kept) { _valueKept = kept; }
  static void NoteDeathOwed(bool owed) { _deathOwed = owed; }
  static bool ValueKept() { return _valueKept; }
  /// Makes the kept value real, if there is one (before a read that might see it).
  static void Settle() {
    if (_valueKept) _pSettler(false);
  }
  /// Makes the kept value and the owed deaths real (before somebody starts to watch).
  static void SettleAll() {
    if (_valueKept || _deathOwed) _pSettler(true);
  }

 private:
  static unsigned char _watchers;
  static bool _valueKept;
  static bool _deathOwed;
  static Settler _pSettler;
};
