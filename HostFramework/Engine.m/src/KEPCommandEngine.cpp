#include "KEPCommandEngine.h"

#include "KEPDialogAgent.h"
#include "KEPDialogState.h"
#include "KEPEngineCall.h"
#include "KEPEngineListener.h"
#include "KEPEventLoop.h"
#include "KEPFrmEditor.h"
#include "KEPJournal.h"
#include "KEPNotification.h"
#include "KEPPathElement.h"
#include "KEPPathElementAgent.h"
#include "KEPSO.h"
#include "KEPStateCommand.h"

#include <algorithm>
#include <cassert>
#include <exception>
#include <utility>

namespace {
KEPStateCommand* AsStateCommand(KEPCommand* command) {
  return command != nullptr ? command->AsStateCommand() : nullptr;
}

/// Marks the engine's cancellation or deactivation of a command while it runs (IsCancelling),
/// also when the command's code throws.
struct Cancelling {
  const KEPCommand*& slot;
  const KEPCommand* was;
  ~Cancelling() { slot = was; }
};

bool Prevaluable(const KEPDialogAgent* agent) {
  return (agent->GetBehavior() & (KEPDlgEngNotifyOnly | KEPDlgEngNoPrevaluation)) == 0;
}
}  // namespace

KEPCommandEngine::KEPCommandEngine() {
  assert(_pInstance == nullptr && "one engine at a time");
  _pInstance = this;
  KEPEventLoop::SetEndOfEventHook(&KEPCommandEngine::OnEndOfEvent);
}

KEPCommandEngine::~KEPCommandEngine() {
  {
    KEPEventScope shutdown;
    for (Held& held : _held)
      if (!held.ended) {
        Mark(held, true, held.suspended);
        KEPEventLoop::ReleaseLater(held.command);
      }
  }
  KEPEventLoop::SetEndOfEventHook(nullptr);
  _pInstance = nullptr;
}

KEPCommandEngine* KEPCommandEngine::_pInstance = nullptr;

void KEPCommandEngine::RunEvent(const std::function<void()>& action) {
  // The handler runs inside the event, before its end: the command it ends is given back, with
  // what the event made, by the end of this very event.
  KEPEventScope event;
  // Notes left by an exception that was caught elsewhere.
  (void)KEPCallInProgress::TakeUnwound();
  _unwoundOrigin.clear();
  try {
    action();
  } catch (const std::exception& e) {
    HandleClientException(e.what());
  } catch (...) {
    HandleClientException("unknown exception");
  }
}

std::vector<KEPClientException> KEPCommandEngine::TakeClientExceptions() {
  return std::exchange(_exceptions, {});
}

void KEPCommandEngine::NoteOrigin(const std::string& origin) {
  if (_unwoundOrigin.empty()) _unwoundOrigin = origin;  // the innermost first
}

KEPCommand* KEPCommandEngine::CommandUnwound(KEPBaseUnknown* callee) {
  for (auto it = _held.rbegin(); it != _held.rend(); ++it) {
    if (it->command == callee) return it->command;
    auto* command = it->command->AsStateCommand();
    auto* agent = dynamic_cast<KEPDialogAgent*>(callee);
    if (command == nullptr || agent == nullptr) continue;
    const auto& clients = command->CSOClients();
    if (command->IsAttached(agent) ||
        std::find(clients.begin(), clients.end(), agent) != clients.end())
      return it->command;
  }
  return nullptr;
}

void KEPCommandEngine::HandleClientException(const std::string& what) {
  KEPBaseUnknown* callee = KEPCallInProgress::TakeUnwound();
  KEPCommand* command = callee != nullptr ? CommandUnwound(callee) : nullptr;
  const std::string origin = std::exchange(_unwoundOrigin, {});
  KEPJournalCall("KEPCommandEngine", "ClientException", command, what.c_str());
  _exceptions.push_back({command != nullptr ? command->JournalName() : origin, what,
                         command != nullptr && !HasEnded(command)});
  if (command == nullptr || HasEnded(command)) return;
  // As the engine's cancellation: the command's own Cancel hides what it shows and asks for its
  // end; whatever it does, the command ends here, and that end is the engine's too.
  Cancelling cancelling{_pCancelling, std::exchange(_pCancelling, command)};
  try {
    CancelCommand(command, false);
  } catch (...) {
    (void)KEPCallInProgress::TakeUnwound();  // the command ends below all the same
  }
  if (!HasEnded(command)) RequestEnd(command);
}

