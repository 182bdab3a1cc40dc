// KEPCommandEngine: runs commands. The session owns the one engine and turns each user action into
// one event (RunEvent): the dispatch, then, when it has returned, the clearing of agents that were
// valued but fired nothing, the resumption of commands whose shared successor ended, and the flush
// of delayed destructions.
//
// Ownership: Start takes over the creator's reference of the command. The command ends when it asks
// for its own delayed destruction or takes a transition to no state, whichever comes first, once;
// the engine gives its reference back at the end of the event.
//
// Exceptions from client code: RunEvent is the boundary. An exception that leaves the event's
// action (a hook, a guard, an action, a handler, an agent's filter, a command factory) is caught
// there: the command whose call it came out of (or, for an agent of its graph, the command of that
// agent) is ended as the engine's cancellation ends it (its Cancel, then its end if Cancel did not
// end it; an exception from that Cancel is caught too), the end of the event then gives back what
// the event made, and the exception is reported: a journal line
// `KEPCommandEngine::ClientException(Command#n, "what")` and an entry of ClientExceptions(). An
// exception from outside any command (a factory) ends nothing and is reported under the origin
// that RunFor named. The session goes on with the next event.
#pragma once

#include "KEPCommand.h"
#include "KEPHostFramework_export.h"

#include <functional>
#include <string>
#include <vector>

class KEPDialogAgent;
class KEPEngineListener;
class KEPPathElement;
class KEPStateCommand;

/// An exception that client code let out of an event, as the engine reported it.
struct KEPClientException {
  std::string command;  // the name of the command it ended, or the origin; empty when unknown
  std::string what;     // what() of a std::exception, or "unknown exception"
  bool ended = false;   // a command was ended (`command` names it), not only reported
};

class KEPHOST_API KEPCommandEngine {
 public:
  KEPCommandEngine();
  KEPCommandEngine(const KEPCommandEngine&) = delete;
  KEPCommandEngine& operator=(const KEPCommandEngine&) = delete;
  /// Gives back the reference of every command still held.
  ~KEPCommandEngine();

  static KEPCommandEngine* Current() { return _pInstance; }

  /// Runs `action` as one event; an exception that leaves it is handled as the class comment says
  /// and does not leave RunEvent.
  void RunEvent(const std::function<void()>& action);
  /// The exceptions reported so far, oldest first; TakeClientExceptions empties the list.
  const std::vector<KEPClientException>& ClientExceptions() const { return _exceptions; }
  std::vector<KEPClientException> TakeClientExceptions();
  /// Runs client code that belongs to no command (a command header's factory): an exception from
  /// it is reported under `origin` and goes on to the boundary of the event.
  template <class Call>
  decltype(auto) RunFor(const std::string& origin, Call&& call) {
    try {
      return call();
    } catch (...) {
      NoteOrigin(origin);
      throw;
    }
  }
  /// Numbers the outermost events: the same value for everything done within one event.
  unsigned long long EventSerial() const { return _eventSerial; }

  // Session actions; each must run inside an event.
  void Start(KEPCommand* command);
  void CancelActive();
  /// As when a shared command takes over: the active command is deactivated and stays suspended
  /// until ResumeSuspended.
  void DeactivateActive();
  void ResumeSuspended();
  /// Activates the active command once more (a second activation of the same object).
  void ActivateActiveAgain();
  /// Offers a picked path to the agents of the active command's current state. True when an agent
  /// took it.
  bool Pick(const KEPPathElement& path);
  /// The offer alone, without the evaluation that Pick makes when an agent took the path.
  bool OfferPick(const KEPPathElement& path);
  /// The current selection changed: values the selection clients of the current state.
  void SelectionChanged();
  /// Values an agent directly, as if its notification had come, and evaluates.
  void ValueAgent(KEPDialogAgent* agent);

  /// The one listener told what happens to commands (the session's); null: none. Not owned.
  void SetListener(KEPEngineListener* listener) { _pListener = listener; }
  KEPEngineListener* Listener() const { return _pListener; }
  /// The one told of every command's end (CommandEnded, before the end is journalled and before
  /// the listener above hears of it) whether or not the session is observed: the session's
  /// history, which commits or rolls back what the command changed. Null: none. Not owned.
  void SetEndListener(KEPEngineListener* listener) { _pEndListener = listener; }
  /// True while the engine's own cancellation of `command` runs (a session's cancellation, an
  /// exclusive command taking over, an exception out of its code), or its deactivation (a shared
  /// command taking over, the session's): an end told then was made by the engine, not by the
  /// command finishing its work.
  bool IsCancelling(const KEPCommand* command) const {
    return command != nullptr && command == _pCancelling;
  }
  /// Called by client commands from a hook: journals `Command#n::Hook(arg, ...)` when the journal
  /// is on and tells the listener, with the arguments as they are.
  void NoteHook(const KEPCommand* command, const std::string& hook,
                const std::vector<std::string>& args);

