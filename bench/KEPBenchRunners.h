// The runners of the peers, one per shape of workload, over a machine adaptor M that wraps one
// state machine of one peer. What the runner does around the machine, and what it checks, is
// therefore the same for every peer.
//
// A machine adaptor offers, as its workloads need them:
//   explicit M(KEPBenchClient&); void Start();
//   void Pick(const KEPBenchPath*);  bool Waiting() const;  bool Ended() const;   (selection)
//   void PressOK();                  bool Open() const;     bool Ended() const;   (dialog)
#pragma once

#include "KEPBenchCase.h"
#include "KEPBenchHeap.h"
#include "KEPBenchWorld.h"

#include <cstdint>

#include <memory>
#include <string>
#include <vector>

namespace kep_bench {
inline std::string Expect(const char* what, long got, long wanted) {
  if (got == wanted) return {};
  return std::string(what) + " ran " + std::to_string(got) + " times, not " +
         std::to_string(wanted);
}

inline void ClearEditor() {
  KEPBenchTheEditor().selection.clear();
  KEPBenchTheEditor().highlight.clear();
}
}  // namespace kep_bench

/// W1: picks into the guarded self-transition of a command whose dialog is open.
template <class M>
class KEPBenchPickRunner final : public KEPBenchRunner {
 public:
  KEPBenchPickRunner() : _machine(KEPBenchTheClient()) {
    kep_bench::ClearEditor();
    KEPBenchHookCount() = {};
    _machine.Start();
  }
  void Event() override { _machine.Pick(&KEPBenchThePath()); }
  void Housekeep() override { kep_bench::ClearEditor(); }
  std::string Check(long events) const override {
    const KEPBenchHooks& h = KEPBenchHookCount();
    std::string error = kep_bench::Expect("TreatASelection", h.selections, events);
    if (error.empty()) error = kep_bench::Expect("IsSelectionValid", h.validations, events);
    if (error.empty()) error = kep_bench::Expect("BuildDialog", h.dialogs, 1);
    if (error.empty() && !_machine.Waiting()) error = "the command left its state";
    return error;
  }

 private:
  M _machine;
};

/// W2: a one-selection command is made, started, given its pick, ended and destroyed.
template <class M>
class KEPBenchLifecycleRunner final : public KEPBenchRunner {
 public:
  KEPBenchLifecycleRunner() {
    kep_bench::ClearEditor();
    KEPBenchHookCount() = {};
  }
  void Event() override {
    auto machine = std::make_unique<M>(KEPBenchTheClient());
    machine->Start();
    machine->Pick(&KEPBenchThePath());
    if (machine->Ended()) ++_ended;
    const auto before = KEPBenchHeapNow().allocations;
    machine.reset();
    _endAllocations += KEPBenchHeapNow().allocations - before;
  }
  double PartAllocations() const override { return static_cast<double>(_endAllocations); }
  void Housekeep() override { kep_bench::ClearEditor(); }
  std::string Check(long events) const override {
    const KEPBenchHooks& h = KEPBenchHookCount();
    std::string error = kep_bench::Expect("TreatASelection", h.selections, events);
    if (error.empty()) error = kep_bench::Expect("Finalize", h.finalizes, events);
    if (error.empty()) error = kep_bench::Expect("the end", _ended, events);
    return error;
  }

 private:
  long _ended = 0;
  std::int64_t _endAllocations = 0;
};

/// W3: OK on a dialog-then-operation command, then the next one opens its dialog.
template <class M>
class KEPBenchDialogRunner final : public KEPBenchRunner {
 public:
  KEPBenchDialogRunner() {
    KEPBenchHookCount() = {};
    Open();
  }
  void Event() override {
    const auto before = KEPBenchHeapNow().allocations;
    _current->PressOK();
    _okAllocations += KEPBenchHeapNow().allocations - before;
    if (_current->Ended()) ++_ended;
    Open();
  }
  double PartAllocations() const override { return static_cast<double>(_okAllocations); }
  std::string Check(long events) const override {
    const KEPBenchHooks& h = KEPBenchHookCount();
    std::string error = kep_bench::Expect("Finalize", h.finalizes, events);
    if (error.empty()) error = kep_bench::Expect("BuildDialog", h.dialogs, events + 1);
    if (error.empty()) error = kep_bench::Expect("the end", _ended, events);
    if (error.empty() && !_current->Open()) error = "the new command shows no dialog";
    return error;
  }

 private:
  void Open() {
    _current = std::make_unique<M>(KEPBenchTheClient());
    _current->Start();
  }
  std::unique_ptr<M> _current;
  long _ended = 0;
  std::int64_t _okAllocations = 0;
};

/// W5: a batch of one-selection commands waits for picks; each is then given its own.
template <class M>
class KEPBenchScaleRunner final : public KEPBenchRunner {
 public:
  void Prepare(long count) override {
    _machines.clear();
    _machines.shrink_to_fit();
    kep_bench::ClearEditor();
    KEPBenchHookCount() = {};
    _next = 0;
    _machines.reserve(static_cast<std::size_t>(count));
    for (long i = 0; i < count; ++i) {
      _machines.push_back(std::make_unique<M>(KEPBenchTheClient()));
      _machines.back()->Start();
    }
  }
  void Event() override { _machines[_next++]->Pick(&KEPBenchThePath()); }
  std::string Check(long events) const override {
    const KEPBenchHooks& h = KEPBenchHookCount();
    std::string error = kep_bench::Expect("TreatASelection", h.selections, events);
    if (error.empty()) error = kep_bench::Expect("Finalize", h.finalizes, events);
    for (std::size_t i = 0; error.empty() && i < _machines.size(); ++i)
      if (_machines[i]->Ended() != (static_cast<long>(i) < events))
        error = "command " + std::to_string(i) + " is in the wrong state";
    return error;
  }

 private:
  std::vector<std::unique_ptr<M>> _machines;
  std::size_t _next = 0;
};