void KEPCommandEngine::CancelCommand(KEPCommand* command, bool end) {
  Cancelling cancelling{_pCancelling, std::exchange(_pCancelling, command)};
  if (KEPEngineCall call{command, "Cancel", nullptr, nullptr})
    call.Run([&] { command->Cancel(nullptr, nullptr); });
  if (end && !HasEnded(command)) RequestEnd(command);
}

void KEPCommandEngine::DeactivateCommand(KEPCommand* command) {
  {
    Cancelling cancelling{_pCancelling, std::exchange(_pCancelling, command)};
    if (KEPEngineCall call{command, "Desactivate", nullptr, nullptr})
      call.Run([&] { command->Desactivate(nullptr, nullptr); });
  }
  Suspend(command);
}

// A command is held once (starting hands over a reference that can be handed over only once), so
// searches start from the most recent, the one that events reach: their cost does not grow with
// the number of commands suspended below it.
KEPCommandEngine::Held* KEPCommandEngine::Find(const KEPCommand* command) {
  if (command == nullptr || !command->_heldByEngine) return nullptr;
  auto it = std::find_if(_held.rbegin(), _held.rend(),
                         [&](const Held& h) { return h.command == command; });
  return it != _held.rend() ? &*it : nullptr;
}

const KEPCommandEngine::Held* KEPCommandEngine::Find(const KEPCommand* command) const {
  if (command == nullptr || !command->_heldByEngine) return nullptr;
  auto it = std::find_if(_held.rbegin(), _held.rend(),
                         [&](const Held& h) { return h.command == command; });
  return it != _held.rend() ? &*it : nullptr;
}

void KEPCommandEngine::Mark(Held& held, bool ended, bool suspended) {
  const bool wasRunnable = !held.ended && !held.suspended;
  const bool wasSuspended = held.suspended && !held.ended;
  held.ended = ended;
  held.suspended = suspended;
  held.command->_endedByEngine = ended;
  const bool runnable = !ended && !suspended;
  if (runnable && !wasRunnable) ++_runnable;
  if (!runnable && wasRunnable) --_runnable;
  const bool isSuspended = suspended && !ended;
  if (isSuspended && !wasSuspended) ++_suspended;
  if (!isSuspended && wasSuspended) --_suspended;
  FindActive();
}

void KEPCommandEngine::FindActive() {
  _pActive = nullptr;
  if (_runnable == 0) return;  // all suspended or ended: no need to walk them
  for (auto it = _held.rbegin(); it != _held.rend(); ++it)
    if (!it->ended && !it->suspended) {
      _pActive = it->command;
      return;
    }
}

bool KEPCommandEngine::HasUnended() const { return _runnable + _suspended > 0; }

void KEPCommandEngine::Start(KEPCommand* command) {
  if (command == nullptr) return;
  assert(KEPEventLoop::InEvent() && "commands start inside an event");
  // The engine holds one reference per command it runs: a second start would hand it a reference
  // that nobody gave.
  assert(!Holds(command) && "a command is started once");
  if (Holds(command)) return;
  KEPJournalCall("KEPCommandEngine", "Start", command);
  // Until the command is held, its reference is the engine's to give back: an exception from the
  // running command's Cancel or Desactivate abandons the start.
  struct Abandoned {
    KEPCommand* command;
    ~Abandoned() {
      if (command != nullptr) KEPEventLoop::ReleaseLater(command);
    }
  } abandoned{command};
  if (_pListener) _pListener->CommandStarted(*command);
  if (KEPCommand* running = Active()) {
    if (command->GetMode() == KEPCommandModeShared) {
      DeactivateCommand(running);
    } else {
      CancelCommand(running, true);  // an exclusive start leaves no other running
    }
  }
  _held.push_back({command, false, false});
  abandoned.command = nullptr;
  command->_heldByEngine = true;
  command->_endedByEngine = false;
  command->_cancelledByEngine = false;
  ++_runnable;
  FindActive();
  // The whole start is one call into the command: nothing of it goes before Activate has returned.
  KEPCallInProgress starting{command};
  starting.Run([&] {
    if (auto* stateCommand = command->AsStateCommand()) {
      if (KEPEngineCall call{command, "BuildGraph"}) stateCommand->BuildGraph();
      if (!HasEnded(command)) Prevalue(stateCommand);
    }
    if (!HasEnded(command))
      if (KEPEngineCall call{command, "Activate", nullptr, nullptr})
        command->Activate(nullptr, nullptr);
  });
}