  /// The last started command neither ended nor suspended, or null (kept up to date as commands
  /// start, end, are suspended and resumed).
  KEPCommand* Active() const { return _pActive; }
  bool Holds(const KEPCommand* command) const { return Find(command) != nullptr; }
  bool HasEnded(const KEPCommand* command) const {
    return command != nullptr && command->_heldByEngine && command->_endedByEngine;
  }
  /// A held command that the engine has cancelled and whose code still runs, when no code of the
  /// active command does: the rest of a hook that started an exclusive command (or asked for the
  /// cancellation of its own), once that start has returned. Null otherwise. The product services
  /// refuse the changes such code asks. Costs a walk of the held commands: asked on a change only.
  const KEPCommand* CancelledCodeRunning() const;
  /// The command ResumeSuspended would activate again (the one suspended last), or null.
  KEPCommand* Suspended() const;
  /// True when a command runs or waits suspended (one not ended).
  bool HasUnended() const;

  std::size_t HeldCount() const { return _held.size(); }

  // Called by commands and agents.
  void RequestEnd(KEPCommand* command);
  void NoteValued(KEPDialogAgent* agent) {
    // Most events value one agent, or the same one again: it takes the one slot.
    if (_pFirstValued == nullptr) {
      _pFirstValued = agent;
      return;
    }
    if (_pFirstValued != agent) NoteAnotherValued(agent);
  }
  void NoteTransitionFired() { _firedThisEvent = true; }
  void EvaluateActive();

  // The notification hub.
  KEPCallbackId Subscribe(KEPCommand* subscriber, KEPCommand* sender, KEPNotification* notification,
                          KEPCommandMethod handler, void* data);
  void AcceptOnNotify(KEPDialogAgent* agent, KEPCommand* sender, KEPNotification* notification);
  void Dispatch(KEPCommand* sender, KEPNotification* notification);
  /// True when a subscription or an agent's acceptance waits for `notification` from `sender`, so
  /// that sending it reaches someone: a host tells a click that nothing answers.
  bool IsAwaited(const KEPCommand* sender, const KEPNotification* notification) const;
  /// How the journal names `handler` of `subscriber`: "HandlerN", numbered in the order the
  /// subscriber's live subscriptions first name each handler (a method given twice keeps its
  /// number; a new one takes the next); "null" for none.
  std::string HandlerName(const KEPCommand* subscriber, KEPCommandMethod handler) const;
  /// Drops every subscription of or to `command` (it is being destroyed).
  void Forget(const KEPCommand* command);

 private:
  struct Held {
    KEPCommand* command;
    bool ended;
    bool suspended;
  };
  struct Subscription {
    KEPCallbackId id;
    KEPCommand* subscriber;  // null for an agent's acceptance
    KEPDialogAgent* agent;
    KEPCommand* sender;
    KEPNotification* notification;
    KEPCommandMethod handler;
    void* data;
  };

  static void OnEndOfEvent();
  void NoteAnotherValued(KEPDialogAgent* agent);
  void HandleClientException(const std::string& what);
  void NoteOrigin(const std::string& origin);
  /// The held command that the exception's unwinding left, or that owns the agent it left.
  KEPCommand* CommandUnwound(KEPBaseUnknown* callee);
  void EndOfEvent();
  /// Resets `agent` if a held command that has entered a state holds it (the end of an event that
  /// valued it and fired nothing).
  void ClearValued(KEPDialogAgent* agent);
  void Prevalue(KEPStateCommand* command);
  Held* Find(const KEPCommand* command);
  const Held* Find(const KEPCommand* command) const;
  /// Marks a held command suspended (unless it has ended) and tells the listener.
  void Suspend(KEPCommand* command);
  /// Sets a held command's flags, keeping the counts and the active command up to date.
  void Mark(Held& held, bool ended, bool suspended);
  void FindActive();
  /// The engine's cancellation of `command`: its Cancel, then, when `end` and Cancel did not end
  /// it, its end; IsCancelling holds meanwhile (also when Cancel throws).
  void CancelCommand(KEPCommand* command, bool end);
  /// The engine's deactivation of `command`: its Desactivate (IsCancelling meanwhile), then it is
  /// suspended unless that ended it.
  void DeactivateCommand(KEPCommand* command);

  static KEPCommandEngine* _pInstance;  // the one engine, or null

  std::vector<Held> _held;     // in start order; the active one is the last not ended nor suspended
  std::size_t _runnable = 0;   // entries of _held neither ended nor suspended
  std::size_t _suspended = 0;  // entries of _held suspended and not ended
  KEPCommand* _pActive = nullptr;
  std::vector<Subscription> _subscriptions;
  KEPDialogAgent* _pFirstValued = nullptr;        // the first agent valued in this event, or null
  std::vector<KEPDialogAgent*> _valuedThisEvent;  // the others, in the order they were valued
  KEPEngineListener* _pListener = nullptr;        // not owned
  KEPEngineListener* _pEndListener = nullptr;     // not owned
  const KEPCommand* _pCancelling = nullptr;       // the command whose cancellation runs, or null
  KEPCallbackId _nextId = 1;
  bool _firedThisEvent = false;
  unsigned long long _eventSerial = 1;
  std::vector<KEPClientException> _exceptions;
  std::string _unwoundOrigin;  // the origin that an exception came out of, until reported
};
