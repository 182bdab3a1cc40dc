// KEPInternalStep: a step of the stand-in's own (the session looking up the notification a user
// action sends) inside code under test. While the guard lives the step is no call of the code
// under test: the journal does not record it and the fault switches neither count nor fail it.
// Both come back to what they were when the guard ends.
#pragma once

#include "KEPFaults.h"
#include "KEPHostFramework_export.h"
#include "KEPJournal.h"

class KEPHOST_API KEPInternalStep {
 public:
  KEPInternalStep() : _journalWasOn(KEPJournal::IsOn()) {
    KEPJournal::SetOn(false);
    KEPFaults::Get().Suspend(true);
  }
  ~KEPInternalStep() {
    KEPFaults::Get().Suspend(false);
    KEPJournal::SetOn(_journalWasOn);
  }
  KEPInternalStep(const KEPInternalStep&) = delete;
  KEPInternalStep& operator=(const KEPInternalStep&) = delete;

 private:
  bool _journalWasOn;
};
