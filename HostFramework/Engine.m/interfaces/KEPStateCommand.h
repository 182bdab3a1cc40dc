// KEPStateCommand: a command whose interaction is a graph of states, agents and transitions.
//
// The engine calls BuildGraph once when it starts the command, then values the agents that are
// clients of the current selection, then calls Activate. The first Activate enters the initial
// state (later ones resume in the current state) and evaluates its transitions: those of the
// current state are tried in the order they were added; the first whose guard holds (a null guard
// always does) fires: its action runs, then the command moves to the target. A null target ends
// the command, or, with repeat mode on, restarts it at its initial state. Within one event a
// transition fires at most once (a guard that keeps holding because its action does not re-arm its
// agent fires once, and the command then waits for the next event), and an evaluation that is
// running is never re-entered: one asked for meanwhile (a pick made from inside an action, as a
// modal loop of the host would) is carried out by the running one once the step in progress has
// returned, and comes to nothing when that step ended the command.
//
// The guards, actions and transitions made by the factory operations below belong to the command;
// so do its states. A state command is itself a dialog agent (its repeat mode is the agent's).
#pragma once

#include "KEPCompiledGraph.h"
#include "KEPDialogAgent.h"
#include "KEPGraphArena.h"
#include "KEPHostFramework_export.h"
#include "KEPSmallList.h"

#include <span>
#include <string>
#include <vector>

class KEPDialogState;
class KEPStateCommand;

/// A guard method and an action method of a state command: the data given at creation.
using KEPConditionMethod = unsigned char (KEPStateCommand::*)(void* data);
using KEPActionMethod = unsigned char (KEPStateCommand::*)(void* data);

/// A guard. Evaluate answers whether it holds; Label names it for graphs and the journal. Labels
/// are made when asked for, from what the guard knows (its number, its agent), so that a graph
/// keeps no text and, with the journal off, makes none.
class KEPHOST_API KEPStateCondition {
 public:
  KEPStateCondition() = default;
  virtual ~KEPStateCondition() = default;
  KEPStateCondition(const KEPStateCondition&) = delete;
  KEPStateCondition& operator=(const KEPStateCondition&) = delete;
  virtual bool Evaluate() = 0;
  virtual std::string Label() const = 0;
  std::string Describe() const { return Label(); }
};

class KEPHOST_API KEPAction {
 public:
  /// The `number`-th action of its command (from 1): its label is "Act<number>".
  KEPAction(int number, KEPStateCommand* owner, KEPActionMethod method, KEPActionMethod undo,
            KEPActionMethod redo, void* data);
  /// Runs the method on the command; true when there is no method.
  bool Run();
  std::string Label() const { return "Act" + std::to_string(_number); }

 private:
  KEPStateCommand* _pOwner;
  KEPActionMethod _method;
  void* _pData;
  int _number;
};

class KEPHOST_API KEPDialogTransition {
 public:
  /// The `number`-th transition of its command (from 1): its label is "Tr<number>".
  KEPDialogTransition(int number, KEPDialogState* from, KEPDialogState* to,
                      KEPStateCondition* guard, KEPAction* action)
      : _pFrom(from), _pTo(to), _pGuard(guard), _pAction(action), _number(number) {}
  std::string Label() const { return "Tr" + std::to_string(_number); }
  KEPDialogState* From() const { return _pFrom; }
  KEPDialogState* To() const { return _pTo; }
  KEPStateCondition* Guard() const { return _pGuard; }
  KEPAction* GetAction() const { return _pAction; }

 private:
  KEPDialogState* _pFrom;
  KEPDialogState* _pTo;
  KEPStateCondition* _pGuard;
  KEPAction* _pAction;
  int _number;
};

/// What a graph holds, in order: for pictures and the host program. Objects are given by their own
/// names, as they were named, and their serials apart, so that a reader tells two objects of the
/// same name apart without taking a text to pieces; guards name their agents the same way.
struct KEPGraphDescription {
  /// A state or an agent: its name (its class's when it has none) and its serial, unique in the
  /// session. The journal writes the two as "name#serial".
  struct Object {
    std::string name;
    unsigned long serial = 0;  // 0: no object
    bool operator==(const Object&) const = default;
  };
  struct State : Object {
    std::vector<Object> agents;
    bool initial = false;
  };
  struct Transition {
    Object from;
    Object to;           // none: the command ends
    std::string guard;   // empty: none
    std::string action;  // empty: none
  };
  std::vector<State> states;
  std::vector<Transition> transitions;
  std::vector<Object> csoClients;
};

class KEPHOST_API KEPStateCommand : public KEPDialogAgent {
  KEPDeclareClass;

