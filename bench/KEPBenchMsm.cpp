// Boost.MSM's back end of this Boost release does not compile as C++20 (constructors written as
// template-ids), so this file alone is built as C++17 (see CMakeLists.txt).
#include "KEPBenchMsm.h"

#include "KEPBenchRunners.h"
#include "KEPBenchWorld.h"

#include <boost/msm/back/state_machine.hpp>
#include <boost/msm/front/functor_row.hpp>
#include <boost/msm/front/state_machine_def.hpp>

namespace kep_msm {
namespace msmf = boost::msm::front;

// The events carry no data: a picked path travels through the agent, which the guard and the
// action reach as fsm.agent.
struct PickEvent {};
struct OkEvent {};

/// What every machine holds: the client's hooks, and its agent or dialog.
struct Context {
  explicit Context(KEPBenchClient& c) : client(&c) {}
  KEPBenchClient* client;
  KEPBenchAgent agent;
  KEPBenchDialog* dialog = nullptr;
};

// MSM asks a row's guard before running its action and hands both the back-end machine as fsm.
// That machine derives from the front, and so from Context, which makes agent and client its
// members. A false answer means no action and no change of state.
struct SelectionGuard {
  template <class E, class F, class S, class T>
  bool operator()(const E&, F& fsm, S&, T&) const {
    return KEPBenchSelectionGuard(fsm.agent, *fsm.client);
  }
};
struct PickAction {
  template <class E, class F, class S, class T>
  void operator()(const E&, F& fsm, S&, T&) const {
    KEPBenchPickAction(fsm.agent, *fsm.client);
  }
};
struct SelectThenFinishAction {
  template <class E, class F, class S, class T>
  void operator()(const E&, F& fsm, S&, T&) const {
    KEPBenchSelectThenFinishAction(fsm.agent, *fsm.client);
  }
};
struct FinishAction {
  template <class E, class F, class S, class T>
  void operator()(const E&, F& fsm, S&, T&) const {
    KEPBenchFinishAction(*fsm.client, fsm.dialog);
  }
};

// Config is a base so that MSM finds its typedefs, such as no_message_queue, in the front. The
// empty MsmDefault leaves MSM's own defaults in force.
template <class Config>
struct PickFront : msmf::state_machine_def<PickFront<Config>>, Context, Config {
  explicit PickFront(KEPBenchClient& c) : Context(c) {}
  struct Waiting : msmf::state<> {};
  using initial_state = Waiting;
  // The dialog opens on entry of the whole machine, which start() runs once. The self-transition
  // leaves and re-enters Waiting at each accepted pick, so opening it there would add a dialog per
  // pick.
  template <class E, class F>
  void on_entry(const E&, F& fsm) {
    fsm.dialog = KEPBenchOpenDialog(*fsm.client);
  }
  // clang-format off
  struct transition_table : boost::mpl::vector<
      msmf::Row<Waiting, PickEvent, Waiting, PickAction, SelectionGuard>> {};
  // clang-format on
  template <class F, class E>
  void no_transition(const E&, F&, int) {}
};

// An accepted pick leads to Done, which no row leaves. A later PickEvent then matches nothing and
// ends in the empty no_transition, where MSM's default would assert.
template <class Config>
struct OneSelFront : msmf::state_machine_def<OneSelFront<Config>>, Context, Config {
  explicit OneSelFront(KEPBenchClient& c) : Context(c) {}
  struct Waiting : msmf::state<> {};
  struct Done : msmf::state<> {};
  using initial_state = Waiting;
  // clang-format off
  struct transition_table : boost::mpl::vector<
      msmf::Row<Waiting, PickEvent, Done, SelectThenFinishAction, SelectionGuard>> {};
  // clang-format on
  template <class F, class E>
  void no_transition(const E&, F&, int) {}
};

template <class Config>
struct DialogFront : msmf::state_machine_def<DialogFront<Config>>, Context, Config {
  explicit DialogFront(KEPBenchClient& c) : Context(c) {}
  struct Open : msmf::state<> {
    // The state's own entry can open the dialog here, because no row leads back to Open.
    template <class E, class F>
    void on_entry(const E&, F& fsm) {
      fsm.dialog = KEPBenchOpenDialog(*fsm.client);
    }
  };
  struct Done : msmf::state<> {};
  using initial_state = Open;
  // clang-format off
  struct transition_table : boost::mpl::vector<
      msmf::Row<Open, OkEvent, Done, FinishAction, msmf::none>> {};
  // clang-format on
  template <class F, class E>
  void no_transition(const E&, F&, int) {}
};
}  // namespace kep_msm

