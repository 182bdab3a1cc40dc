#include "KEPStateCommand.h"

#include "KEPCommandEngine.h"
#include "KEPDialogState.h"
#include "KEPEngineCall.h"
#include "KEPEngineListener.h"
#include "KEPFaults.h"
#include "KEPJournal.h"

#include <algorithm>
#include <type_traits>
#include <typeinfo>

KEPImplementPlatformClass(KEPStateCommand, KEPDialogAgent)

namespace {
// Local, so that it inlines into the evaluation: most sessions have no listener.
void TellEntered(const KEPStateCommand& command, const KEPDialogState* state,
                 const KEPCommandEngine* engine) {
  if (state == nullptr || engine == nullptr) return;
  if (KEPEngineListener* listener = engine->Listener()) listener->StateEntered(command, *state);
}

// Journal lines that take a label are built only when the journal is on: the label's copy would
// otherwise cost a string (and, for long labels, an allocation) on every event with it off.

// A guard that calls a method of its command.
class MethodCondition final : public KEPStateCondition {
 public:
  MethodCondition(int number, KEPStateCommand* owner, KEPConditionMethod method, void* data)
      : _pOwner(owner), _method(method), _pData(data), _number(number) {}
  bool Evaluate() override {
    return KEPEngineCall::Truth(
        _pOwner, "Guard", [this] { return Label(); },
        [this] { return _method == nullptr || (_pOwner->*_method)(_pData) != 0; });
  }
  std::string Label() const override { return "Cond" + std::to_string(_number); }

 private:
  KEPStateCommand* _pOwner;
  KEPConditionMethod _method;
  void* _pData;
  int _number;
};

class OutputSetCondition final : public KEPStateCondition {
 public:
  explicit OutputSetCondition(KEPDialogAgent* agent) : _pAgent(agent) {}
  bool Evaluate() override { return _pAgent != nullptr && _pAgent->IsOutputSet() != 0; }
  std::string Label() const override { return "IsOutputSet(" + kep_journal::Arg(_pAgent) + ")"; }
  KEPDialogAgent* Agent() const { return _pAgent; }

 private:
  KEPDialogAgent* _pAgent;
};

class AndConditionImpl final : public KEPStateCondition {
 public:
  AndConditionImpl(KEPStateCondition* first, KEPStateCondition* second)
      : _pFirst(first), _pSecond(second) {}
  std::string Label() const override { return Text(_pFirst) + " && " + Text(_pSecond); }
  bool Evaluate() override {
    if (_pFirst != nullptr && !_pFirst->Evaluate()) return false;
    return _pSecond == nullptr || _pSecond->Evaluate();
  }
  const KEPStateCondition* First() const { return _pFirst; }
  const KEPStateCondition* Second() const { return _pSecond; }

 private:
  static std::string Text(const KEPStateCondition* c) { return c ? c->Describe() : "true"; }
  KEPStateCondition* _pFirst;
  KEPStateCondition* _pSecond;
};

/// The guard as one of the engine's own (final) guard classes, or null: an exact type test, which
/// costs a comparison where a cast searches the hierarchy.
template <class T>
const T* AsOwn(const KEPStateCondition* guard) {
  static_assert(std::is_final_v<T>, "an exact type test stands for a cast only on a final class");
  return typeid(*guard) == typeid(T) ? static_cast<const T*>(guard) : nullptr;
}

/// The terms of a guard, in the order its Evaluate would test them, each given to `add(kind,
/// object)`: a conjunction gives those of its operands (a null operand holds, so it gives none), an
/// agent guard its agent, a method guard itself, and any other guard itself, tested through
/// Evaluate. A null guard gives none: it holds.
template <class Add>
void ForEachTerm(const KEPStateCondition* guard, Add&& add) {
  using Kind = KEPCompiledGraph::TermKind;
  if (guard == nullptr) return;
  if (const auto* both = AsOwn<AndConditionImpl>(guard)) {
    ForEachTerm(both->First(), add);
    ForEachTerm(both->Second(), add);
  } else if (const auto* valued = AsOwn<OutputSetCondition>(guard)) {
    add(Kind::Agent, valued->Agent());
  } else if (AsOwn<MethodCondition>(guard) != nullptr) {
    add(Kind::Method, guard);
  } else {
    add(Kind::Other, guard);
  }
}

constexpr int kMaxStepsPerEvaluation = 10000;
// Evaluations made without an engine, each an event of its own; counted for every command at once,
// which keeps them apart as well as a count per command would.
unsigned long long g_standaloneEvaluations = 0;
}  // namespace

// The undo and redo methods are not kept: this host offers no undo (the journal still shows whether
// they were given).
KEPAction::KEPAction(int number, KEPStateCommand* owner, KEPActionMethod method,
                     KEPActionMethod /*undo*/, KEPActionMethod /*redo*/, void* data)
    : _pOwner(owner), _method(method), _pData(data), _number(number) {}