 public:
  explicit KEPStateCommand(const KEPString& name, KEPDlgEngBehavior behavior = 0,
                           KEPCommandMode mode = KEPCommandModeExclusive);
  /// Copies the name, behaviour word and mode, and the source's selection clients, on each of
  /// which the copy takes a reference of its own (given back by its destructor), so that a
  /// started copy sees the selection as its source would. The copy has a graph of its own, empty.
  KEPStateCommand(const KEPStateCommand& other);
  KEPStateCommand& operator=(const KEPStateCommand&) = delete;
  ~KEPStateCommand() override;

  /// Builds the graph; called once by the engine when the command starts.
  virtual void BuildGraph();
  /// The initial state, made under `name` by the first request; a request under another name makes
  /// (or gives back) a further, distinct state. Null under the session's fault switch.
  virtual KEPDialogState* GetInitialState(const KEPString& name);
  /// A further state.
  KEPDialogState* AddDialogState(const KEPString& name);
  KEPDialogTransition* AddTransition(KEPDialogState* from, KEPDialogState* to,
                                     KEPStateCondition* guard, KEPAction* action);
  /// A guard that calls `method` on this command with `data`.
  KEPStateCondition* Condition(KEPConditionMethod method, void* data = nullptr);
  /// Holds while the agent has a value; never for a null agent.
  KEPStateCondition* IsOutputSetCondition(KEPDialogAgent* agent);
  /// Holds when both hold; the first is evaluated first and the second only when it holds.
  KEPStateCondition* AndCondition(KEPStateCondition* first, KEPStateCondition* second);
  KEPAction* Action(KEPActionMethod method, KEPActionMethod undo = nullptr,
                    KEPActionMethod redo = nullptr, void* data = nullptr);
  /// The agent is also valued from the current selection; a null agent is ignored.
  void AddCSOClient(KEPDialogAgent* agent);

  KEPStatusChangeRC Activate(KEPCommand* fromClient, KEPNotification* notification) override;
  KEPStateCommand* AsStateCommand() override { return this; }

  // --- Engine side -----------------------------------------------------------------------------
  KEPDialogState* CurrentState() const { return _pCurrent; }
  KEPDialogState* InitialState() const { return _pInitial; }
  bool HasEnteredState() const { return _entered; }
  std::span<KEPDialogAgent* const> CSOClients() const { return _csoClients.Items(); }
  /// True when some state of the graph listens to the agent.
  bool IsAttached(const KEPDialogAgent* agent) const;
  /// True when the agent is a selection client that this command took over from the source of
  /// its copy (it holds a reference of its own on it), not one it registered itself.
  bool IsCopiedCSOClient(const KEPDialogAgent* agent) const;
  /// Fires transitions of the current state while one holds (see the class comment).
  void EvaluateTransitions();
  /// The truth value that the last action fired by this command gave (1 or 0); -1 before any.
  /// The engine does not act on it; tests and tools read it.
  int LastActionResult() const { return _lastActionResult; }
  KEPGraphDescription DescribeGraph() const;
  /// What the evaluation reads, compiled first when a transition was added since (for tests and
  /// tools that check it against the graph).
  const KEPCompiledGraph& CompiledGraph() {
    if (_graphDirty) Compile();
    return _compiled;
  }

 private:
  KEPDialogState* MakeState(const KEPString& name);
  /// Makes the compiled graph from the transitions (see KEPCompiledGraph.h).
  void Compile();
  /// The guard of a compiled transition holds (its terms are tested in order).
  bool Holds(const KEPCompiledGraph::Transition& transition) const;
  static constexpr std::size_t kNoTransition = ~std::size_t{0};
  /// The index of the first transition of the current state that has not fired in `event` and
  /// whose guard holds, or kNoTransition.
  std::size_t Firing(unsigned long long event);

  KEPSmallList<KEPDialogState*, 1> _states;  // one reference each
  KEPGraphArena _graph;  // the guards, actions and transitions made here, the compiled graph
  KEPSmallList<KEPDialogTransition*, 1> _transitions;
  // Per transition: the event it fired in, or 0; side by side, for the scan of a state's
  // transitions.
  KEPSmallList<unsigned long long, 1> _firedInEvent;
  KEPCompiledGraph _compiled;  // what the evaluation reads; stale while _graphDirty
  KEPSmallList<KEPDialogAgent*, 1> _csoClients;
  // The selection clients taken over from the source of a copy (one reference each, also in
  // _csoClients); null for a command that is no copy, which is nearly every one.
  KEPSmallList<KEPDialogAgent*, 1>* _pCopiedClients = nullptr;
  KEPDialogState* _pInitial = nullptr;
  KEPDialogState* _pCurrent = nullptr;
  int _methodConditions = 0;  // guards made by Condition, which are numbered among themselves
  int _actions = 0;
  int _lastActionResult = -1;
  bool _graphDirty = false;  // a transition was added since the graph was compiled
  bool _entered = false;
  bool _evaluating = false;
  bool _evaluationAsked = false;  // while evaluating: asked again from inside a guard or action
};
