// The two-selection command on the real engine: two agents, each in its own state, two
// transitions in a row; Finalize and the message only after the second pick.
#include "KEPBikeTest.h"
#include "KEPCommandEngine.h"
#include "KEPDialogState.h"
#include "KEPFaults.h"
#include "KEPFrmEditor.h"
#include "KEPMetaClass.h"
#include "KEPPathElement.h"
#include "KEPPathElementAgent.h"
#include "KEPProductObject.h"
#include "KEPSO.h"
#include "KEPUnicodeString.h"
#include "KEPVALGenericCmd_TwoSelThenOperation.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <tuple>

namespace {
// Runs the two-selection command through the host session and reads its graph, journal, highlights
// and message boxes to see what the picks caused. One command class keeps the library's own hooks;
// the other notes its selection hooks and returns statuses that a test can set. The fixture starts
// a command and keeps the names of its states and agents as text for later expectations. A full
// run goes from the first state through Act1 to the second, then through Act2 to the end, where
// the agents are given back. The registration test has to run before anything else touches these
// classes.
class Bare : public KEPVALGenericCmd_TwoSelThenOperation {
 public:
  Bare()
      : KEPVALGenericCmd_TwoSelThenOperation("Align", "First", "Second", "Part", "Face", 0x0, 0x20,
                                             0, KEPCommandModeExclusive) {}
};

// Notes its selection hooks in the journal and takes their results from public fields. The hooks
// read these fields when they are called, so a test can change them between two picks.
class Client : public KEPVALGenericCmd_TwoSelThenOperation {
 public:
  Client()
      : KEPVALGenericCmd_TwoSelThenOperation("Align", "First", "Second", "Part", "Face", 0x0, 0x20,
                                             0, KEPCommandModeExclusive) {}
  // Copies only the base part; the fields below start from their defaults in the copy, whatever
  // the source holds.
  Client(Client& other) : KEPVALGenericCmd_TwoSelThenOperation(other) {}
  // The answer behind guard Cond2: 0 refuses the second selection.
  unsigned char secondValid = 1;
  HRESULT treatFirst = S_OK;
  HRESULT treatSecond = S_OK;
  // Must be set before the command starts, because the graph is built during the start.
  bool dropFirstState = false;
  KEPPathElementAgent* First() const { return _pAgent; }

 protected:
  KEPDialogState* CreateInitialStateWithAgent() override {
    // The base runs in any case, so the first agent is made and registered even when the state is
    // then withheld from the caller.
    KEPDialogState* state = KEPVALGenericCmd_TwoSelThenOperation::CreateInitialStateWithAgent();
    return dropFirstState ? nullptr : state;
  }
  unsigned char IsSelectionValid(void* /*data*/) override {
    NoteHook(this, "IsSelectionValid");
    return 1;
  }
  unsigned char IsSecondSelectionValid(void* /*data*/) override {
    NoteHook(this, "IsSecondSelectionValid");
    return secondValid;
  }
  HRESULT TreatASelection(KEPBaseUnknown* object) override {
    NoteHook(this, "TreatASelection", Id(object));
    return treatFirst;
  }
  HRESULT TreatASecondSelection(KEPBaseUnknown* object) override {
    NoteHook(this, "TreatASecondSelection", Id(object));
    return treatSecond;
  }
  HRESULT Finalize(KEPUnicodeString& message) override {
    NoteHook(this, "Finalize");
    // A text that is not empty makes the command show a message box, which the tests use as the
    // sign that Finalize's message got through.
    message = "aligned";
    return S_OK;
  }
};

/// The first agent takes parts, the second faces.
class TwoSelTest : public KEPBikeTest {
 protected:
  /// Starts a command and names its states and agents, told apart by their serials.
  template <class Command>
  Command* StartCommand(Command* command) {
    // Names are kept as text because most expectations are checked after the command and its
    // agents may have gone.
    cmd = Id(command);
    Session().Start(command);
    // The graph is read from the command itself, so the command must still be running when Start
    // returns.
    const KEPGraphDescription graph = command->DescribeGraph();
    // The names stay empty when the graph does not have two states with one agent each. A test
    // that depends on them can check for that, as the graph test does with secondAgent.
    if (graph.states.size() == 2) {
      first = Id(graph.states[0]);
      second = Id(graph.states[1]);
      if (graph.states[0].agents.size() == 1) firstAgent = Id(graph.states[0].agents[0]);
      if (graph.states[1].agents.size() == 1) secondAgent = Id(graph.states[1].agents[0]);
    }
    return command;
  }
  std::string cmd, first, second, firstAgent, secondAgent;
};

/// The paths highlighted now, as text.
std::vector<std::string> Highlighted() {
  std::vector<std::string> paths;
  // The entries are typed as the general base and the cast is unchecked, so this helper fits only
  // while the highlighted objects are paths.
  for (KEPBaseUnknown* path : KEPFrmEditor::Installed()->HSO()->Entries())
    paths.push_back(static_cast<KEPPathElement*>(path)->Text());
  return paths;
}
}  // namespace