void KEPCommandEngine::Prevalue(KEPStateCommand* command) {
  KEPFrmEditor* editor = KEPFrmEditor::Installed();
  if (editor == nullptr) return;
  for (KEPDialogAgent* agent : command->CSOClients()) {
    auto* pathAgent = agent->AsPathElementAgent();
    if (pathAgent == nullptr || !Prevaluable(agent)) continue;
    const bool listensAtStart =
        (command->InitialState() && command->InitialState()->Listens(agent)) ||
        !command->IsAttached(agent);
    if (!listensAtStart) continue;
    for (KEPBaseUnknown* entry : editor->CSO()->Entries())
      if (auto* path = dynamic_cast<KEPPathElement*>(entry)) pathAgent->OfferSelected(*path);
  }
}

void KEPCommandEngine::CancelActive() {
  if (KEPCommand* running = Active()) CancelCommand(running, false);
}

void KEPCommandEngine::DeactivateActive() {
  if (KEPCommand* running = Active()) DeactivateCommand(running);
}

void KEPCommandEngine::Suspend(KEPCommand* command) {
  Held* held = Find(command);
  if (held == nullptr || held->ended) return;
  Mark(*held, false, true);
  if (_pListener) _pListener->CommandSuspended(*command);
}

KEPCommand* KEPCommandEngine::Suspended() const {
  for (auto it = _held.rbegin(); it != _held.rend(); ++it)
    if (!it->ended && it->suspended) return it->command;
  return nullptr;
}

void KEPCommandEngine::ResumeSuspended() {
  if (Active() != nullptr) return;
  for (auto it = _held.rbegin(); it != _held.rend(); ++it) {
    if (it->ended || !it->suspended) continue;
    Mark(*it, false, false);
    KEPCommand* command = it->command;
    if (_pListener) _pListener->CommandResumed(*command);
    if (KEPEngineCall call{command, "Activate", nullptr, nullptr})
      call.Run([&] { command->Activate(nullptr, nullptr); });
    return;
  }
}

void KEPCommandEngine::ActivateActiveAgain() {
  if (KEPCommand* running = Active()) {
    if (KEPEngineCall call{running, "Activate", nullptr, nullptr})
      call.Run([&] { running->Activate(nullptr, nullptr); });
  }
}

bool KEPCommandEngine::Pick(const KEPPathElement& path) {
  const bool taken = OfferPick(path);
  if (taken) EvaluateActive();
  return taken;
}

bool KEPCommandEngine::OfferPick(const KEPPathElement& path) {
  auto* command = AsStateCommand(Active());
  if (command == nullptr || command->CurrentState() == nullptr) {
    if (_pListener) _pListener->PickOffered(path, nullptr);  // nothing listens: refused
    return false;
  }
  const KEPDialogAgent* taker = nullptr;
  for (KEPDialogAgent* agent : command->CurrentState()->Agents()) {
    auto* pathAgent = agent->AsPathElementAgent();
    if (pathAgent == nullptr || (agent->GetBehavior() & KEPDlgEngNotifyOnly) != 0) continue;
    KEPCallInProgress call{pathAgent};  // its filter runs client code
    if (call && call.Run([&] { return pathAgent->OfferPick(path); })) {
      taker = agent;
      break;
    }
  }
  if (_pListener) _pListener->PickOffered(path, taker);
  return taker != nullptr;
}

