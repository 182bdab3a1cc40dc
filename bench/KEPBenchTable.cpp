// The table of cases: every workload by every implementation that has it.
#include "KEPBenchCase.h"
#include "KEPBenchIdentity.h"
#include "KEPBenchMsm.h"
#include "KEPBenchOurs.h"
#include "KEPBenchRunners.h"
#include "KEPBenchStatechart.h"
#include "KEPBenchSwitch.h"
#if KEP_BENCH_WITH_QT
#include "KEPBenchQt.h"
#endif

namespace {
// Turns a runner type into a plain function without arguments, so that a row of the table can
// store its address. Nothing is built until that function is called, and each call gives a new
// runner owned by the caller. R must derive from KEPBenchRunner and be default constructible.
template <class R>
std::unique_ptr<KEPBenchRunner> Make() {
  return std::make_unique<R>();
}

using kep_msm::MsmDefault;
using kep_msm::MsmLean;
using Op = KEPBenchIdentityOp;
}  // namespace

// Each row gives an id, a description and a flag that is true only for W5, the workload that picks
// into a batch. The ids are repeated as plain strings in KEPBenchCases, so the compiler does not
// notice when one is renamed in a single place.
const std::vector<KEPBenchWorkload>& KEPBenchWorkloads() {
  // Built on the first call and kept until the program ends, so callers may hold the reference.
  static const std::vector<KEPBenchWorkload> workloads = {
      {"W1", "pick: guarded self-transition while the dialog is open", false},
      {"W2", "lifecycle: new, start, pick, end, delayed destruction", false},
      {"W3", "dialog: OK, then the next command opens its dialog", false},
      {"W4a", "identity: IsA", false},
      {"W4b", "identity: IsAKindOf, a caller's literal", false},
      {"W4c", "identity: IsAKindOf, the class's own name pointer", false},
      {"W4d", "identity: meta-object", false},
      {"W5", "scale: picks into a batch of waiting one-selection commands", true},
  };
  return workloads;
}

// Each row gives a workload id, an implementation name and a factory. The switch, statechart and
// rtti rows go through Make, while the ours and msm rows name functions from their own headers. W2
// and W5 run the same one-selection classes under different runners. With Qt off there are 32
// rows; Qt adds 7, one for each workload except W4c. The Qt identity rows follow all the other W4
// rows, so the cases of one workload are not always adjacent: find them by id, not by position. A
// new implementation needs a row for each workload it supports.
const std::vector<KEPBenchCase>& KEPBenchCases() {
  // clang-format off
  static const std::vector<KEPBenchCase> cases = {
      {"W1", "ours",       KEPBenchOursPick},
      {"W1", "switch",     Make<KEPBenchPickRunner<KEPBenchSwitchPick>>},
      {"W1", "msm",        KEPBenchMsmPickCase<MsmDefault>},
      {"W1", "msm-lean",   KEPBenchMsmPickCase<MsmLean>},
      {"W1", "statechart", Make<KEPBenchPickRunner<KEPBenchStatechartPick>>},
#if KEP_BENCH_WITH_QT
      {"W1", "qt",         Make<KEPBenchPickRunner<KEPBenchQtPick>>},
#endif
      {"W2", "ours",       KEPBenchOursLifecycle},
      {"W2", "switch",     Make<KEPBenchLifecycleRunner<KEPBenchSwitchOneSel>>},
      {"W2", "msm",        KEPBenchMsmLifecycleCase<MsmDefault>},
      {"W2", "msm-lean",   KEPBenchMsmLifecycleCase<MsmLean>},
      {"W2", "statechart", Make<KEPBenchLifecycleRunner<KEPBenchStatechartOneSel>>},
#if KEP_BENCH_WITH_QT
      {"W2", "qt",         Make<KEPBenchLifecycleRunner<KEPBenchQtOneSel>>},
#endif
      {"W3", "ours",       KEPBenchOursDialog},
      {"W3", "switch",     Make<KEPBenchDialogRunner<KEPBenchSwitchDialog>>},
      {"W3", "msm",        KEPBenchMsmDialogCase<MsmDefault>},
      {"W3", "msm-lean",   KEPBenchMsmDialogCase<MsmLean>},
      {"W3", "statechart", Make<KEPBenchDialogRunner<KEPBenchStatechartDialog>>},
#if KEP_BENCH_WITH_QT
      {"W3", "qt",         Make<KEPBenchDialogRunner<KEPBenchQtDialog>>},
#endif
      {"W4a", "ours",      Make<KEPBenchIdentityRunner<KEPBenchOursIdentity, Op::IsA>>},
      {"W4a", "switch",    Make<KEPBenchIdentityRunner<KEPBenchHandIdentity, Op::IsA>>},
      {"W4a", "rtti",      Make<KEPBenchIdentityRunner<KEPBenchRttiIdentity, Op::IsA>>},
      {"W4b", "ours",      Make<KEPBenchIdentityRunner<KEPBenchOursIdentity, Op::KindByName>>},
      {"W4b", "switch",    Make<KEPBenchIdentityRunner<KEPBenchHandIdentity, Op::KindByName>>},
      {"W4b", "rtti",      Make<KEPBenchIdentityRunner<KEPBenchRttiIdentity, Op::KindByName>>},
      {"W4c", "ours",      Make<KEPBenchIdentityRunner<KEPBenchOursIdentity, Op::KindByPointer>>},
      {"W4c", "switch",    Make<KEPBenchIdentityRunner<KEPBenchHandIdentity, Op::KindByPointer>>},
      {"W4c", "rtti",      Make<KEPBenchIdentityRunner<KEPBenchRttiIdentity, Op::KindByPointer>>},
      {"W4d", "ours",      Make<KEPBenchIdentityRunner<KEPBenchOursIdentity, Op::MetaObject>>},
      {"W4d", "switch",    Make<KEPBenchIdentityRunner<KEPBenchHandIdentity, Op::MetaObject>>},
      {"W4d", "rtti",      Make<KEPBenchIdentityRunner<KEPBenchRttiIdentity, Op::MetaObject>>},
#if KEP_BENCH_WITH_QT
      {"W4a", "qt",        Make<KEPBenchIdentityRunner<KEPBenchQtIdentity, Op::IsA>>},
      {"W4b", "qt",        Make<KEPBenchIdentityRunner<KEPBenchQtIdentity, Op::KindByName>>},
      {"W4d", "qt",        Make<KEPBenchIdentityRunner<KEPBenchQtIdentity, Op::MetaObject>>},
#endif
      {"W5", "ours",       KEPBenchOursScale},
      {"W5", "switch",     Make<KEPBenchScaleRunner<KEPBenchSwitchOneSel>>},
      {"W5", "msm",        KEPBenchMsmScaleCase<MsmDefault>},
      {"W5", "msm-lean",   KEPBenchMsmScaleCase<MsmLean>},
      {"W5", "statechart", Make<KEPBenchScaleRunner<KEPBenchStatechartOneSel>>},
#if KEP_BENCH_WITH_QT
      {"W5", "qt",         Make<KEPBenchScaleRunner<KEPBenchQtOneSel>>},
#endif
  };
  // clang-format on
  return cases;
}