// First in the file: the process has registered none of the library's classes yet.
TEST_F(TwoSelTest, TheFirstIdentityCallRegistersTheOneSelectionClassFirst) {
  // Guards the precondition: if a test that uses these classes runs earlier in the same process,
  // for instance in shuffled order, the class is already registered and this stops the test.
  ASSERT_EQ(KEPFindMetaObject("KEPVALGenericCmd_OneSelThenOperation"), nullptr);
  EXPECT_STREQ(KEPVALGenericCmd_TwoSelThenOperation::ClassName(),
               "KEPVALGenericCmd_TwoSelThenOperation");
  const std::string size1 = std::to_string(sizeof(KEPVALGenericCmd_OneSelThenOperation));
  const std::string size2 = std::to_string(sizeof(KEPVALGenericCmd_TwoSelThenOperation));
  // ElementsAre allows no further line, so this fixes both the number of registrations and their
  // order, base class before derived. Each line must carry the size of its own class.
  EXPECT_THAT(LinesWith(Journal(), "fct_RetrieveMetaObject(\"KEPVALGeneric"),
              ::testing::ElementsAre(
                  "fct_RetrieveMetaObject(\"KEPVALGenericCmd_OneSelThenOperation\", 1, "
                  "\"KEPStateCommand\", \"KEPNull\", \"NavigatorUIInfra\", " +
                      size1 + ")",
                  "fct_RetrieveMetaObject(\"KEPVALGenericCmd_TwoSelThenOperation\", 1, "
                  "\"KEPVALGenericCmd_OneSelThenOperation\", \"KEPNull\", \"NavigatorUIInfra\", " +
                      size2 + ")"));
  // From here on the classes are known, and the identity calls below must find them without
  // registering again.
  Session().ClearJournal();
  auto* command = new Client;
  EXPECT_STREQ(command->IsA(), "KEPVALGenericCmd_TwoSelThenOperation");
  EXPECT_NE(command->IsAKindOf("KEPStateCommand"), 0);
  EXPECT_NE(command->IsAKindOf("KEPVALGenericCmd_OneSelThenOperation"), 0);
  EXPECT_EQ(KEPVALGenericCmd_OneSelThenOperation::MetaObject()->_pParent,
            KEPStateCommand::MetaObject());
  EXPECT_EQ(CountLines(Journal(), "fct_RetrieveMetaObject"), 0) << "no further registration";
  // This command was never started, so the test gives back its own reference itself.
  command->Release();
}