void KEPCommandEngine::SelectionChanged() {
  auto* command = AsStateCommand(Active());
  KEPFrmEditor* editor = KEPFrmEditor::Installed();
  if (command == nullptr || command->CurrentState() == nullptr || editor == nullptr) return;
  const auto& clients = command->CSOClients();
  for (KEPDialogAgent* agent : command->CurrentState()->Agents()) {
    auto* pathAgent = agent->AsPathElementAgent();
    if (pathAgent == nullptr || (agent->GetBehavior() & KEPDlgEngNotifyOnly) != 0 ||
        std::find(clients.begin(), clients.end(), agent) == clients.end())
      continue;
    KEPCallInProgress call{pathAgent};
    if (!call) continue;
    pathAgent->ResetAcquisition();
    call.Run([&] {
      for (KEPBaseUnknown* entry : editor->CSO()->Entries())
        if (auto* path = dynamic_cast<KEPPathElement*>(entry)) pathAgent->OfferSelected(*path);
    });
  }
  EvaluateActive();
}

void KEPCommandEngine::ValueAgent(KEPDialogAgent* agent) {
  if (agent == nullptr) return;
  KEPJournalCall("KEPCommandEngine", "ValueAgent", agent);
  if (KEPCallInProgress call{agent}) agent->ValueFromNotification(nullptr);
  EvaluateActive();
}

void KEPCommandEngine::EvaluateActive() {
  if (auto* command = AsStateCommand(Active()); command && command->HasEnteredState())
    if (KEPCallInProgress call{command}) call.Run([&] { command->EvaluateTransitions(); });
}

void KEPCommandEngine::RequestEnd(KEPCommand* command) {
  Held* held = Find(command);
  if (held == nullptr || held->ended) return;
  Mark(*held, true, false);
  command->_cancelledByEngine = IsCancelling(command);
  if (_pEndListener) _pEndListener->CommandEnded(*command);
  KEPJournalCall("KEPCommandEngine", "End", command);
  if (_pListener) _pListener->CommandEnded(*command);
  KEPEventLoop::ReleaseLater(command);
}

const KEPCommand* KEPCommandEngine::CancelledCodeRunning() const {
  // The active command's code on the stack is the innermost: a command started from a cancelled
  // one's hook runs its own start, evaluations and handlers inside calls into it.
  if (_pActive != nullptr && _pActive->CallsInProgress() > 0) return nullptr;
  for (auto it = _held.rbegin(); it != _held.rend(); ++it)
    if (it->command->_cancelledByEngine && it->command->CallsInProgress() > 0) return it->command;
  return nullptr;
}

void KEPCommandEngine::NoteHook(const KEPCommand* command, const std::string& hook,
                                const std::vector<std::string>& args) {
  if (command == nullptr) return;
  if (KEPJournal::IsOn()) {
    std::string line = kep_journal::Subject(command) + "::" + hook + "(";
    for (std::size_t i = 0; i < args.size(); ++i) line += (i ? ", " : "") + args[i];
    KEPJournal::Add(line + ")");
  }
  if (_pListener) _pListener->HookNoted(*command, hook, args);
}

void KEPCommandEngine::NoteAnotherValued(KEPDialogAgent* agent) {
  if (agent != _pFirstValued &&
      std::find(_valuedThisEvent.begin(), _valuedThisEvent.end(), agent) == _valuedThisEvent.end())
    _valuedThisEvent.push_back(agent);
}

void KEPCommandEngine::OnEndOfEvent() {
  if (_pInstance) _pInstance->EndOfEvent();
}

void KEPCommandEngine::ClearValued(KEPDialogAgent* agent) {
  for (auto it = _held.rbegin(); it != _held.rend(); ++it) {
    const Held& held = *it;
    auto* command = held.command->AsStateCommand();
    if (command == nullptr || held.ended || !command->HasEnteredState()) continue;
    const auto& clients = command->CSOClients();
    if (command->IsAttached(agent) ||
        std::find(clients.begin(), clients.end(), agent) != clients.end()) {
      agent->ResetAcquisition();
      return;
    }
  }
}

void KEPCommandEngine::EndOfEvent() {
  if (!_firedThisEvent) {
    // Agents valued by an event that fired nothing are made ready again, so that the next pick
    // can be taken; only those of commands that have entered a state. The search starts from the
    // command started last, which events reach: whichever command holds the agent, it is reset
    // once, so the order of the search changes nothing but its length.
    if (_pFirstValued != nullptr) ClearValued(_pFirstValued);
    for (KEPDialogAgent* agent : _valuedThisEvent) ClearValued(agent);
  }
  // A pick still kept as a value is made now: its candidate path may end with the event.
  KEPFastPath::Settle();
  _pFirstValued = nullptr;
  if (!_valuedThisEvent.empty()) _valuedThisEvent.clear();
  _firedThisEvent = false;
  ++_eventSerial;
  // A command suspended by a shared one resumes once nothing runs above it.
  if (_suspended > 0 && Active() == nullptr) ResumeSuspended();
}