bool KEPAction::Run() {
  return KEPEngineCall::Truth(
      _pOwner, "Action", [this] { return Label(); },
      [this] { return _method == nullptr || (_pOwner->*_method)(_pData) != 0; });
}

KEPStateCommand::KEPStateCommand(const KEPString& name, KEPDlgEngBehavior behavior,
                                 KEPCommandMode mode)
    : KEPDialogAgent(QuietConstruction{}, name, behavior, mode) {
  KEPJournalCall(this, "KEPStateCommand", name, KEPHex{behavior}, static_cast<int>(mode));
}

KEPStateCommand::KEPStateCommand(const KEPStateCommand& other)
    : KEPDialogAgent(other), _csoClients(other._csoClients) {
  if (other._csoClients.empty()) return;
  _pCopiedClients = new KEPSmallList<KEPDialogAgent*, 1>(other._csoClients);
  for (KEPDialogAgent* agent : *_pCopiedClients) agent->AddRef();
}

KEPStateCommand::~KEPStateCommand() {
  for (KEPDialogState* state : _states) state->Release();
  if (_pCopiedClients == nullptr) return;
  for (KEPDialogAgent* agent : *_pCopiedClients) agent->Release();
  delete _pCopiedClients;
}

void KEPStateCommand::BuildGraph() {}

KEPDialogState* KEPStateCommand::MakeState(const KEPString& name) {
  // ::new, not the class allocator: made by the platform itself (see KEPBaseUnknown.h).
  auto* state = ::new KEPDialogState(name);
  _states.push_back(state);
  return state;
}

KEPDialogState* KEPStateCommand::GetInitialState(const KEPString& name) {
  KEPDialogState* state = nullptr;
  if (!KEPFaults::Get().noInitialState &&
      !KEPFaults::GivesNull("KEPStateCommand::GetInitialState")) {
    auto known = std::find_if(_states.begin(), _states.end(),
                              [&](const KEPDialogState* s) { return s->GetName() == name; });
    state = known != _states.end() ? *known : MakeState(name);
    if (_pInitial == nullptr) _pInitial = state;
  }
  KEPJournalCall(this, "GetInitialState", name).Returns(state);
  return state;
}

KEPDialogState* KEPStateCommand::AddDialogState(const KEPString& name) {
  KEPDialogState* state = MakeState(name);
  KEPJournalCall(this, "AddDialogState", name).Returns(state);
  return state;
}

KEPDialogTransition* KEPStateCommand::AddTransition(KEPDialogState* from, KEPDialogState* to,
                                                    KEPStateCondition* guard, KEPAction* action) {
  _transitions.push_back(_graph.Make<KEPDialogTransition>(static_cast<int>(_transitions.size()) + 1,
                                                          from, to, guard, action));
  _firedInEvent.push_back(0);
  _graphDirty = true;
  KEPDialogTransition* transition = _transitions.back();
  if (KEPJournal::IsOn())
    KEPJournalCall(this, "AddTransition", from, to, KEPJournalRaw{guard ? guard->Label() : "null"},
                   KEPJournalRaw{action ? action->Label() : "null"})
        .Returns(KEPJournalRaw{transition->Label()});
  return transition;
}

KEPStateCondition* KEPStateCommand::Condition(KEPConditionMethod method, void* data) {
  // Method guards are numbered among themselves: the agent and conjunction guards, which show by
  // their own text, must not shift the names the journal and the graph give them.
  KEPStateCondition* condition =
      _graph.MakeLasting<MethodCondition>(++_methodConditions, this, method, data);
  if (KEPJournal::IsOn())
    KEPJournalCall(this, "Condition", data).Returns(KEPJournalRaw{condition->Label()});
  return condition;
}

KEPStateCondition* KEPStateCommand::IsOutputSetCondition(KEPDialogAgent* agent) {
  KEPStateCondition* condition = _graph.MakeLasting<OutputSetCondition>(agent);
  if (KEPJournal::IsOn())
    KEPJournalCall(this, "IsOutputSetCondition", agent).Returns(KEPJournalRaw{condition->Label()});
  return condition;
}

KEPStateCondition* KEPStateCommand::AndCondition(KEPStateCondition* first,
                                                 KEPStateCondition* second) {
  KEPStateCondition* condition = _graph.MakeLasting<AndConditionImpl>(first, second);
  if (KEPJournal::IsOn())
    KEPJournalCall(this, "AndCondition", KEPJournalRaw{first ? first->Label() : "null"},
                   KEPJournalRaw{second ? second->Label() : "null"})
        .Returns(KEPJournalRaw{condition->Label()});
  return condition;
}