TEST_F(TwoSelTest, BuildsTwoStatesEachWithItsOwnAgentAndTwoTransitionsInARow) {
  Client* command = StartCommand(new Client);
  ASSERT_FALSE(secondAgent.empty());
  EXPECT_NE(firstAgent, secondAgent)
      << "both are named VALNavCmdAgent; their serials tell them apart";
  // rfind with position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(firstAgent.rfind("VALNavCmdAgent#", 0), 0U);
  EXPECT_EQ(secondAgent.rfind("VALNavCmdAgent#", 0), 0U);
  // A guard's text contains the name of the agent it watches, so the expected transitions also
  // show that each one is tied to its own agent.
  const std::string guard1 = "IsOutputSet(" + firstAgent + ") && Cond1";
  const std::string guard2 = "IsOutputSet(" + secondAgent + ") && Cond2";
  // InOrder tolerates other lines between the listed ones. What matters is that each agent is
  // registered and each state obtained before the transitions that use them are added.
  EXPECT_TRUE(InOrder(
      Journal(),
      {
          cmd + "::BuildGraph()",
          firstAgent + "::KEPPathElementAgent(\"VALNavCmdAgent\", \"Part\", 0x0)",
          cmd + "::AddCSOClient(" + firstAgent + ")",
          cmd + "::GetInitialState(\"First\") -> " + first,
          first + "::AddDialogAgent(" + firstAgent + ")",
          secondAgent + "::KEPPathElementAgent(\"VALNavCmdAgent\", \"Face\", 0x20)",
          secondAgent + "::SetBehavior(0x800000)",
          cmd + "::AddCSOClient(" + secondAgent + ")",
          cmd + "::GetInitialState(\"Second\") -> " + second,
          second + "::AddDialogAgent(" + secondAgent + ")",
          cmd + "::AddTransition(" + first + ", " + second + ", " + guard1 + ", Act1) -> Tr1",
          cmd + "::AddTransition(" + second + ", null, " + guard2 + ", Act2) -> Tr2",
          cmd + "::SetRepeatMode(0)",
          cmd + "::Activate(null, null)",
      }));
  EXPECT_EQ(CountLines(Journal(), "::SetBehavior("), 1) << "the first agent gets no such call";
  // The second state also comes from GetInitialState, yet only the first is marked as initial in
  // the graph below.
  EXPECT_EQ(CountLines(Journal(), "AddDialogState"), 0);
  EXPECT_EQ(command->First()->GetBehavior(), 0x0U);

  const KEPGraphDescription graph = command->DescribeGraph();
  EXPECT_TRUE(graph.states[0].initial);
  EXPECT_FALSE(graph.states[1].initial);
  EXPECT_THAT(graph.csoClients,
              ::testing::ElementsAre(graph.states[0].agents[0], graph.states[1].agents[0]));
  ASSERT_EQ(graph.transitions.size(), 2U);
  EXPECT_EQ(Id(graph.transitions[0].to), second);
  EXPECT_EQ(Id(graph.transitions[1].from), second);
  // A transition without a target state ends the command.
  EXPECT_EQ(Id(graph.transitions[1].to), "null");
  EXPECT_EQ(graph.transitions[1].action, "Act2");
}

TEST_F(TwoSelTest, ABareClientTakesTwoPicksAndEndsSilently) {
  StartCommand(new Bare);
  ASSERT_TRUE(Session().Picks().Pick("Bike/Frame"));
  // Act1 runs while the first transition fires, and the first agent is made ready for a new
  // acquisition although the command has moved on.
  EXPECT_TRUE(InOrder(Journal(),
                      {cmd + "::Fire(Tr1, " + first + ", " + second + ")",
                       cmd + "::Action(Act1) -> true", firstAgent + "::InitializeAcquisition()"}));
  EXPECT_NE(Session().Running(), nullptr) << "waiting in the second state";
  ASSERT_TRUE(Session().Picks().Pick("Bike/Wheel/Rim"));
  EXPECT_TRUE(
      InOrder(Journal(),
              {cmd + "::Fire(Tr2, " + second + ", null)", cmd + "::Action(Act2) -> true",
               secondAgent + "::RemoveFromHSO()", secondAgent + "::InitializeAcquisition()",
               "KEPCommandEngine::End(" + cmd + ")", secondAgent + "::RequestDelayedDestruction()",
               firstAgent + "::RequestDelayedDestruction()"}))
      << "the destructor gives back the second agent, then the first";
  EXPECT_EQ(CountLines(Journal(), "AddElement"), 0);
  // With no text from the client the command does not even ask for the frame that a message box
  // would need.
  EXPECT_EQ(CountLines(Journal(), "GetFrame"), 0) << "the empty message shows nothing";
  EXPECT_TRUE(Session().Observers().MessageBoxes().empty());
  EXPECT_EQ(Session().Running(), nullptr);
}