KEPCallbackId KEPCommandEngine::Subscribe(KEPCommand* subscriber, KEPCommand* sender,
                                          KEPNotification* notification, KEPCommandMethod handler,
                                          void* data) {
  const KEPCallbackId id = _nextId++;
  _subscriptions.push_back({id, subscriber, nullptr, sender, notification, handler, data});
  return id;
}

void KEPCommandEngine::AcceptOnNotify(KEPDialogAgent* agent, KEPCommand* sender,
                                      KEPNotification* notification) {
  if (agent == nullptr || sender == nullptr || notification == nullptr) return;
  _subscriptions.push_back({_nextId++, nullptr, agent, sender, notification, nullptr, nullptr});
}

bool KEPCommandEngine::IsAwaited(const KEPCommand* sender,
                                 const KEPNotification* notification) const {
  return std::any_of(_subscriptions.begin(), _subscriptions.end(), [&](const Subscription& s) {
    return s.sender == sender && s.notification == notification;
  });
}

void KEPCommandEngine::Dispatch(KEPCommand* sender, KEPNotification* notification) {
  // The subscriptions that match when the dispatch begins, in the order they were made; one dropped
  // meanwhile is skipped, one made meanwhile waits for the next notification. Ids grow in the order
  // of the list and a subscription's sender and notification never change, so walking the ids
  // below the first one not yet given out visits exactly those, without a list of their own.
  const KEPCallbackId end = _nextId;
  bool valued = false;
  for (KEPCallbackId after = 0;;) {
    auto it =
        std::find_if(_subscriptions.begin(), _subscriptions.end(), [&](const Subscription& s) {
          return s.id > after && s.id < end && s.sender == sender && s.notification == notification;
        });
    if (it == _subscriptions.end()) break;
    after = it->id;
    const Subscription s = *it;
    if (s.agent != nullptr) {
      if (KEPCallInProgress call{s.agent}) s.agent->ValueFromNotification(notification);
      valued = true;
    } else {
      // A handler of a held command is its code: marked when that command was cancelled (its
      // handlers may still be reached until it is destroyed) or while whose code runs is in
      // doubt. One of a dialog or a widget of the command's belongs to no held command of its own.
      if (KEPEngineCall call{s.subscriber, "Callback", sender, notification})
        call.Run([&] { (s.subscriber->*s.handler)(sender, notification, s.data); });
    }
  }
  if (valued) EvaluateActive();
}

std::string KEPCommandEngine::HandlerName(const KEPCommand* subscriber,
                                          KEPCommandMethod handler) const {
  if (handler == nullptr) return "null";
  std::vector<KEPCommandMethod> named;
  for (const Subscription& s : _subscriptions) {
    if (s.subscriber != subscriber || s.handler == nullptr) continue;
    if (s.handler == handler) break;
    if (std::find(named.begin(), named.end(), s.handler) == named.end()) named.push_back(s.handler);
  }
  return "Handler" + std::to_string(named.size() + 1);
}

void KEPCommandEngine::Forget(const KEPCommand* command) {
  std::erase_if(_subscriptions, [&](const Subscription& s) {
    return s.subscriber == command || s.sender == command || s.agent == command;
  });
  std::erase_if(_valuedThisEvent, [&](const KEPDialogAgent* a) { return a == command; });
  if (_pFirstValued == command) {
    // The next one valued takes its place, so that the order of the clearing stays.
    _pFirstValued = nullptr;
    if (!_valuedThisEvent.empty()) {
      _pFirstValued = _valuedThisEvent.front();
      _valuedThisEvent.erase(_valuedThisEvent.begin());
    }
  }
  if (!command->_heldByEngine) return;
  auto held = std::find_if(_held.rbegin(), _held.rend(),
                           [&](const Held& h) { return h.command == command; });
  if (held != _held.rend()) {
    Mark(*held, true, false);
    _held.erase(std::next(held).base());
    FindActive();
  }
}