KEPAction* KEPStateCommand::Action(KEPActionMethod method, KEPActionMethod undo,
                                   KEPActionMethod redo, void* data) {
  KEPAction* action = _graph.Make<KEPAction>(++_actions, this, method, undo, redo, data);
  if (KEPJournal::IsOn())
    KEPJournalCall(this, "Action", undo ? "method" : nullptr, redo ? "method" : nullptr, data)
        .Returns(KEPJournalRaw{action->Label()});
  return action;
}

void KEPStateCommand::AddCSOClient(KEPDialogAgent* agent) {
  KEPJournalCall(this, "AddCSOClient", agent);
  if (agent != nullptr &&
      std::find(_csoClients.begin(), _csoClients.end(), agent) == _csoClients.end())
    _csoClients.push_back(agent);
}

KEPStatusChangeRC KEPStateCommand::Activate(KEPCommand* /*fromClient*/,
                                            KEPNotification* /*notification*/) {
  if (!_entered) {
    _entered = true;
    _pCurrent = _pInitial;
    TellEntered(*this, _pCurrent, KEPCommandEngine::Current());
  }
  EvaluateTransitions();
  return KEPStatusChangeRCCompleted;
}

bool KEPStateCommand::IsCopiedCSOClient(const KEPDialogAgent* agent) const {
  return _pCopiedClients != nullptr && std::find(_pCopiedClients->begin(), _pCopiedClients->end(),
                                                 agent) != _pCopiedClients->end();
}

bool KEPStateCommand::IsAttached(const KEPDialogAgent* agent) const {
  return std::any_of(_states.begin(), _states.end(),
                     [&](const KEPDialogState* s) { return s->Listens(agent); });
}

void KEPStateCommand::Compile() {
  // Counted first, so that the arrays take one piece of the arena, of the size they need.
  std::size_t states = 0;
  std::size_t terms = 0;
  for (std::size_t i = 0; i < _transitions.size(); ++i) {
    const KEPDialogState* from = _transitions[i]->From();
    const auto* begin = _transitions.Items().data();
    if (std::none_of(begin, begin + i, [&](const auto* t) { return t->From() == from; })) ++states;
    ForEachTerm(_transitions[i]->Guard(), [&](auto, const void*) { ++terms; });
  }
  _compiled.Reserve(_graph, states, _transitions.size(), terms);
  for (std::size_t i = 0; i < _transitions.size(); ++i) {
    const KEPDialogState* from = _transitions[i]->From();
    if (_compiled.Has(from)) continue;
    _compiled.BeginState(from);
    for (std::size_t j = i; j < _transitions.size(); ++j) {
      if (_transitions[j]->From() != from) continue;
      _compiled.AddTransition(j);
      ForEachTerm(_transitions[j]->Guard(),
                  [&](KEPCompiledGraph::TermKind kind, const void* object) {
                    _compiled.AddTerm(kind, object);
                  });
    }
  }
  _compiled.Seal();
  _graphDirty = false;
}

bool KEPStateCommand::Holds(const KEPCompiledGraph::Transition& transition) const {
  // An agent term is a load and a test; a guard of the command's or of any other kind is a call
  // through its class, kept out of line here so that the common case, a transition whose agent is
  // not valued, costs no frame of the guard's.
  for (const KEPCompiledGraph::Term term : _compiled.Terms(transition)) {
    if (term.Kind() == KEPCompiledGraph::TermKind::Agent) {
      const auto* agent = static_cast<const KEPDialogAgent*>(term.Object());
      if (agent == nullptr || agent->IsOutputSet() == 0) return false;
    } else if (!static_cast<KEPStateCondition*>(term.Object())->Evaluate()) {
      return false;
    }
  }
  return true;
}

inline std::size_t KEPStateCommand::Firing(unsigned long long event) {
  // The compiled transitions of the current state, in the order they were added. One that fired
  // in this event is not tried again, so its guard (client code) is not asked again either. The
  // arrays change only when they are compiled again, which is when the room read here is read
  // anew.
  if (_graphDirty) Compile();
  const KEPCompiledGraph::State* leaving = _compiled.Find(_pCurrent);
  if (leaving == nullptr) return kNoTransition;
  // The scan after a firing, mostly: with no agent valued, no guard that needs one can hold, and
  // none would run client code before its agent was found unvalued.
  if (leaving->needsAgent != 0 && KEPDialogAgent::ValuedAgents() == 0) return kNoTransition;
  const KEPCompiledGraph::Transition* transitions = &_compiled.At(leaving->first);
  std::size_t count = leaving->count;
  const unsigned long long* firedIn = _firedInEvent.begin();
  for (std::size_t p = 0; p < count; ++p) {
    const KEPCompiledGraph::Transition& t = transitions[p];
    const std::size_t i = t.index;
    if (firedIn[i] == event) continue;
    if (Holds(t)) return i;
    if (_graphDirty) {
      // A guard added a transition: compiled again, the scan goes on after this one among those
      // that leave the state now (a new one comes after every other).
      Compile();
      leaving = _compiled.Find(_pCurrent);
      transitions = &_compiled.At(leaving->first);
      count = leaving->count;
      firedIn = _firedInEvent.begin();
      p = 0;
      while (p + 1 < count && transitions[p].index != i) ++p;
    }
  }
  return kNoTransition;
}