// Both type names are copied by the constructor: texts that end with the statement that made the
// command still name the agents' types when the command starts.
TEST_F(TwoSelTest, BothTypeNamesAreCopiedAtConstruction) {
  StartCommand(new KEPVALGenericCmd_TwoSelThenOperation(
      "Align", "First", "Second", std::string("Part").c_str(), std::string("Face").c_str(), 0x0,
      0x20, 0, KEPCommandModeExclusive));
  EXPECT_EQ(CountLines(Journal(), "::KEPPathElementAgent(\"VALNavCmdAgent\", \"Part\", 0x0)"), 1);
  EXPECT_EQ(CountLines(Journal(), "::KEPPathElementAgent(\"VALNavCmdAgent\", \"Face\", 0x20)"), 1);
  ASSERT_TRUE(Session().Picks().Pick("Bike/Frame"));
  ASSERT_TRUE(Session().Picks().Pick("Bike/Wheel/Rim"));
  EXPECT_EQ(Session().Running(), nullptr);
}

TEST_F(TwoSelTest, FinalizeRunsOnlyAfterTheSecondPickAndOnlyItsHighlightIsRemoved) {
  StartCommand(new Client);
  // The pick goes deeper than the first agent's type. It is taken as the part above the face, so
  // the hook receives Bike/Frame and not Face1.
  ASSERT_TRUE(Session().Picks().Pick("Bike/Frame/Face1"));
  // The fragment ends in T so that it catches both treatment hooks; a single line therefore also
  // shows that the second hook has not run.
  EXPECT_THAT(LinesWith(Journal(), cmd + "::T"),
              ::testing::ElementsAre(cmd + "::TreatASelection(" + Obj("Bike/Frame") + ")"));
  EXPECT_EQ(CountLines(Journal(), "::Finalize("), 0);
  EXPECT_EQ(CountLines(Journal(), "RemoveFromHSO"), 0);
  EXPECT_TRUE(Session().Observers().MessageBoxes().empty());
  EXPECT_THAT(Highlighted(), ::testing::ElementsAre("Bike/Frame"))
      << "the first pick stays highlighted while the second is awaited";

  EXPECT_FALSE(Session().Picks().Pick("Bike/Wheel"))
      << "a part is no face: the second agent refuses it";
  ASSERT_TRUE(Session().Picks().Pick("Bike/Wheel/Rim"));
  // Positions in the journal are compared here because the order of these two lines is the point.
  // A missing removal would give the journal's size and fail the comparison; a missing hook line
  // is caught by the InOrder check after it.
  const long removed =
      std::find(Journal().begin(), Journal().end(), secondAgent + "::RemoveFromHSO()") -
      Journal().begin();
  const long treated = std::find(Journal().begin(), Journal().end(),
                                 cmd + "::TreatASecondSelection(" + Obj("Bike/Wheel/Rim") + ")") -
                       Journal().begin();
  EXPECT_LT(removed, treated) << "the highlight goes before the hook";
  // Finalize follows the second hook directly in the sequence, and the second agent is reset only
  // after that, before the engine ends the command.
  EXPECT_TRUE(InOrder(Journal(), {cmd + "::TreatASecondSelection(" + Obj("Bike/Wheel/Rim") + ")",
                                  cmd + "::Finalize()", secondAgent + "::InitializeAcquisition()",
                                  "KEPCommandEngine::End(" + cmd + ")"}));
  EXPECT_EQ(CountLines(Journal(), "::Finalize("), 1);
  ASSERT_EQ(Session().Observers().MessageBoxes().size(), 1U);
  EXPECT_EQ(Session().Observers().MessageBoxes()[0].text, "aligned");

  EXPECT_THAT(Highlighted(), ::testing::IsEmpty())
      << "the first pick's highlight went with its agent when the command ended";
  // Highlighting and selecting are separate sets: the picks were highlighted for a while but must
  // leave nothing in the selection.
  EXPECT_TRUE(KEPFrmEditor::Installed()->CSO()->Entries().empty())
      << "neither pick joins the selection";
}

// One row sets the status that each treatment hook returns. The combination in which both succeed
// is covered by the tests above.
struct HookStatusCase {
  const char* name;
  HRESULT first;
  HRESULT second;
};
void PrintTo(const HookStatusCase& c, std::ostream* os) { *os << c.name; }
class TwoSelHookStatus : public TwoSelTest, public ::testing::WithParamInterface<HookStatusCase> {};

