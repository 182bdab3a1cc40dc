// KEPCommandEngine: runs commands. The session owns the one engine and turns each user action into
// one event (RunEvent): the dispatch, then, when it has returned, the clearing of agents that were
// valued but fired nothing, the resumption of commands whose shared successor ended, and the flush
// of delayed destructions.
//
// Ownership: Start takes over the creator's reference of the command. The command ends when it asks
// for its own delayed destruction or takes a transition to no state, whichever comes first, once;
// the engine gives its reference back at the end of the event.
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

class KEPHOST_API KEPCommandEngine {
 public:
  KEPCommandEngine();
  KEPCommandEngine(const KEPCommandEngine&) = delete;
  KEPCommandEngine& operator=(const KEPCommandEngine&) = delete;
  /// Gives back the reference of every command still held.
  ~KEPCommandEngine();

  static KEPCommandEngine* Current();

  /// Runs `action` as one event.
  void RunEvent(const std::function<void()>& action);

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
  /// The current selection changed: values the selection clients of the current state.
  void SelectionChanged();
  /// Values an agent directly, as if its notification had come, and evaluates.
  void ValueAgent(KEPDialogAgent* agent);

  /// The one listener told what happens to commands (the session's); null: none. Not owned.
  void SetListener(KEPEngineListener* listener) { _pListener = listener; }
  KEPEngineListener* Listener() const { return _pListener; }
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
  std::size_t HeldCount() const { return _held.size(); }

  // Called by commands and agents.
  void RequestEnd(KEPCommand* command);
  void NoteValued(KEPDialogAgent* agent);
  void NoteTransitionFired() { _firedThisEvent = true; }
  void EvaluateActive();

  // The notification hub.
  KEPCallbackId Subscribe(KEPCommand* subscriber, KEPCommand* sender, KEPNotification* notification,
                          KEPCommandMethod handler, void* data);
  void AcceptOnNotify(KEPDialogAgent* agent, KEPCommand* sender, KEPNotification* notification);
  void Dispatch(KEPCommand* sender, KEPNotification* notification);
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
  void EndOfEvent();
  void Prevalue(KEPStateCommand* command);
  Held* Find(const KEPCommand* command);
  const Held* Find(const KEPCommand* command) const;
  /// Marks a held command suspended (unless it has ended) and tells the listener.
  void Suspend(KEPCommand* command);
  /// Sets a held command's flags, keeping the counts and the active command up to date.
  void Mark(Held& held, bool ended, bool suspended);
  void FindActive();

  std::vector<Held> _held;     // in start order; the active one is the last not ended nor suspended
  std::size_t _runnable = 0;   // entries of _held neither ended nor suspended
  std::size_t _suspended = 0;  // entries of _held suspended and not ended
  KEPCommand* _pActive = nullptr;
  std::vector<Subscription> _subscriptions;
  std::vector<KEPDialogAgent*> _valuedThisEvent;
  KEPEngineListener* _pListener = nullptr;  // not owned
  KEPCallbackId _nextId = 1;
  bool _firedThisEvent = false;
};
