// Boost.Statechart versions of the three commands. Statechart allocates its state objects, so a
// self-transition makes a new state: that is the peer's own cost.
#pragma once

#include "KEPBenchWorld.h"

#include <boost/mpl/list.hpp>
#include <boost/statechart/custom_reaction.hpp>
#include <boost/statechart/event.hpp>
#include <boost/statechart/simple_state.hpp>
#include <boost/statechart/state.hpp>
#include <boost/statechart/state_machine.hpp>

namespace kep_sc {
namespace sc = boost::statechart;

struct PickEvent : sc::event<PickEvent> {};
struct OkEvent : sc::event<OkEvent> {};

// Base of all three machines. Statechart destroys a state object when its state is left, so
// whatever must outlive one event is kept here and reached through outermost_context(). The dialog
// is a raw pointer that the wrapper classes below delete.
struct Context {
  explicit Context(KEPBenchClient& c) : client(&c) {}
  KEPBenchClient* client;
  KEPBenchAgent agent;
  KEPBenchDialog* dialog = nullptr;
};

// The one-selection-and-dialog command.
struct PickWaiting;
struct PickMachine : sc::state_machine<PickMachine, PickWaiting>, Context {
  explicit PickMachine(KEPBenchClient& c) : Context(c) {}
};
// Does not open the dialog itself: this state is built again after each accepted pick, so an
// opening in its constructor would make a dialog per pick. KEPBenchStatechartPick::Start opens it
// once instead.
struct PickWaiting : sc::simple_state<PickWaiting, PickMachine> {
  using reactions = sc::custom_reaction<PickEvent>;
  // The event carries no path; Pick has already offered it to the agent. A refused pick keeps the
  // same state object and leaves the agent valued, for Pick to re-arm.
  sc::result react(const PickEvent&) {
    PickMachine& m = outermost_context();
    if (!KEPBenchSelectionGuard(m.agent, *m.client)) return discard_event();
    KEPBenchPickAction(m.agent, *m.client);
    // transit destroys this state object, so nothing may touch its members afterwards.
    return transit<PickWaiting>();
  }
};

// The one-selection command.
struct OneSelWaiting;
struct OneSelDone;
struct OneSelMachine : sc::state_machine<OneSelMachine, OneSelWaiting>, Context {
  explicit OneSelMachine(KEPBenchClient& c) : Context(c) {}
};
struct OneSelWaiting : sc::simple_state<OneSelWaiting, OneSelMachine> {
  using reactions = sc::custom_reaction<PickEvent>;
  sc::result react(const PickEvent&) {
    OneSelMachine& m = outermost_context();
    if (!KEPBenchSelectionGuard(m.agent, *m.client)) return discard_event();
    KEPBenchSelectThenFinishAction(m.agent, *m.client);
    return transit<OneSelDone>();
  }
};
// Has no reactions, so a later PickEvent is dropped and Finalize is not called again.
struct OneSelDone : sc::simple_state<OneSelDone, OneSelMachine> {};

// The dialog-then-operation command.
struct DialogOpen;
struct DialogDone;
struct DialogMachine : sc::state_machine<DialogMachine, DialogOpen>, Context {
  explicit DialogMachine(KEPBenchClient& c) : Context(c) {}
};
// Derives from sc::state, not simple_state, because its constructor needs the machine, and a
// simple_state cannot reach its context while it is being built.
struct DialogOpen : sc::state<DialogOpen, DialogMachine> {
  using reactions = sc::custom_reaction<OkEvent>;
  explicit DialogOpen(my_context ctx) : my_base(ctx) {
    DialogMachine& m = outermost_context();
    m.dialog = KEPBenchOpenDialog(*m.client);
  }
  sc::result react(const OkEvent&) {
    DialogMachine& m = outermost_context();
    // Only hides the dialog; the object stays until the wrapper's destructor.
    KEPBenchFinishAction(*m.client, m.dialog);
    return transit<DialogDone>();
  }
};
struct DialogDone : sc::simple_state<DialogDone, DialogMachine> {};
}  // namespace kep_sc

class KEPBenchStatechartPick {
 public:
  explicit KEPBenchStatechartPick(KEPBenchClient& client) : _m(client) {}
  ~KEPBenchStatechartPick() { delete _m.dialog; }
  void Start() {
    _m.dialog = KEPBenchOpenDialog(*_m.client);
    _m.initiate();
  }
  // An accepted pick is re-armed by KEPBenchPickAction, so HasValue() is still true here only when
  // the client refused a non-null path.
  void Pick(const KEPBenchPath* path) {
    _m.agent.Offer(path);
    _m.process_event(kep_sc::PickEvent{});
    if (_m.agent.HasValue()) _m.agent.Rearm();
  }
  // The pointer form of state_downcast gives null instead of throwing, so this is false before
  // Start.
  bool Waiting() const { return _m.state_downcast<const kep_sc::PickWaiting*>() != nullptr; }

 private:
  kep_sc::PickMachine _m;
};

class KEPBenchStatechartOneSel {
 public:
  // Needs no destructor of its own, as this command leaves the dialog pointer null.
  explicit KEPBenchStatechartOneSel(KEPBenchClient& client) : _m(client) {}
  void Start() { _m.initiate(); }
  void Pick(const KEPBenchPath* path) {
    _m.agent.Offer(path);
    _m.process_event(kep_sc::PickEvent{});
    if (_m.agent.HasValue()) _m.agent.Rearm();
  }
  bool Ended() const { return _m.state_downcast<const kep_sc::OneSelDone*>() != nullptr; }

 private:
  kep_sc::OneSelMachine _m;
};

class KEPBenchStatechartDialog {
 public:
  explicit KEPBenchStatechartDialog(KEPBenchClient& client) : _m(client) {}
  ~KEPBenchStatechartDialog() { delete _m.dialog; }
  // Entering DialogOpen is what opens the dialog, so there is no separate call as in
  // KEPBenchStatechartPick.
  void Start() { _m.initiate(); }
  void PressOK() { _m.process_event(kep_sc::OkEvent{}); }
  bool Open() const {
    return _m.state_downcast<const kep_sc::DialogOpen*>() != nullptr && _m.dialog &&
           _m.dialog->shown;
  }
  bool Ended() const { return _m.state_downcast<const kep_sc::DialogDone*>() != nullptr; }

 private:
  kep_sc::DialogMachine _m;
};