void KEPStateCommand::EvaluateTransitions() {
  if (_evaluating) {
    _evaluationAsked = true;  // the running evaluation tries again once its step has returned
    return;
  }
  struct Running {
    bool& flag;
    ~Running() { flag = false; }  // also when a guard or an action throws
  } running{_evaluating = true};

  KEPCommandEngine* engine = KEPCommandEngine::Current();
  auto ended = [&] { return engine != nullptr && engine->HasEnded(this); };
  // Without an engine (a command driven by hand) each evaluation counts as an event of its own.
  const unsigned long long event =
      engine != nullptr ? engine->EventSerial() : (1ULL << 63) + ++g_standaloneEvaluations;
  // A bound against client code that asks for an evaluation from every guard it runs; each pass
  // fires a transition or answers such a request.
  for (int step = 0; step < kMaxStepsPerEvaluation; ++step) {
    if (_pCurrent == nullptr || ended()) return;
    _evaluationAsked = false;
    const std::size_t firedIndex = Firing(event);
    if (firedIndex == kNoTransition) {
      if (_evaluationAsked) continue;
      return;
    }
    KEPDialogTransition* fired = _transitions[firedIndex];
    _firedInEvent[firedIndex] = event;
    if (engine) engine->NoteTransitionFired();
    if (KEPJournal::IsOn())
      KEPJournalCall(this, "Fire", KEPJournalRaw{fired->Label()}, fired->From(), fired->To());
    if (fired->GetAction()) _lastActionResult = fired->GetAction()->Run() ? 1 : 0;
    if (fired->To() != nullptr) {
      _pCurrent = fired->To();
      TellEntered(*this, _pCurrent, engine);
    } else if (GetRepeatMode() != 0) {
      // A restart begins a new round: a value taken in the round just ended would fire the same
      // transition again, for ever.
      for (KEPDialogState* state : _states)
        for (KEPDialogAgent* agent : state->Agents()) agent->ResetAcquisition();
      for (KEPDialogAgent* agent : _csoClients) agent->ResetAcquisition();
      _pCurrent = _pInitial;
      TellEntered(*this, _pCurrent, engine);
    } else {
      _pCurrent = nullptr;
      if (engine) engine->RequestEnd(this);
      return;
    }
  }
}

KEPGraphDescription KEPStateCommand::DescribeGraph() const {
  const auto object = [](const KEPBaseUnknown* o) {
    return o ? KEPGraphDescription::Object{o->JournalName(), o->Serial()}
             : KEPGraphDescription::Object{};
  };
  KEPGraphDescription graph;
  // A guard's label names each agent as the journal does, "(name#serial)"; the description names
  // the agents of the graph by their names alone.
  std::vector<std::pair<std::string, std::string>> agentNames;
  const auto addAgent = [&](const KEPDialogAgent* agent) {
    const KEPGraphDescription::Object o = object(agent);
    agentNames.emplace_back("(" + kep_journal::Subject(agent) + ")", "(" + o.name + ")");
    return o;
  };
  for (const KEPDialogState* state : _states) {
    KEPGraphDescription::State s{object(state), {}, state == _pInitial};
    for (const KEPDialogAgent* agent : state->Agents()) s.agents.push_back(addAgent(agent));
    graph.states.push_back(std::move(s));
  }
  for (const KEPDialogAgent* agent : _csoClients) graph.csoClients.push_back(addAgent(agent));
  for (const auto& t : _transitions) {
    // One pass from the left, so that a name put in is never read again as a journal form.
    const std::string label = t->Guard() ? t->Guard()->Describe() : "";
    std::string guard;
    for (std::size_t at = 0; at < label.size();) {
      const auto known = std::find_if(agentNames.begin(), agentNames.end(), [&](const auto& n) {
        return label.compare(at, n.first.size(), n.first) == 0;
      });
      if (known == agentNames.end()) {
        guard += label[at++];
      } else {
        guard += known->second;
        at += known->first.size();
      }
    }
    graph.transitions.push_back({object(t->From()), object(t->To()), std::move(guard),
                                 t->GetAction() ? t->GetAction()->Label() : ""});
  }
  return graph;
}
