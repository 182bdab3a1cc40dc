// The state-command engine as the selection commands rely on it: transitions tried in order, the
// conjunction evaluated left first and cut short (nested too, and with a guard of the client's own
// kind), transitions added while the graph runs, null guards, repeat mode, re-arming after a
// refused pick, agents valued from the selection at the start and while waiting, and the graph's
// description.
#include "KEPBikeTest.h"
#include "KEPDialogState.h"
#include "KEPEngineTypes.h"
#include "KEPPathElementAgent.h"
#include "KEPStateCommand.h"

#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <string>

namespace {
/// A state command whose graph a test writes; its guard and action methods note their calls.
class Graph : public KEPStateCommand {
 public:
  using Builder = std::function<void(Graph&)>;
  explicit Graph(Builder build) : KEPStateCommand("Graph"), _build(std::move(build)) {}
  ~Graph() override {
    if (agent != nullptr) agent->RequestDelayedDestruction();
  }
  void BuildGraph() override { _build(*this); }

  unsigned char Yes(void* /*data*/) {
    NoteHook(this, "Yes");
    return 1;
  }
  unsigned char No(void* /*data*/) {
    NoteHook(this, "No");
    return 0;
  }
  unsigned char Valid(void* /*data*/) {
    NoteHook(this, "Valid");
    return valid;
  }
  unsigned char Done(void* /*data*/) {
    NoteHook(this, "Done");
    if (agent != nullptr) agent->InitializeAcquisition();
    return 1;
  }
  /// A guard that refuses and adds a transition from `from` to no state, whose guard holds.
  unsigned char AddAndRefuse(void* /*data*/) {
    NoteHook(this, "AddAndRefuse");
    AddTransition(from, nullptr, Guard(&Graph::Yes), nullptr);
    return 0;
  }
  /// An action that ends a round as Done does and adds a transition from `from` to no state,
  /// whose guard refuses.
  unsigned char DoneAndAddRefused(void* data) {
    AddTransition(from, nullptr, Guard(&Graph::No), nullptr);
    return Done(data);
  }
  /// An action that adds the same transition.
  unsigned char AddThenDone(void* /*data*/) {
    NoteHook(this, "AddThenDone");
    AddTransition(from, nullptr, Guard(&Graph::Yes), nullptr);
    return 1;
  }
  KEPStateCondition* Guard(unsigned char (Graph::*method)(void*)) {
    return Condition(static_cast<KEPConditionMethod>(method));
  }
  KEPAction* DoneAction() { return Action(static_cast<KEPActionMethod>(&Graph::Done)); }
  /// A part agent; `behavior` as given.
  KEPPathElementAgent* MakeAgent(KEPDlgEngBehavior behavior = 0) {
    agent = new KEPPathElementAgent("PartAgent", "Part", behavior);
    return agent;
  }

  KEPPathElementAgent* agent = nullptr;  // owned
  KEPDialogState* from = nullptr;        // where AddAndRefuse and AddThenDone add a transition
  unsigned char valid = 1;

 private:
  Builder _build;
};

class StateEngineTest : public KEPBikeTest {
 protected:
  Graph* StartGraph(Graph::Builder build) {
    auto* command = new Graph(std::move(build));
    cmd = Id(command);
    Session().Start(command);
    return command;
  }
  std::vector<std::string> Calls() { return LinesWith(Journal(), cmd + "::"); }
  std::string cmd;
};
}  // namespace

TEST_F(StateEngineTest, TransitionsAreTriedInTheOrderAddedAndTheFirstThatHoldsFires) {
  StartGraph([](Graph& g) {
    KEPDialogState* s = g.GetInitialState("S");
    g.AddTransition(s, nullptr, g.Guard(&Graph::No), nullptr);
    g.AddTransition(s, nullptr, g.Guard(&Graph::Yes), g.DoneAction());
    g.AddTransition(s, nullptr, g.Guard(&Graph::Yes), nullptr);
  });
  EXPECT_TRUE(InOrder(
      Journal(), {cmd + "::Activate(null, null)", cmd + "::Guard(Cond1) -> false", cmd + "::No()",
                  cmd + "::Guard(Cond2) -> true", cmd + "::Yes()", cmd + "::Action(Act1) -> true",
                  cmd + "::Done()", "KEPCommandEngine::End(" + cmd + ")"}));
  EXPECT_EQ(CountLines(Journal(), "Guard(Cond3)"), 0)
      << "nothing is tried after the one that fired";
  EXPECT_EQ(Session().Running(), nullptr);
}

