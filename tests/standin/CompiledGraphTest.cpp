// The compiled graph against the graph it compiles: per state that transitions leave, its
// transitions in the order they were added, interleaved as they may be with other states'; per
// transition its guard's terms in the order the guard would test them (conjunctions flattened,
// null operands dropped, agents, method guards and guards of the client's own kind each told
// apart). Compiled again when a transition is added, in a larger piece when the room is short and
// in the same piece when it is not.
#include "KEPBikeTest.h"
#include "KEPCompiledGraph.h"
#include "KEPDialogState.h"
#include "KEPPathElementAgent.h"
#include "KEPStateCommand.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Kind = KEPCompiledGraph::TermKind;

class OwnGuard final : public KEPStateCondition {
 public:
  bool Evaluate() override { return false; }
  std::string Label() const override { return "Own"; }
};

/// A command whose guards all refuse while its agents have no value: started, it waits in S.
class Waiting : public KEPStateCommand {
 public:
  Waiting() : KEPStateCommand("Waiting") {}
  ~Waiting() override {
    for (KEPPathElementAgent* agent : {a1, a2})
      if (agent != nullptr) agent->RequestDelayedDestruction();
  }
  unsigned char No(void* /*data*/) { return 0; }
  KEPStateCondition* Refusing() { return Condition(static_cast<KEPConditionMethod>(&Waiting::No)); }

  void BuildGraph() override {
    s = GetInitialState("S");
    t = AddDialogState("T");
    u = AddDialogState("U");
    a1 = new KEPPathElementAgent("A1", "Part");
    a2 = new KEPPathElementAgent("A2", "Part");
    s->AddDialogAgent(a1);
    s->AddDialogAgent(a2);
    refusing = Refusing();
    // 0: S -> T on a1 and a method guard; 1: T -> S on nothing; 2: S -> end on a2, a null operand
    // and a guard of the client's kind; 3: U -> T on a null agent; 4: S -> U on a method guard.
    AddTransition(s, t, AndCondition(IsOutputSetCondition(a1), refusing), nullptr);
    AddTransition(t, s, nullptr, nullptr);
    AddTransition(s, nullptr, AndCondition(AndCondition(IsOutputSetCondition(a2), nullptr), &own),
                  nullptr);
    AddTransition(u, t, IsOutputSetCondition(nullptr), nullptr);
    AddTransition(s, u, refusing, nullptr);
  }

  KEPDialogState* s = nullptr;
  KEPDialogState* t = nullptr;
  KEPDialogState* u = nullptr;
  KEPPathElementAgent* a1 = nullptr;
  KEPPathElementAgent* a2 = nullptr;
  KEPStateCondition* refusing = nullptr;
  OwnGuard own;
};

struct Term {
  Kind kind;
  const void* object;
  bool operator==(const Term&) const = default;
};
struct Transition {
  std::size_t index;
  std::vector<Term> terms;
  bool operator==(const Transition&) const = default;
};
using Leaving = std::vector<std::pair<const KEPDialogState*, std::vector<Transition>>>;

/// What the compiled graph holds for each of `states`, in their order; a state that no
/// transition leaves shows as none.
Leaving Read(const KEPCompiledGraph& compiled, const std::vector<const KEPDialogState*>& states) {
  Leaving leaving;
  for (const KEPDialogState* state : states) {
    std::vector<Transition> transitions;
    if (const KEPCompiledGraph::State* found = compiled.Find(state)) {
      EXPECT_EQ(found->state, state);
      for (std::uint32_t p = found->first; p < found->first + found->count; ++p) {
        Transition t{compiled.At(p).index, {}};
        for (const KEPCompiledGraph::Term term : compiled.Terms(compiled.At(p)))
          t.terms.push_back({term.Kind(), term.Object()});
        transitions.push_back(std::move(t));
      }
    }
    leaving.emplace_back(state, std::move(transitions));
  }
  return leaving;
}

class CompiledGraphTest : public KEPBikeTest {
 protected:
  Waiting* Start() {
    auto* command = new Waiting;
    Session().Start(command);
    EXPECT_EQ(command->CurrentState(), command->s) << "nothing fired: the test reads the graph";
    return command;
  }
};

TEST_F(CompiledGraphTest, HoldsEachStatesTransitionsAndTheirGuardsTermsInOrder) {
  Waiting& g = *Start();
  const Leaving expected = {
      {g.s,
       {{0, {{Kind::Agent, g.a1}, {Kind::Method, g.refusing}}},
        {2, {{Kind::Agent, g.a2}, {Kind::Other, &g.own}}},
        {4, {{Kind::Method, g.refusing}}}}},
      {g.t, {{1, {}}}},
      {g.u, {{3, {{Kind::Agent, nullptr}}}}},
  };
  EXPECT_EQ(Read(g.CompiledGraph(), {g.s, g.t, g.u}), expected);
  EXPECT_EQ(g.DescribeGraph().transitions.size(), 5u) << "every transition compiled once";
}

TEST_F(CompiledGraphTest, IsCompiledAgainWhenATransitionIsAdded) {
  Waiting& g = *Start();
  const KEPCompiledGraph::Transition* before = &g.CompiledGraph().At(0);
  // More transitions than the first compilation made room for, one from a state that had none.
  KEPDialogState* v = g.AddDialogState("V");
  g.AddTransition(g.t, v, g.IsOutputSetCondition(g.a2), nullptr);
  g.AddTransition(v, nullptr, nullptr, nullptr);
  Leaving expected = {
      {g.s,
       {{0, {{Kind::Agent, g.a1}, {Kind::Method, g.refusing}}},
        {2, {{Kind::Agent, g.a2}, {Kind::Other, &g.own}}},
        {4, {{Kind::Method, g.refusing}}}}},
      {g.t, {{1, {}}, {5, {{Kind::Agent, g.a2}}}}},
      {g.u, {{3, {{Kind::Agent, nullptr}}}}},
      {v, {{6, {}}}},
  };
  EXPECT_EQ(Read(g.CompiledGraph(), {g.s, g.t, g.u, v}), expected);
  const KEPCompiledGraph::Transition* grown = &g.CompiledGraph().At(0);
  EXPECT_NE(grown, before) << "room was short: a new piece";

  // The grown piece has room for one more: compiled in place.
  g.AddTransition(g.u, g.s, g.refusing, nullptr);
  expected[2].second.push_back({7, {{Kind::Method, g.refusing}}});
  EXPECT_EQ(Read(g.CompiledGraph(), {g.s, g.t, g.u, v}), expected);
  EXPECT_EQ(&g.CompiledGraph().At(0), grown);
  EXPECT_EQ(g.CurrentState(), g.s);
}

TEST(CompiledGraphTerm, KeepsKindAndObjectApartInOneWord) {
  alignas(8) static int objects[2];
  for (Kind kind : {Kind::Agent, Kind::Method, Kind::Other}) {
    for (const void* object :
         {static_cast<const void*>(nullptr), static_cast<const void*>(&objects[0]),
          static_cast<const void*>(&objects[1])}) {
      const KEPCompiledGraph::Term term(kind, object);
      EXPECT_EQ(term.Kind(), kind);
      EXPECT_EQ(term.Object(), object);
    }
  }
  static_assert(sizeof(KEPCompiledGraph::Term) == sizeof(void*));
}

}  // namespace
