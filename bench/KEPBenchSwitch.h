// The floor: each command written by hand as an enum and a switch, doing the same work per event.
#pragma once

#include "KEPBenchWorld.h"

/// The one-selection-and-dialog command: picks while the dialog is open.
class KEPBenchSwitchPick {
 public:
  explicit KEPBenchSwitchPick(KEPBenchClient& client) : _client(client) {}
  // Deletes null, which does nothing, if Start was never called.
  ~KEPBenchSwitchPick() { delete _dialog; }
  void Start() {
    _dialog = KEPBenchOpenDialog(_client);
    _state = State::Waiting;
  }
  // The path reaches the agent and the highlight only while waiting; in the other states the call
  // returns before touching either.
  void Pick(const KEPBenchPath* path) {
    switch (_state) {
      case State::Waiting:
        _agent.Offer(path);
        // The state is left as it is after an accepted pick, which stands for the self-transition.
        // The action clears the agent itself, so the check after the switch matters only for a
        // pick that the guard refused.
        if (KEPBenchSelectionGuard(_agent, _client)) KEPBenchPickAction(_agent, _client);
        break;
      case State::Idle:
      case State::Ended:
        return;
    }
    if (_agent.HasValue()) _agent.Rearm();  // valued, nothing fired
  }
  bool Waiting() const { return _state == State::Waiting; }

 private:
  enum class State { Idle, Waiting, Ended };
  // Held by reference, so the client must outlive the command.
  KEPBenchClient& _client;
  KEPBenchAgent _agent;
  KEPBenchDialog* _dialog = nullptr;
  State _state = State::Idle;
};

/// The one-selection command: one pick, then the operation, then the end.
class KEPBenchSwitchOneSel {
 public:
  explicit KEPBenchSwitchOneSel(KEPBenchClient& client) : _client(client) {}
  void Start() { _state = State::Waiting; }
  void Pick(const KEPBenchPath* path) {
    switch (_state) {
      case State::Waiting:
        _agent.Offer(path);
        // A refused pick leaves the state at Waiting, and the next one is tried afresh. An
        // accepted pick runs the whole operation before the state becomes Ended, after which
        // further picks return early and Finalize is not repeated.
        if (KEPBenchSelectionGuard(_agent, _client)) {
          KEPBenchSelectThenFinishAction(_agent, _client);
          _state = State::Ended;
        }
        break;
      case State::Idle:
      case State::Ended:
        return;
    }
    if (_agent.HasValue()) _agent.Rearm();
  }
  bool Ended() const { return _state == State::Ended; }

 private:
  enum class State { Idle, Waiting, Ended };
  KEPBenchClient& _client;
  KEPBenchAgent _agent;
  State _state = State::Idle;
};

/// The dialog-then-operation command.
class KEPBenchSwitchDialog {
 public:
  explicit KEPBenchSwitchDialog(KEPBenchClient& client) : _client(client) {}
  ~KEPBenchSwitchDialog() { delete _dialog; }
  void Start() {
    _dialog = KEPBenchOpenDialog(_client);
    _state = State::Open;
  }
  // Works once: the first OK finalizes and hides the dialog, and a second one finds Ended and does
  // nothing. The dialog object itself lives until the destructor.
  void PressOK() {
    switch (_state) {
      case State::Open:
        KEPBenchFinishAction(_client, _dialog);
        _state = State::Ended;
        break;
      case State::Idle:
      case State::Ended:
        break;
    }
  }
  // Tests the pointer before shown because BuildDialog may return null, in which case the command
  // is in State::Open but reports no open dialog.
  bool Open() const { return _state == State::Open && _dialog && _dialog->shown; }
  bool Ended() const { return _state == State::Ended; }

 private:
  enum class State { Idle, Open, Ended };
  KEPBenchClient& _client;
  KEPBenchDialog* _dialog = nullptr;
  State _state = State::Idle;
};
