// KEPFastPath: whether anyone watches the platform's bookkeeping. While the journal is off and no
// failable call is armed or listed (KEPFaults), nobody can see the Release and destruction lines,
// the call of a getter or which call of an operation this is; the hot operations (a pick, its
// getters, the end of its event) may then take shorter routes, as long as what stays observable
// (serials, live-object counts, the order and arguments of hooks, the session's events) is the
// same as on the long route. One inline load and branch.
#pragma once

#include "KEPHostFramework_export.h"

class KEPHOST_API KEPFastPath {
 public:
  /// Who watches: each sets its bit while it does.
  enum Watcher : unsigned char { Journal = 1, Faults = 2 };

  /// True when nobody watches.
  static bool On() { return _watchers == 0; }
  static void Watch(Watcher watcher, bool on) {
    _watchers = static_cast<unsigned char>(on ? (_watchers | watcher) : (_watchers & ~watcher));
  }

 private:
  static unsigned char _watchers;
};