// The engine does not look at the actions' truth values: a failing first hook still leads to the
// second state, a failing second hook still to Finalize and the message.
TEST_P(TwoSelHookStatus, FailingHooksChangeNeitherTheRouteNorTheEnd) {
  Client* command = StartCommand(new Client);
  // Set after the start but before the first pick, which is early enough because the hooks read
  // the fields when they run.
  command->treatFirst = GetParam().first;
  command->treatSecond = GetParam().second;
  ASSERT_TRUE(Session().Picks().Pick("Bike/Frame"));
  // The first hook may have returned E_FAIL by now, and the command must have reached the second
  // state all the same.
  EXPECT_EQ(Id(command->CurrentState()), second);
  ASSERT_TRUE(Session().Picks().Pick("Bike/Wheel/Rim"));
  EXPECT_TRUE(InOrder(Journal(), {cmd + "::TreatASecondSelection(" + Obj("Bike/Wheel/Rim") + ")",
                                  cmd + "::Finalize()", "KEPCommandEngine::End(" + cmd + ")"}));
  EXPECT_EQ(Session().Observers().MessageBoxes().size(), 1U);
}

INSTANTIATE_TEST_SUITE_P(Statuses, TwoSelHookStatus,
                         ::testing::Values(HookStatusCase{"FirstFails", E_FAIL, S_OK},
                                           HookStatusCase{"SecondFails", S_OK, E_FAIL},
                                           HookStatusCase{"BothFail", E_FAIL, E_FAIL}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(TwoSelTest, ARefusedSecondPickKeepsTheSecondStateAndTheNextIsTaken) {
  Client* command = StartCommand(new Client);
  ASSERT_TRUE(Session().Picks().Pick("Bike/Frame"));
  // Changed while the command waits in its second state, so the next guard evaluation already
  // refuses.
  command->secondValid = 0;
  Session().ClearJournal();
  // Pick returns true because the agent accepts the face; the refusal comes afterwards from the
  // guard, so no transition fires.
  ASSERT_TRUE(Session().Picks().Pick("Bike/Wheel/Rim"));
  // These are the command's only lines for the refused pick: no firing, no action and no treatment
  // hook. The guard's line stands before the hook's although it shows the answer the hook led to.
  EXPECT_THAT(
      LinesWith(Journal(), cmd + "::"),
      ::testing::ElementsAre(cmd + "::Guard(Cond2) -> false", cmd + "::IsSecondSelectionValid()"));
  EXPECT_EQ(CountLines(Journal(), "InitializeAcquisition"), 0) << "the library re-arms nothing";
  EXPECT_EQ(Id(command->CurrentState()), second);

  command->secondValid = 1;
  // The second agent takes another face without having been reset in between, and this time the
  // guard lets the transition fire.
  ASSERT_TRUE(Session().Picks().Pick("Bike/Frame/Face1"));
  EXPECT_EQ(CountLines(Journal(), cmd + "::TreatASecondSelection(" + Obj("Bike/Frame/Face1") + ")"),
            1);
  EXPECT_EQ(Session().Running(), nullptr);
}

TEST_F(TwoSelTest, PicksWithoutAnObjectRunNoHookButStillMoveOn) {
  StartCommand(new Client);
  // A pick without an object still counts as output of the agent, so the guard holds and Act1
  // runs, but there is nothing to hand to the treatment hook.
  ASSERT_TRUE(Session().Picks().PickNothing());
  EXPECT_EQ(CountLines(Journal(), "::TreatASelection("), 0);
  EXPECT_TRUE(InOrder(Journal(),
                      {cmd + "::Action(Act1) -> true", firstAgent + "::InitializeAcquisition()"}));
  ASSERT_TRUE(Session().Picks().PickNothing());
  EXPECT_EQ(CountLines(Journal(), "::TreatASecondSelection("), 0);
  EXPECT_EQ(CountLines(Journal(), "::Finalize("), 0) << "nor the message";
  EXPECT_TRUE(Session().Observers().MessageBoxes().empty());
  // Cleaning up does not depend on an object: the highlight is removed and the agent reset as
  // after an ordinary pick, and the command ends.
  EXPECT_TRUE(InOrder(Journal(), {cmd + "::Action(Act2) -> true", secondAgent + "::RemoveFromHSO()",
                                  secondAgent + "::InitializeAcquisition()",
                                  "KEPCommandEngine::End(" + cmd + ")"}));
}

struct MissingStateCase {
  const char* name;
  bool noStateAtAll;  // else: only the client's first state is dropped
};
void PrintTo(const MissingStateCase& c, std::ostream* os) { *os << c.name; }
class TwoSelMissingState : public TwoSelTest,
                           public ::testing::WithParamInterface<MissingStateCase> {};

TEST_P(TwoSelMissingState, BothAgentsAreMadeAndRegisteredButNoTransition) {
  // The two routes exclude each other: either the session yields no state at all, or the client
  // hides only its first one.
  Session().Faults().noInitialState = GetParam().noStateAtAll;
  auto* command = new Client;
  command->dropFirstState = !GetParam().noStateAtAll;
  StartCommand(command);
  // The agents are identified by their constructor lines here, because StartCommand can name them
  // only from a complete graph.
  const auto agents = LinesWith(Journal(), "::KEPPathElementAgent(\"VALNavCmdAgent\"");
  EXPECT_EQ(agents.size(), 2U) << "both are made before either state is tested";
  EXPECT_EQ(CountLines(Journal(), "::AddCSOClient(VALNavCmdAgent#"), 2);
  EXPECT_EQ(CountLines(Journal(), "AddTransition"), 0);
  EXPECT_EQ(CountLines(Journal(), "SetRepeatMode"), 0);
  // The result does not matter; the pick only gives the command a chance to evaluate a guard,
  // which it must not do without transitions.
  Session().Picks().Pick("Bike/Frame");
  EXPECT_EQ(CountLines(Journal(), "::Guard("), 0) << "nothing to fire";
  EXPECT_NE(Session().Running(), nullptr);
  Session().ClearJournal();
  Session().CancelRunning();
  // The inner call keeps the lines that mention the agents, the outer one those that request
  // destruction, so requests for other objects are left out.
  const auto given =
      LinesWith(LinesWith(Journal(), "VALNavCmdAgent#"), "::RequestDelayedDestruction()");
  ASSERT_EQ(given.size(), 2U);
  // Cutting a constructor line at the first double colon leaves the agent's name with its serial.
  // The agent made last, agents[1], must be the first one given back.
  EXPECT_EQ(given[0], agents[1].substr(0, agents[1].find("::")) + "::RequestDelayedDestruction()")
      << "the second agent first";
  EXPECT_EQ(given[1], agents[0].substr(0, agents[0].find("::")) + "::RequestDelayedDestruction()");
}

INSTANTIATE_TEST_SUITE_P(Routes, TwoSelMissingState,
                         ::testing::Values(MissingStateCase{"NoStateAtAll", true},
                                           MissingStateCase{"NoFirstState", false}),
                         [](const auto& c) { return std::string(c.param.name); });

// The selection that exists at the start values the first agent only; the second waits for a pick
// or, as here, for a later selection change.
TEST_F(TwoSelTest, TheSelectionAtTheStartValuesOnlyTheFirstAgent) {
  // Selected before the command starts. The path contains both a part and a face, so it could suit
  // either agent by type.
  ASSERT_TRUE(Session().Picks().Select({"Bike/Frame/Face1"}));
  Client* command = StartCommand(new Client);
  EXPECT_THAT(LinesWith(Journal(), cmd + "::T"),
              ::testing::ElementsAre(cmd + "::TreatASelection(" + Obj("Bike/Frame") + ")"));
  EXPECT_EQ(Id(command->CurrentState()), second)
      << "the face in the selection did not value the second agent";
  // A selection change made while the command waits in its second state does reach the second
  // agent and finishes the command without a pick.
  ASSERT_TRUE(Session().Picks().Select({"Bike/Wheel/Rim"}));
  EXPECT_TRUE(InOrder(Journal(), {cmd + "::TreatASecondSelection(" + Obj("Bike/Wheel/Rim") + ")",
                                  cmd + "::Finalize()", "KEPCommandEngine::End(" + cmd + ")"}));
}

TEST_F(TwoSelTest, ACopySharesBothAgentsWithoutDoubleDestruction) {
  Client* source = StartCommand(new Client);
  ASSERT_TRUE(Session().Picks().Pick("Bike/Frame"));
  // Copied in the middle of a run, when the first agent has already delivered its part and the
  // source waits for the second.
  auto* copy = new Client(*source);
  KEPPathElementAgent* firstShared = source->First();
  // One reference was there before the copy, and the copy adds two, which makes 3.
  EXPECT_EQ(firstShared->RefCount(), 3U) << "the copy's field and its selection registration";
  Session().RunEvent([&] { copy->Release(); });
  // The copy must give back exactly its own two references, 3 - 2 = 1. Giving back more would take
  // the agent from the source, which is still running.
  EXPECT_EQ(firstShared->RefCount(), 1U);
  ASSERT_TRUE(Session().Picks().Pick("Bike/Wheel/Rim"))
      << "the source still works with the shared agents";
  EXPECT_EQ(Session().Running(), nullptr);
}

// The library leaves the first pick highlighted while the second is awaited; whatever ends the
// command then, that highlight goes with its agent, so that highlights never pile up.
struct HighlightEnd {
  const char* name;
  // A plain function pointer is enough because the lambdas below capture nothing. It must leave no
  // command running, since the test checks that right after the call.
  void (*end)(KEPHostSession&);
};

class HighlightLeavesWithTheAgent
    : public TwoSelTest,
      public ::testing::WithParamInterface<std::tuple<HighlightEnd, bool>> {};

TEST_P(HighlightLeavesWithTheAgent, HoweverTheCommandEnds) {
  const auto& [how, journal] = GetParam();
  // Each way of ending is run with and without the journal. The checks below read the highlights
  // and the running command, so they hold in both settings.
  Session().SetJournal(journal);
  // Repeating in one session brings out leftovers: a highlight that survived a round would show up
  // as a second entry after the next round's first pick.
  for (int round = 0; round < 3; ++round) {
    StartCommand(new Client);
    ASSERT_TRUE(Session().Picks().Pick("Bike/Frame"));
    ASSERT_THAT(Highlighted(), ::testing::ElementsAre("Bike/Frame"));
    how.end(Session());
    EXPECT_EQ(Session().Running(), nullptr) << how.name;
    EXPECT_THAT(Highlighted(), ::testing::IsEmpty()) << how.name << ", round " << round;
  }
}

// Combine crosses the four ways of ending with the two journal settings, which gives 4 x 2 = 8
// tests.
INSTANTIATE_TEST_SUITE_P(
    Ends, HighlightLeavesWithTheAgent,
    ::testing::Combine(
        ::testing::Values(HighlightEnd{"Cancelled", [](KEPHostSession& s) { s.CancelRunning(); }},
                          HighlightEnd{"Finished",
                                       [](KEPHostSession& s) {
                                         // A failed ASSERT leaves only this lambda, not the test;
                                         // the test then goes on to check the running command and
                                         // the highlights.
                                         ASSERT_TRUE(s.Picks().Pick("Bike/Wheel/Rim"));
                                       }},
                          HighlightEnd{"AnExclusiveCommandTookOver",
                                       [](KEPHostSession& s) {
                                         // Starting an exclusive command ends the waiting one. The
                                         // newcomer must then be cancelled too, or the test would
                                         // still find a command running.
                                         s.Start(new Bare);
                                         s.CancelRunning();
                                       }},
                          HighlightEnd{"ItsHookThrew",
                                       [](KEPHostSession& s) {
                                         // Armed anew in each round, just before the pick whose
                                         // treatment hook is to throw. The exceptions the engine
                                         // has collected are then taken out and dropped.
                                         ThrowInHook("TreatASecondSelection");
                                         (void)s.Picks().Pick("Bike/Wheel/Rim");
                                         (void)s.Engine().TakeClientExceptions();
                                       }}),
        ::testing::Bool()),
    [](const auto& param) {
      // Joins both parameters into a unique test name, for example CancelledJournalOn.
      return std::string(std::get<0>(param.param).name) +
             (std::get<1>(param.param) ? "JournalOn" : "JournalOff");
    });