template <class Config>
class KEPBenchMsmPick {
 public:
  explicit KEPBenchMsmPick(KEPBenchClient& client) : _m(client) {}
  // The machine holds a raw pointer and does not free it. It is null until Start.
  ~KEPBenchMsmPick() { delete _m.dialog; }
  void Start() { _m.start(); }
  // The path must be in the agent before the event, because the guard is handed the agent during
  // process_event. An agent that still holds a value afterwards is rearmed for the next pick.
  void Pick(const KEPBenchPath* path) {
    _m.agent.Offer(path);
    _m.process_event(kep_msm::PickEvent{});
    if (_m.agent.HasValue()) _m.agent.Rearm();
  }
  // current_state() has one id per region, here a single one. Waiting is the table's only state,
  // so its id is 0.
  bool Waiting() const { return _m.current_state()[0] == 0; }

 private:
  boost::msm::back::state_machine<kep_msm::PickFront<Config>> _m;
};

template <class Config>
class KEPBenchMsmOneSel {
 public:
  explicit KEPBenchMsmOneSel(KEPBenchClient& client) : _m(client) {}
  void Start() { _m.start(); }
  void Pick(const KEPBenchPath* path) {
    _m.agent.Offer(path);
    _m.process_event(kep_msm::PickEvent{});
    if (_m.agent.HasValue()) _m.agent.Rearm();
  }
  // MSM numbers the table's source states first, then those that are only targets: Waiting is 0,
  // Done is 1. New rows can shift these ids, so recheck the comparisons with them.
  bool Ended() const { return _m.current_state()[0] == 1; }

 private:
  boost::msm::back::state_machine<kep_msm::OneSelFront<Config>> _m;
};

template <class Config>
class KEPBenchMsmDialog {
 public:
  explicit KEPBenchMsmDialog(KEPBenchClient& client) : _m(client) {}
  ~KEPBenchMsmDialog() { delete _m.dialog; }
  void Start() { _m.start(); }
  void PressOK() { _m.process_event(kep_msm::OkEvent{}); }
  // The state id alone does not prove a visible dialog, so the pointer is tested too, and before
  // shown is read through it.
  bool Open() const { return _m.current_state()[0] == 0 && _m.dialog && _m.dialog->shown; }
  bool Ended() const { return _m.current_state()[0] == 1; }

 private:
  boost::msm::back::state_machine<kep_msm::DialogFront<Config>> _m;
};

template <class Config>
std::unique_ptr<KEPBenchRunner> KEPBenchMsmPickCase() {
  return std::make_unique<KEPBenchPickRunner<KEPBenchMsmPick<Config>>>();
}
template <class Config>
std::unique_ptr<KEPBenchRunner> KEPBenchMsmLifecycleCase() {
  return std::make_unique<KEPBenchLifecycleRunner<KEPBenchMsmOneSel<Config>>>();
}
template <class Config>
std::unique_ptr<KEPBenchRunner> KEPBenchMsmDialogCase() {
  return std::make_unique<KEPBenchDialogRunner<KEPBenchMsmDialog<Config>>>();
}
template <class Config>
std::unique_ptr<KEPBenchRunner> KEPBenchMsmScaleCase() {
  return std::make_unique<KEPBenchScaleRunner<KEPBenchMsmOneSel<Config>>>();
}

// The header only declares the factories, so callers link to the instances made here. A further
// configuration needs its own line below.
#define KEP_BENCH_MSM_CASES(Config)                                            \
  template std::unique_ptr<KEPBenchRunner> KEPBenchMsmPickCase<Config>();      \
  template std::unique_ptr<KEPBenchRunner> KEPBenchMsmLifecycleCase<Config>(); \
  template std::unique_ptr<KEPBenchRunner> KEPBenchMsmDialogCase<Config>();    \
  template std::unique_ptr<KEPBenchRunner> KEPBenchMsmScaleCase<Config>();
KEP_BENCH_MSM_CASES(kep_msm::MsmDefault)
KEP_BENCH_MSM_CASES(kep_msm::MsmLean)
