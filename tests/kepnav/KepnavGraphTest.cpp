// kepnav's picture of a state graph: states and agents under the names they were given, whatever
// those names hold, and states of the same name kept apart.
#include "GraphDot.h"
#include "KEPDialogAgent.h"
#include "KEPDialogState.h"
#include "KEPSessionTest.h"
#include "KEPStateCommand.h"

#include <gmock/gmock.h>

namespace {

/// Two states both named "Step#2", the first listening to an agent named "Agent#7": the names look
/// like the journal's "name#serial" on purpose.
class LookAlikeNames : public KEPStateCommand {
 public:
  LookAlikeNames() : KEPStateCommand("LookAlikeNames") {}
  ~LookAlikeNames() override {
    if (agent != nullptr) agent->RequestDelayedDestruction();
  }
  void BuildGraph() override {
    KEPDialogState* first = GetInitialState("Step#2");
    KEPDialogState* second = AddDialogState("Step#2");
    agent = new KEPDialogAgent("Agent#7");
    first->AddDialogAgent(agent);
    AddTransition(first, second, IsOutputSetCondition(agent), nullptr);
    AddTransition(second, nullptr, nullptr, nullptr);
  }
  KEPDialogAgent* agent = nullptr;  // owned
};

class KepnavGraph : public KEPSessionTest {};

TEST_F(KepnavGraph, ShowsNamesAsGivenAndKeepsSameNamedStatesApart) {
  KEPGraphDescription graph;
  Session().RunEvent([&] {
    auto* command = new LookAlikeNames;
    command->BuildGraph();
    graph = command->DescribeGraph();
    command->Release();
  });
  const std::string dot = kepnav::GraphToDot("Look-alikes", graph, nullptr);
  ASSERT_EQ(graph.states.size(), 2U);
  const std::string first = "\"Step#2#" + std::to_string(graph.states[0].serial) + "\"";
  const std::string second = "\"Step#2#" + std::to_string(graph.states[1].serial) + "\"";
  EXPECT_THAT(dot, testing::HasSubstr("  " + first + " [label=\"Step#2\\nagents: Agent#7\"];\n"));
  EXPECT_THAT(dot, testing::HasSubstr("  " + second + " [label=\"Step#2\"];\n"));
  EXPECT_THAT(dot, testing::HasSubstr("  start -> " + first + ";\n"));
  EXPECT_THAT(dot, testing::HasSubstr("  " + first + " -> " + second +
                                      " [label=\"1. IsOutputSet(Agent#7)\"];\n"));
  EXPECT_THAT(dot, testing::HasSubstr("  " + second + " -> end [label=\"2. always\"];\n"));
  EXPECT_THAT(dot, testing::Not(testing::HasSubstr("\"Step\""))) << "no name loses its \"#2\"";
}

}  // namespace
