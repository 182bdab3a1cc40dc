// Fault switches: make every "null result of the platform" path reachable in tests. The session
// owns them (KEPHostSession::Faults); nothing but tests turns them on.
//
// One mechanism: any platform operation that can fail asks Failure() on each call, under the name
// the journal gives it ("KEPFrmEditor::GetCSO"); FailCall makes its k-th call from now fail with
// a status and a result. The named switches below are shorthands that each such operation also
// honours (they hold for every call, not only the k-th).
#pragma once

#include "KEPHostFramework_export.h"
#include "KEPSystemTypes.h"

#include <string>
#include <vector>

/// What a failing platform operation gives: a status (for the operations that return one) and a
/// result. An operation without a status fails by giving null whatever the result asked.
struct KEPFailure {
  enum class Result { Null, Object };
  HRESULT status = E_FAIL;
  /// Null: nothing is handed out. Object: the object is handed out (with its reference) together
  /// with the failing status, as some platform services do.
  Result result = Result::Null;
};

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
  /// Every switch off, no call armed to fail, no listing.
  void Reset();

  /// Makes the k-th call from now (1 = the next) of `operation` fail with `failure`. `operation`
  /// is "Class::Operation" as the journal writes it, or the operation alone for that operation of
  /// any class. Several calls may be armed at once; each fails once.
  void FailCall(std::string operation, long k, KEPFailure failure = {});
  /// Calls armed by FailCall that have not been reached yet.
  std::size_t PendingFailures() const;
  /// While on, every call of a failable operation is listed by its name, in order: a sweep runs a
  /// route once so, then fails each listed call in turn.
  void ListFailableCalls(bool on);
  const std::vector<std::string>& FailableCalls() const;
  /// Nested: while any suspension holds, no call is listed or failed (see KEPInternalStep).
  void Suspend(bool on);

  /// Asked by each failable operation on each call, `operation` naming it as above: the failure
  /// this call must give, or null. Off (nothing armed, no listing), one inline branch.
  static const KEPFailure* Failure(const char* operation) {
    return _watching ? Consume(operation) : nullptr;
  }
  /// The failure of a step whose named switch is a number (the compare-viewer chain): the one
  /// armed for `operation`, else for `shorthand` 1 `failed` without a result, for 2 S_FALSE
  /// without a result, else null.
  static const KEPFailure* StepFailure(const char* operation, int shorthand, HRESULT failed);
  /// The same for an operation that returns only a pointer: true when this call gives null.
  static bool GivesNull(const char* operation) {
    const KEPFailure* failure = Failure(operation);
    return failure != nullptr && failure->result == KEPFailure::Result::Null;
  }

 private:
  // The calls armed, the listing and the suspensions are kept apart from the switches (in the
  // source), so that this struct stays constant-initialised and Get costs no guard.
  static const KEPFailure* Consume(const char* operation);
  static void Watch();
  static bool _watching;
};

/// Counts class allocations and applies the allocation switch.
class KEPHOST_API KEPAllocationCounter {
 public:
  static long Count();
  /// Consumes one allocation: false when this one must fail.
  static bool Allow();
};
