// Fault switches: make every "null result of the platform" path reachable in tests. The session
// owns them (KEPHostSession::Faults); nothing but tests turns them on.
#pragma once

#include "KEPHostFramework_export.h"

#include <string>

struct KEPHOST_API KEPFaults {
  // Toolkit
  bool noFrame = false;
  bool noMainWindow = false;
  bool noDocumentWindow = false;
  // Engine
  bool noCurrentEditor = false;
  bool noCSO = false;
  bool noInitialState = false;
  /// A null entry put first into every set of paths an agent gives out.
  bool nullEntryInSets = false;
  /// The N-th class allocation from now fails (1 = the next one); 0 = none fails.
  long failAllocationAt = 0;
  // Chooser
  bool noChooserFactory = false;
  bool noChooser = false;
  /// 0: the chooser has its dialog; 1: GetChooserDialog fails; 2: it succeeds with no dialog.
  int noChooserDialog = 0;
  // Compare-viewer chain: 0 normal, 1 the step fails, 2 it succeeds without a result,
  // 3 (data-link object only) an object without the data-link interface.
  int editedHookFault = 0;
  int sacManagerFault = 0;
  int dataLinkFault = 0;
  bool namedViewerFails = false;
  // Services
  bool unboxFails = false;
  /// IsSelectionFromContext: 0 real answer, 1 forced true, 2 forced false, 3 the call fails.
  int contextAnswer = 0;

  static KEPFaults& Get();
  void Reset() { *this = KEPFaults{}; }
};

/// Counts class allocations and applies the allocation switch.
class KEPHOST_API KEPAllocationCounter {
 public:
  static long Count();
  /// Consumes one allocation: false when this one must fail.
  static bool Allow();
};