struct AndCase {
  const char* name;
  unsigned char (Graph::*first)(void*);
  unsigned char (Graph::*second)(void*);
  std::vector<std::string> calls;
  bool fires;
};
void PrintTo(const AndCase& c, std::ostream* os) { *os << c.name; }
class StateEngineAnd : public StateEngineTest, public ::testing::WithParamInterface<AndCase> {};

TEST_P(StateEngineAnd, EvaluatesTheFirstOperandFirstAndStopsWhenItFails) {
  const AndCase& c = GetParam();
  StartGraph([&](Graph& g) {
    KEPDialogState* s = g.GetInitialState("S");
    KEPStateCondition* first = g.Guard(c.first);
    g.AddTransition(s, nullptr, g.AndCondition(first, g.Guard(c.second)), g.DoneAction());
  });
  std::vector<std::string> hooks;
  for (const std::string& line : Calls())
    if (line == cmd + "::Yes()" || line == cmd + "::No()")
      hooks.push_back(line.substr(cmd.size() + 2));
  EXPECT_EQ(hooks, c.calls);
  EXPECT_EQ(CountLines(Journal(), "::Done()"), c.fires ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Operands, StateEngineAnd,
    ::testing::Values(AndCase{"NoThenYes", &Graph::No, &Graph::Yes, {"No()"}, false},
                      AndCase{"YesThenNo", &Graph::Yes, &Graph::No, {"Yes()", "No()"}, false},
                      AndCase{"YesThenYes", &Graph::Yes, &Graph::Yes, {"Yes()", "Yes()"}, true}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(StateEngineTest, AnAgentGuardThatFailsCutsTheConjunctionShortAndANullAgentNeverHolds) {
  Graph* command = StartGraph([](Graph& g) {
    KEPDialogState* s = g.GetInitialState("S");
    g.AddCSOClient(nullptr);  // a null agent is ignored everywhere
    s->AddDialogAgent(nullptr);
    s->AddDialogAgent(g.MakeAgent());
    g.AddTransition(s, nullptr,
                    g.AndCondition(g.IsOutputSetCondition(nullptr), g.Guard(&Graph::Yes)), nullptr);
    g.AddTransition(s, nullptr,
                    g.AndCondition(g.IsOutputSetCondition(g.agent), g.Guard(&Graph::Valid)),
                    g.DoneAction());
  });
  EXPECT_EQ(CountLines(Journal(), "::Yes()"), 0);
  EXPECT_EQ(CountLines(Journal(), "::Valid()"), 0) << "the agent has no value yet";
  EXPECT_TRUE(command->CSOClients().empty());
  ASSERT_TRUE(Session().Picks().Pick("Bike/Frame"));
  EXPECT_EQ(CountLines(Journal(), "::Yes()"), 0)
      << "the null agent's guard still stops its conjunction";
  EXPECT_TRUE(
      InOrder(Journal(), {cmd + "::Guard(Cond2) -> true", cmd + "::Valid()", cmd + "::Done()"}));
}

/// A guard of the client's own kind: the engine asks it through Evaluate, in its place.
class OwnGuard final : public KEPStateCondition {
 public:
  bool Evaluate() override {
    NoteHook(owner, "Own");
    return true;
  }
  std::string Label() const override { return "Own"; }
  const KEPCommand* owner = nullptr;
};

TEST_F(StateEngineTest, NestedConjunctionsAndAGuardOfItsOwnKindAreTestedInTheirOrder) {
  OwnGuard own;
  StartGraph([&](Graph& g) {
    own.owner = &g;
    KEPDialogState* s = g.GetInitialState("S");
    // (true && Yes) && (Own && No): each asked, in this order; it does not hold.
    g.AddTransition(s, nullptr,
                    g.AndCondition(g.AndCondition(nullptr, g.Guard(&Graph::Yes)),
                                   g.AndCondition(&own, g.Guard(&Graph::No))),
                    nullptr);
    // Own && (Yes && true): it holds.
    g.AddTransition(s, nullptr, g.AndCondition(&own, g.AndCondition(g.Guard(&Graph::Yes), nullptr)),
                    g.DoneAction());
  });
  std::vector<std::string> hooks;
  for (const std::string& line : Calls())
    for (const char* hook : {"Yes()", "No()", "Own()", "Done()"})
      if (line == cmd + "::" + hook) hooks.push_back(hook);
  EXPECT_EQ(hooks,
            (std::vector<std::string>{"Yes()", "Own()", "No()", "Own()", "Yes()", "Done()"}));
}

TEST_F(StateEngineTest, ATransitionAddedByAGuardOrAnActionIsTriedInTheSameEvaluation) {
  // By a guard: the new transition leaves the current state and is tried after the others.
  StartGraph([](Graph& g) {
    g.from = g.GetInitialState("S");
    g.AddTransition(g.from, nullptr, g.Guard(&Graph::AddAndRefuse), nullptr);
  });
  EXPECT_TRUE(InOrder(Journal(), {cmd + "::AddAndRefuse()", cmd + "::Guard(Cond2) -> true",
                                  "KEPCommandEngine::End(" + cmd + ")"}));
  // By an action: the new transition leaves the state the fired one leads to.
  StartGraph([](Graph& g) {
    KEPDialogState* s = g.GetInitialState("S");
    g.from = g.AddDialogState("T");
    g.AddTransition(s, g.from, nullptr,
                    g.Action(static_cast<KEPActionMethod>(&Graph::AddThenDone)));
  });
  EXPECT_TRUE(InOrder(Journal(), {cmd + "::AddThenDone()", cmd + "::Guard(Cond1) -> true",
                                  "KEPCommandEngine::End(" + cmd + ")"}));
}

TEST_F(StateEngineTest, NullGuardsFireAtOnceAndANullTargetEndsTheCommand) {
  StartGraph([](Graph& g) {
    KEPDialogState* s = g.GetInitialState("S");
    KEPDialogState* t = g.AddDialogState("T");
    g.AddTransition(s, t, nullptr, nullptr);
    g.AddTransition(t, nullptr, nullptr, g.DoneAction());
  });
  const auto fired = LinesWith(Journal(), cmd + "::Fire(");
  ASSERT_EQ(fired.size(), 2U);
  EXPECT_THAT(fired[0], ::testing::StartsWith(cmd + "::Fire(Tr1, S#"));
  EXPECT_THAT(fired[1], ::testing::StartsWith(cmd + "::Fire(Tr2, T#"));
  EXPECT_THAT(fired[1], ::testing::EndsWith(", null)"));
  EXPECT_TRUE(InOrder(Journal(), {cmd + "::Activate(null, null)", fired[0], fired[1],
                                  cmd + "::Done()", "KEPCommandEngine::End(" + cmd + ")"}));
  EXPECT_EQ(Session().Running(), nullptr);
}

TEST_F(StateEngineTest, WithRepeatModeOnANullTargetRestartsAtTheInitialState) {
  Graph* command = StartGraph([](Graph& g) {
    KEPDialogState* s = g.GetInitialState("S");
    s->AddDialogAgent(g.MakeAgent());
    g.AddTransition(s, nullptr, g.IsOutputSetCondition(g.agent), g.DoneAction());
    g.SetRepeatMode(1);
  });
  ASSERT_TRUE(Session().Picks().Pick("Bike/Frame"));
  ASSERT_TRUE(Session().Picks().Pick("Bike/Frame"));
  EXPECT_EQ(CountLines(Journal(), "::Done()"), 2);
  EXPECT_EQ(Session().Running(), command) << "the command restarted instead of ending";
  EXPECT_EQ(command->CurrentState(), command->InitialState());
  Session().RunEvent([&] { command->SetRepeatMode(0); });
  ASSERT_TRUE(Session().Picks().Pick("Bike/Frame"));
  EXPECT_EQ(Session().Running(), nullptr);
}

// The compiled graph grows while the command runs (its room twice what was asked each time, used
// again while it fits): every transition added is tried, in the order added, round after round.
TEST_F(StateEngineTest, AGraphThatGrowsFromItsActionsRoundAfterRoundTriesEveryTransitionInOrder) {
  StartGraph([](Graph& g) {
    g.from = g.GetInitialState("S");
    g.from->AddDialogAgent(g.MakeAgent());
    g.AddTransition(g.from, nullptr, g.IsOutputSetCondition(g.agent),
                    g.Action(static_cast<KEPActionMethod>(&Graph::DoneAndAddRefused)));
    g.SetRepeatMode(1);
  });
  // Round k adds the k-th refused transition; the restart tries each added so far (the one that
  // fired waits for the next event), so that the guards of round k are Cond1 ... Cond<k>.
  constexpr int kRounds = 5;
  std::vector<std::string> expected;
  for (int round = 1; round <= kRounds; ++round) {
    ASSERT_TRUE(Session().Picks().Pick("Bike/Frame"));
    for (int k = 1; k <= round; ++k)
      expected.push_back(cmd + "::Guard(Cond" + std::to_string(k) + ") -> false");
  }
  EXPECT_EQ(LinesWith(Journal(), cmd + "::Guard("), expected);
  EXPECT_EQ(CountLines(Journal(), "::Done()"), kRounds);
  Session().CancelRunning();
}

TEST_F(StateEngineTest, AnAgentKeepsItsTypeNameWhenTheCallersTextEnds) {
  auto type = std::make_unique<std::string>("Part");
  auto* agent = new KEPPathElementAgent("PartAgent", type->c_str());
  auto* none = new KEPPathElementAgent("NoType", nullptr);
  type.reset();
  EXPECT_EQ(agent->GetElementType(), "Part");
  EXPECT_EQ(none->GetElementType(), "");
  agent->Release();
  none->Release();
}

// A pick that the guard refuses, or that no agent takes, leaves the command waiting; the engine
// clears the refused value itself (no InitializeAcquisition in the journal), so the next pick is
// taken.
TEST_F(StateEngineTest, ARefusedPickIsClearedByTheEngineAndTheNextPickIsTaken) {
  Graph* command = StartGraph([](Graph& g) {
    KEPDialogState* s = g.GetInitialState("S");
    s->AddDialogAgent(g.MakeAgent());
    g.AddTransition(s, nullptr,
                    g.AndCondition(g.IsOutputSetCondition(g.agent), g.Guard(&Graph::Valid)),
                    g.DoneAction());
  });
  command->valid = 0;
  EXPECT_FALSE(Session().Picks().Pick("Bike")) << "a product is no part";
  EXPECT_EQ(CountLines(Journal(), "::Guard("), 0);
  ASSERT_TRUE(Session().Picks().Pick("Bike/Frame"));
  EXPECT_EQ(CountLines(Journal(), "::Valid()"), 1);
  EXPECT_EQ(command->agent->IsOutputSet(), 0);
  EXPECT_EQ(CountLines(Journal(), "InitializeAcquisition"), 0);
  command->valid = 1;
  ASSERT_TRUE(Session().Picks().Pick("Bike/Frame"));
  EXPECT_EQ(CountLines(Journal(), "::Done()"), 1);
}

// Which agents the selection values: at the start, clients attached to the initial state or to no
// state, unless notify-only or not prevalued; while waiting, clients of the current state, unless
// notify-only.
struct SelectionCase {
  const char* name;
  KEPDlgEngBehavior behavior;
  bool client;
  bool inInitialState;
  bool firesAtStart;
  bool firesOnChange;
};
void PrintTo(const SelectionCase& c, std::ostream* os) { *os << c.name; }
class StateEngineSelection : public StateEngineTest,
                             public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(StateEngineSelection, ValuesTheAgentsItShould) {
  const SelectionCase& c = GetParam();
  const auto build = [&](Graph& g) {
    KEPDialogState* s = g.GetInitialState("S");
    g.MakeAgent(c.behavior);
    if (c.client) g.AddCSOClient(g.agent);
    if (c.inInitialState) s->AddDialogAgent(g.agent);
    g.AddTransition(s, nullptr, g.IsOutputSetCondition(g.agent), g.DoneAction());
  };
  ASSERT_TRUE(Session().Picks().Select({"Bike/Frame"}));
  StartGraph(build);
  EXPECT_EQ(CountLines(Journal(), "::Done()"), c.firesAtStart ? 1 : 0) << "at the start";
  if (Session().Running() == nullptr) return;
  ASSERT_TRUE(Session().Picks().Select({"Bike/Frame"}));
  EXPECT_EQ(CountLines(Journal(), "::Done()"), c.firesOnChange ? 1 : 0)
      << "on a change while waiting";
  Session().CancelRunning();
}

INSTANTIATE_TEST_SUITE_P(
    Agents, StateEngineSelection,
    ::testing::Values(SelectionCase{"Client", 0, true, true, true, true},
                      SelectionCase{"ClientInNoState", 0, true, false, true, false},
                      SelectionCase{"NotAClient", 0, false, true, false, false},
                      SelectionCase{"NotifyOnly", KEPDlgEngNotifyOnly, true, true, false, false},
                      SelectionCase{"NotPrevalued", KEPDlgEngNoPrevaluation, true, true, false,
                                    true}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(StateEngineTest, ANotifyOnlyAgentTakesNoPick) {
  StartGraph([](Graph& g) {
    KEPDialogState* s = g.GetInitialState("S");
    s->AddDialogAgent(g.MakeAgent(KEPDlgEngNotifyOnly));
    g.AddTransition(s, nullptr, g.IsOutputSetCondition(g.agent), g.DoneAction());
  });
  EXPECT_FALSE(Session().Picks().Pick("Bike/Frame"));
  Session().CancelRunning();
}

TEST_F(StateEngineTest, DescribesStatesAgentsAndTransitionsInOrder) {
  Graph* command = StartGraph([](Graph& g) {
    KEPDialogState* s = g.GetInitialState("S");
    KEPDialogState* t = g.GetInitialState("T");
    EXPECT_NE(s, t) << "another name yields a further state";
    EXPECT_EQ(g.GetInitialState("S"), s) << "the same name gives it back";
    s->AddDialogAgent(g.MakeAgent());
    g.AddCSOClient(g.agent);
    g.AddTransition(s, t, g.AndCondition(g.IsOutputSetCondition(g.agent), g.Guard(&Graph::Valid)),
                    g.DoneAction());
    g.AddTransition(t, nullptr, g.Guard(&Graph::No), nullptr);
  });
  const KEPGraphDescription::Object agent{"PartAgent", command->agent->Serial()};
  const KEPGraphDescription graph = command->DescribeGraph();
  ASSERT_EQ(graph.states.size(), 2U);
  const KEPGraphDescription::Object s = graph.states[0], t = graph.states[1];
  EXPECT_EQ(s.name, "S");
  EXPECT_EQ(t.name, "T");
  EXPECT_THAT(Calls(), ::testing::IsSupersetOf({cmd + "::GetInitialState(\"S\") -> " + Id(s),
                                                cmd + "::GetInitialState(\"T\") -> " + Id(t)}))
      << "the serials are the journal's";
  EXPECT_TRUE(graph.states[0].initial);
  EXPECT_FALSE(graph.states[1].initial);
  EXPECT_THAT(graph.states[0].agents, ::testing::ElementsAre(agent));
  EXPECT_TRUE(graph.states[1].agents.empty());
  ASSERT_EQ(graph.transitions.size(), 2U);
  EXPECT_EQ(graph.transitions[0].from, s);
  EXPECT_EQ(graph.transitions[0].to, t);
  EXPECT_EQ(graph.transitions[0].guard, "IsOutputSet(PartAgent) && Cond1")
      << "a guard names its agents as the rest of the description does";
  EXPECT_EQ(graph.transitions[0].action, "Act1");
  EXPECT_EQ(graph.transitions[1].to, KEPGraphDescription::Object{}) << "the command ends";
  EXPECT_EQ(graph.transitions[1].guard, "Cond2") << "method guards are numbered among themselves";
  EXPECT_EQ(graph.transitions[1].action, "");
  EXPECT_THAT(graph.csoClients, ::testing::ElementsAre(agent));
  Session().CancelRunning();
}
