// The one-selection command on the real engine: one state, one agent, one transition to the end;
// the pick joins the current selection, then TreatASelection, Finalize and the message.
#include "KEPBikeTest.h"
#include "KEPDialogState.h"
#include "KEPFaults.h"
#include "KEPFrmEditor.h"
#include "KEPPathElement.h"
#include "KEPPathElementAgent.h"
#include "KEPProductObject.h"
#include "KEPSO.h"
#include "KEPUnicodeString.h"
#include "KEPVALGenericCmd_OneSelThenOperation.h"

#include <gmock/gmock.h>

#include <string>

#include <algorithm>
#include <cstring>

namespace {
// Runs the one-selection command in a test session and judges it by the journal of calls, the
// graph it describes, the current selection and the message boxes. Starting a command builds its
// graph and its agent; a pick or a selection change then values the agent, the guard asks the
// validity hook, and the action adds the path and calls the other hooks. Bare leaves the hooks as
// the library has them, while Client journals them and answers from its Script. Ids are saved as
// strings before the pick that ends a command, so the expected lines can be built without touching
// the ended object.
class Bare : public KEPVALGenericCmd_OneSelThenOperation {
 public:
  explicit Bare(const char* type = "Part")
      : KEPVALGenericCmd_OneSelThenOperation("Bare", "Pick", type, 0, 0, KEPCommandModeExclusive) {}
  // Meaningful once the session has started the command, since the agent is made while the graph
  // is built; it stays null when that allocation fails.
  KEPPathElementAgent* Agent() const { return _pAgent; }
};

/// What a client's hooks answer.
struct Script {
  // Zero makes the guard answer false, so the transition does not fire and the command goes on
  // waiting.
  unsigned char valid = 1;
  HRESULT treat = S_OK;
  // Only the pointer is kept, so the text must outlive the client; the tests pass string literals.
  const char* text = "";
  HRESULT finalize = S_OK;
};

/// A client whose hooks write their calls into the journal and answer as scripted.
class Client : public KEPVALGenericCmd_OneSelThenOperation {
 public:
  explicit Client(Script answers = {})
      : KEPVALGenericCmd_OneSelThenOperation("ScriptedPick", "Pick", "Part", 0, 0,
                                             KEPCommandModeExclusive),
        script(answers) {}
  // Takes a non-const source and names the base copy constructor itself, because a user-written
  // copy constructor would otherwise default-construct the base. The base part brings the shared
  // agent along, and the script is copied so that both commands answer alike.
  Client(Client& other) : KEPVALGenericCmd_OneSelThenOperation(other), script(other.script) {}
  KEPPathElementAgent* Agent() const { return _pAgent; }
  // Public so that a test can change the answers between two picks of the same running command.
  Script script;

 protected:
  unsigned char IsSelectionValid(void* /*data*/) override {
    // Journaled before the answer is given, so a refusal leaves its line as well.
    NoteHook(this, "IsSelectionValid");
    return script.valid;
  }
  HRESULT TreatASelection(KEPBaseUnknown* object) override {
    // The id in the line shows which object the path was resolved to, for example the part
    // Bike/Frame after a pick on its face.
    NoteHook(this, "TreatASelection", Id(object));
    return script.treat;
  }
  HRESULT Finalize(KEPUnicodeString& message) override {
    NoteHook(this, "Finalize");
    // The text is set whatever status follows, which lets the status cases check that a failing
    // Finalize still gets its message shown.
    message = KEPUnicodeString(script.text);
    return script.finalize;
  }
};

class OneSelTest : public KEPBikeTest {
 protected:
  // Gives the texts in the order of the entries and keeps duplicates, so tests can compare both
  // order and count. The cast is unchecked: it holds only while everything in the selection is a
  // path element.
  std::vector<std::string> CSO() const {
    std::vector<std::string> texts;
    // Goes through Installed() because it still gives the editor while the noCurrentEditor fault
    // is on, so the selection can be inspected in that case too.
    for (KEPBaseUnknown* entry : KEPFrmEditor::Installed()->CSO()->Entries())
      texts.push_back(static_cast<KEPPathElement*>(entry)->Text());
    return texts;
  }
};
}  // namespace

TEST_F(OneSelTest, BuildsOneStateOneAgentAndOneTransitionToTheEnd) {
  auto* command = new Bare;
  const std::string cmd = Id(command);
  // The agent and the initial state exist only after this call, so their ids are read below it;
  // the command's own id is known before.
  Session().Start(command);
  const std::string agent = Id(command->Agent());
  const std::string state = Id(command->InitialState());
  // The journal writes the agent's id into the guard, whereas the graph description further down
  // writes the agent's name, VALNavCmdAgent, into the same expression.
  const std::string guard = "IsOutputSet(" + agent + ") && Cond1";
  EXPECT_TRUE(InOrder(
      Journal(), {
                     cmd + "::BuildGraph()",
                     agent + "::KEPPathElementAgent(\"VALNavCmdAgent\", \"Part\", 0x0)",
                     cmd + "::AddCSOClient(" + agent + ")",
                     cmd + "::GetInitialState(\"Pick\") -> " + state,
                     state + "::AddDialogAgent(" + agent + ")",
                     cmd + "::Action(null, null, null) -> Act1",
                     cmd + "::Condition(null) -> Cond1",
                     cmd + "::IsOutputSetCondition(" + agent + ") -> IsOutputSet(" + agent + ")",
                     cmd + "::AndCondition(IsOutputSet(" + agent + "), Cond1) -> " + guard,
                     cmd + "::AddTransition(" + state + ", null, " + guard + ", Act1) -> Tr1",
                     cmd + "::Activate(null, null)",
                 }));
  // InOrder accepts other lines between and around the expected ones, so calls that must be absent
  // or unique are counted separately.
  EXPECT_EQ(CountLines(Journal(), "SetRepeatMode"), 0);
  EXPECT_EQ(CountLines(Journal(), "::AddTransition("), 1);

  const KEPGraphDescription graph = command->DescribeGraph();
  ASSERT_EQ(graph.states.size(), 1U);
  EXPECT_EQ(Id(graph.states[0]), state);
  EXPECT_TRUE(graph.states[0].initial);
  ASSERT_EQ(graph.states[0].agents.size(), 1U);
  EXPECT_EQ(Id(graph.states[0].agents[0]), agent);
  ASSERT_EQ(graph.transitions.size(), 1U);
  EXPECT_EQ(Id(graph.transitions[0].from), state);
  // A transition with a null target is the one that ends the command.
  EXPECT_EQ(Id(graph.transitions[0].to), "null");
  EXPECT_EQ(graph.transitions[0].guard, "IsOutputSet(VALNavCmdAgent) && Cond1");
  EXPECT_EQ(graph.transitions[0].action, "Act1");
  // The agent that listens in the state is also the one registered for the selection, so picks and
  // selection changes reach the command by the same route.
  EXPECT_THAT(graph.csoClients, ::testing::ElementsAre(graph.states[0].agents[0]));
  EXPECT_EQ(Session().Running(), command) << "waiting for a pick";
}

TEST_F(OneSelTest, ABareClientsPickJoinsTheSelectionAndEndsTheCommandSilently) {
  auto* command = new Bare;
  const std::string cmd = Id(command);
  Session().Start(command);
  const std::string agent = Id(command->Agent());
  const std::string state = Id(command->InitialState());
  // Drops the lines of the start, so that what is matched below comes from the pick alone.
  Session().ClearJournal();

  ASSERT_TRUE(Session().Picks().Pick("Bike/Frame"));
  const auto path = LinesWith(Journal(), agent + "::GetValue() -> ");
  ASSERT_EQ(path.size(), 1U);
  // The path's id cannot be known beforehand, so it is cut out of the journal: the position of "->
  // " plus its three characters leaves only what GetValue returned. The assertion above guarantees
  // that there is a line to cut.
  const std::string p = path[0].substr(path[0].find("-> ") + 3);
  // The path joins the selection before it is walked from its leaf up to the part. The agent is
  // made ready again before the engine ends the command, and its destruction is requested only
  // after that.
  EXPECT_TRUE(InOrder(
      Journal(),
      {
          cmd + "::Guard(Cond1) -> true",
          cmd + "::Fire(Tr1, " + state + ", null)",
          cmd + "::Action(Act1) -> true",
          agent + "::GetValue() -> " + p,
          "KEPFrmEditor::GetCurrentEditor() -> " + Id(KEPFrmEditor::Installed()),
          Id(KEPFrmEditor::Installed()) + "::GetCSO() -> " + Id(KEPFrmEditor::Installed()->CSO()),
          Id(KEPFrmEditor::Installed()->CSO()) + "::AddElement(" + p + ", 1)",
          p + "::InitToLeafElement()",
          p + "::NextFatherElement() -> " + Obj("Bike/Frame"),
          agent + "::InitializeAcquisition()",
          "KEPCommandEngine::End(" + cmd + ")",
          agent + "::RequestDelayedDestruction()",
      }));
  EXPECT_EQ(CountLines(Journal(), "RemoveFromHSO"), 0) << "the pick stays highlighted";
  EXPECT_EQ(CountLines(Journal(), "GetFrame"), 0) << "the empty message shows nothing";
  EXPECT_TRUE(Session().Observers().MessageBoxes().empty());
  EXPECT_THAT(CSO(), ::testing::ElementsAre("Bike/Frame"));
  EXPECT_EQ(Session().Running(), nullptr);
}

TEST_F(OneSelTest, APickOnAFaceGivesThePathToThePartAndTheHookThePart) {
  auto* command = new Client(Script{1, S_OK, "Frame hidden", S_OK});
  const std::string cmd = Id(command);
  Session().Start(command);
  ASSERT_TRUE(Session().Picks().Pick("Bike/Frame/Face1"));
  // Guard and Action are each journaled ahead of the hooks they call, although their lines already
  // carry a result.
  EXPECT_TRUE(InOrder(
      LinesWith(Journal(), cmd + "::"),
      {cmd + "::Guard(Cond1) -> true", cmd + "::IsSelectionValid()", cmd + "::Action(Act1) -> true",
       cmd + "::TreatASelection(" + Obj("Bike/Frame") + ")", cmd + "::Finalize()"}));
  const auto added = LinesWith(Journal(), "::AddElement(");
  ASSERT_EQ(added.size(), 1U);
  const auto treated = std::find(Journal().begin(), Journal().end(),
                                 cmd + "::TreatASelection(" + Obj("Bike/Frame") + ")");
  // Compares positions in the journal. A missing TreatASelection line would give end() and satisfy
  // this as well, so the check relies on the InOrder above having found that line.
  EXPECT_LT(std::find(Journal().begin(), Journal().end(), added[0]), treated)
      << "the path joins the selection before any hook runs";
  // The agent was made for the type Part, so the face is cut back to the part that holds it before
  // the path is added.
  EXPECT_THAT(CSO(), ::testing::ElementsAre("Bike/Frame"));
  ASSERT_EQ(Session().Observers().MessageBoxes().size(), 1U);
  EXPECT_EQ(Session().Observers().MessageBoxes()[0].text, "Frame hidden");
  EXPECT_EQ(Session().Observers().MessageBoxes()[0].title, "Information");
}

// One pair of statuses for the two hooks; the test expects the same course for each pair.
struct HookStatusCase {
  const char* name;
  HRESULT treat;
  HRESULT finalize;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of the raw bytes of the struct.
void PrintTo(const HookStatusCase& c, std::ostream* os) { *os << c.name; }
class OneSelHookStatus : public OneSelTest, public ::testing::WithParamInterface<HookStatusCase> {};

TEST_P(OneSelHookStatus, FinalizeAndTheMessageFollowWhateverTheHooksReturn) {
  auto* command = new Client(Script{1, GetParam().treat, "done or not", GetParam().finalize});
  const std::string cmd = Id(command);
  Session().Start(command);
  const std::string agent = Id(command->Agent());
  ASSERT_TRUE(Session().Picks().Pick("Bike/Wheel"));
  // A failing TreatASelection does not keep Finalize from running, and a failing Finalize does not
  // keep the agent from being made ready or the command from ending.
  EXPECT_TRUE(InOrder(Journal(),
                      {cmd + "::TreatASelection(" + Obj("Bike/Wheel") + ")", cmd + "::Finalize()",
                       agent + "::InitializeAcquisition()", "KEPCommandEngine::End(" + cmd + ")"}));
  ASSERT_EQ(Session().Observers().MessageBoxes().size(), 1U);
  EXPECT_EQ(Session().Observers().MessageBoxes()[0].text, "done or not");
  EXPECT_EQ(Session().Running(), nullptr);
}

// Covers each hook failing alone, both failing together and E_NOTIMPL from Finalize. The last
// argument turns the case name into the test's suffix, which must be unique and made of characters
// valid in a test name.
INSTANTIATE_TEST_SUITE_P(Statuses, OneSelHookStatus,
                         ::testing::Values(HookStatusCase{"AllSucceed", S_OK, S_OK},
                                           HookStatusCase{"TreatFails", E_FAIL, S_OK},
                                           HookStatusCase{"FinalizeFails", S_OK, E_FAIL},
                                           HookStatusCase{"FinalizeNotImplemented", S_OK,
                                                          E_NOTIMPL},
                                           HookStatusCase{"BothFail", E_FAIL, E_FAIL}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(OneSelTest, ARefusedPickRunsNoHookAddsNothingAndTheNextPickIsTaken) {
  auto* command = new Client(Script{0, S_OK, "hidden", S_OK});
  const std::string cmd = Id(command);
  Session().Start(command);
  const std::string agent = Id(command->Agent());
  Session().ClearJournal();

  // True here means only that an agent took the pick, not that the command accepted it; compare
  // the test without an initial state, where the same call gives false.
  EXPECT_TRUE(Session().Picks().Pick("Bike/Frame"))
      << "the agent takes the pick; the guard refuses it";
  // ElementsAre compares the whole list, so a refusal leaves these two lines for the command and
  // no Action line.
  EXPECT_THAT(
      LinesWith(Journal(), cmd + "::"),
      ::testing::ElementsAre(cmd + "::Guard(Cond1) -> false", cmd + "::IsSelectionValid()"));
  EXPECT_EQ(CountLines(Journal(), "AddElement"), 0);
  EXPECT_EQ(CountLines(Journal(), "InitializeAcquisition"), 0) << "the library re-arms nothing";
  // Were the output still set, the agent would count as valued without a new pick.
  EXPECT_EQ(command->Agent()->IsOutputSet(), 0)
      << "the engine re-armed the agent at the end of the pick";
  EXPECT_TRUE(CSO().empty());
  EXPECT_EQ(Session().Running(), command);

  // The command is still running, so its pointer is valid and the same object can now accept.
  command->script.valid = 1;
  Session().ClearJournal();
  ASSERT_TRUE(Session().Picks().Pick("Bike/Wheel"));
  EXPECT_TRUE(InOrder(Journal(),
                      {cmd + "::TreatASelection(" + Obj("Bike/Wheel") + ")", cmd + "::Finalize()",
                       agent + "::InitializeAcquisition()", "KEPCommandEngine::End(" + cmd + ")"}));
  EXPECT_THAT(CSO(), ::testing::ElementsAre("Bike/Wheel")) << "only the accepted pick joins";
}

// The agent is valued, but nothing leads to an object: no hook, no message, the agent is made
// ready again and the transition still ends the command.
struct NoObjectCase {
  const char* name;
  bool emptyPath;  // else: valued with no path at all
};
void PrintTo(const NoObjectCase& c, std::ostream* os) { *os << c.name; }
class OneSelNoObject : public OneSelTest, public ::testing::WithParamInterface<NoObjectCase> {};

TEST_P(OneSelNoObject, RunsNoHookButReArmsAndEnds) {
  auto* command = new Client(Script{1, S_OK, "never", S_OK});
  const std::string cmd = Id(command);
  Session().Start(command);
  const std::string agent = Id(command->Agent());
  // Two ways to value the agent without an object: a pick that gives a path with no elements, or
  // the agent marked as valued with no path behind it.
  if (GetParam().emptyPath) {
    ASSERT_TRUE(Session().Picks().PickNothing());
  } else {
    Session().Dialogs().ValueAgent(command->Agent());
  }
  EXPECT_EQ(CountLines(Journal(), "::TreatASelection("), 0);
  EXPECT_EQ(CountLines(Journal(), "::Finalize("), 0);
  EXPECT_TRUE(Session().Observers().MessageBoxes().empty());
  EXPECT_TRUE(
      InOrder(Journal(), {cmd + "::Action(Act1) -> true", agent + "::InitializeAcquisition()",
                          "KEPCommandEngine::End(" + cmd + ")"}));
  // EmptyPath expects no null value and one AddElement; NoPath expects one null value and no
  // AddElement, since there is nothing to add.
  EXPECT_EQ(CountLines(Journal(), agent + "::GetValue() -> null"), GetParam().emptyPath ? 0 : 1);
  // An empty path is still a path: it is handed to the selection as it is.
  EXPECT_EQ(CountLines(Journal(), "::AddElement("), GetParam().emptyPath ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Routes, OneSelNoObject,
                         ::testing::Values(NoObjectCase{"EmptyPath", true},
                                           NoObjectCase{"NoPath", false}),
                         [](const auto& c) { return std::string(c.param.name); });

struct EditorFaultCase {
  const char* name;
  // Pointer to the fault switch this case turns on, so one test body serves both faults.
  bool KEPFaults::*fault;
  // How often the selection is asked for: 0 when there is no editor to ask, 1 when the editor is
  // there but gives no selection.
  int csoAsked;
};
void PrintTo(const EditorFaultCase& c, std::ostream* os) { *os << c.name; }
class OneSelEditorFault : public OneSelTest,
                          public ::testing::WithParamInterface<EditorFaultCase> {};

TEST_P(OneSelEditorFault, ThePathGoesNowhereAndEverythingElseRuns) {
  auto* command = new Client(Script{1, S_OK, "hidden", S_OK});
  const std::string cmd = Id(command);
  Session().Start(command);
  // Turned on after the start, so the graph is built normally and only the handling of the pick
  // meets the fault.
  Session().Faults().*(GetParam().fault) = true;
  ASSERT_TRUE(Session().Picks().Pick("Bike/Frame"));
  EXPECT_EQ(CountLines(Journal(), "::GetCSO()"), GetParam().csoAsked);
  EXPECT_EQ(CountLines(Journal(), "::AddElement("), 0);
  EXPECT_TRUE(CSO().empty());
  EXPECT_TRUE(InOrder(Journal(), {cmd + "::TreatASelection(" + Obj("Bike/Frame") + ")",
                                  cmd + "::Finalize()", "KEPCommandEngine::End(" + cmd + ")"}));
  EXPECT_EQ(Session().Observers().MessageBoxes().size(), 1U);
}

INSTANTIATE_TEST_SUITE_P(Faults, OneSelEditorFault,
                         ::testing::Values(EditorFaultCase{"NoEditor", &KEPFaults::noCurrentEditor,
                                                           0},
                                           EditorFaultCase{"NoCSO", &KEPFaults::noCSO, 1}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(OneSelTest, WithoutAnInitialStateTheAgentIsRegisteredButNothingFires) {
  // Must be set before the start, because the initial state is asked for while the graph is being
  // built.
  Session().Faults().noInitialState = true;
  auto* command = new Client(Script{1, S_OK, "never", S_OK});
  const std::string cmd = Id(command);
  Session().Start(command);
  const std::string agent = Id(command->Agent());
  EXPECT_TRUE(InOrder(
      Journal(), {agent + "::KEPPathElementAgent(\"VALNavCmdAgent\", \"Part\", 0x0)",
                  cmd + "::AddCSOClient(" + agent + ")",
                  cmd + "::GetInitialState(\"Pick\") -> null", cmd + "::Activate(null, null)"}));
  EXPECT_EQ(CountLines(Journal(), "AddDialogAgent"), 0);
  EXPECT_EQ(CountLines(Journal(), "AddTransition"), 0);
  EXPECT_EQ(CountLines(Journal(), "Action("), 0);
  EXPECT_FALSE(Session().Picks().Pick("Bike/Frame")) << "no state listens";
  // Without a transition nothing can end the command from inside, so the test has to cancel it.
  EXPECT_EQ(Session().Running(), command);

  Session().ClearJournal();
  Session().CancelRunning();
  EXPECT_EQ(CountLines(Journal(), "::TreatASelection("), 0);
  EXPECT_TRUE(InOrder(
      Journal(), {"KEPCommandEngine::End(" + cmd + ")", agent + "::RequestDelayedDestruction()"}))
      << "the destructor gives the agent back";
}

// The new-expression of the agent gives null: the guard names no agent and never holds, so the
// action (and its "no agent" branch) is never reached; the command waits until it is cancelled.
TEST_F(OneSelTest, WhenTheAgentCannotBeMadeTheCommandWaitsWithoutFailing) {
  auto* command = new Client;
  // Set after the client itself has been allocated, so that the first allocation to fail is the
  // agent's.
  Session().Faults().failAllocationAt = 1;
  Session().Start(command);
  EXPECT_EQ(command->Agent(), nullptr);
  EXPECT_TRUE(InOrder(
      Journal(),
      {Id(command) + "::AddCSOClient(null)", Id(command->InitialState()) + "::AddDialogAgent(null)",
       Id(command) + "::IsOutputSetCondition(null) -> IsOutputSet(null)"}));
  EXPECT_EQ(CountLines(Journal(), "::AddTransition("), 1);
  EXPECT_FALSE(Session().Picks().Pick("Bike/Frame"));
  // IsOutputSet(null) is the first half of the guard; as it does not hold, Cond1 is never
  // evaluated.
  EXPECT_EQ(CountLines(Journal(), "::Guard("), 0);
  EXPECT_EQ(Session().Running(), command);
  Session().CancelRunning();
  EXPECT_EQ(Session().Running(), nullptr);
}

// The caller's text may change or end once the constructor has returned: a temporary's c_str()
// is gone at the end of the statement that made the command, long before its start.
TEST_F(OneSelTest, TheTypeNameIsCopiedAtConstructionNotReadAtTheStart) {
  char type[8] = "Part";
  auto* changed = new Bare(type);
  // Changes the caller's buffer between construction and start. A command that had kept the
  // pointer would build its agent with Face; the new text has the same length, so it fits.
  std::strcpy(type, "Face");
  Session().Start(changed);
  EXPECT_EQ(CountLines(Journal(), "::KEPPathElementAgent(\"VALNavCmdAgent\", \"Part\", 0x0)"), 1);
  ASSERT_TRUE(Session().Picks().Pick("Bike/Frame/Face1"));
  EXPECT_THAT(CSO(), ::testing::ElementsAre("Bike/Frame"));

  auto* fromTemporary = new Bare(std::string("Face").c_str());
  Session().Start(fromTemporary);
  EXPECT_EQ(CountLines(Journal(), "::KEPPathElementAgent(\"VALNavCmdAgent\", \"Face\", 0x0)"), 1);
  // The same pick as before now adds the face itself, because this command's agent looks for Face.
  // The part added by the first command is still in the selection, hence two entries.
  ASSERT_TRUE(Session().Picks().Pick("Bike/Frame/Face1"));
  EXPECT_THAT(CSO(), ::testing::ElementsAre("Bike/Frame", "Bike/Frame/Face1"));
}

TEST_F(OneSelTest, ASelectionMadeBeforeTheStartIsTakenAtTheStart) {
  // Selected before the command exists, so Start alone has to carry it through to the end, with no
  // pick in between.
  ASSERT_TRUE(Session().Picks().Select({"Bike/Wheel"}));
  auto* command = new Client(Script{1, S_OK, "Wheel hidden", S_OK});
  const std::string cmd = Id(command);
  Session().Start(command);
  EXPECT_TRUE(InOrder(Journal(), {cmd + "::BuildGraph()", cmd + "::Activate(null, null)",
                                  cmd + "::Guard(Cond1) -> true",
                                  cmd + "::TreatASelection(" + Obj("Bike/Wheel") + ")",
                                  cmd + "::Finalize()", "KEPCommandEngine::End(" + cmd + ")"}));
  EXPECT_EQ(Session().Observers().MessageBoxes().size(), 1U);
  EXPECT_THAT(CSO(), ::testing::ElementsAre("Bike/Wheel", "Bike/Wheel"))
      << "the command adds the path to the selection it was valued from";
}

TEST_F(OneSelTest, ASelectionChangeWhileWaitingIsTaken) {
  auto* command = new Client(Script{1, S_OK, "", S_OK});
  const std::string cmd = Id(command);
  Session().Start(command);
  EXPECT_EQ(CountLines(Journal(), "::Guard("), 0) << "nothing selected at the start";
  // Two elements are selected at once, yet TreatASelection is expected a single time, for the part
  // reached from the face.
  ASSERT_TRUE(Session().Picks().Select({"Bike", "Bike/Frame/Face1"}));
  EXPECT_THAT(LinesWith(Journal(), "::TreatASelection("),
              ::testing::ElementsAre(cmd + "::TreatASelection(" + Obj("Bike/Frame") + ")"))
      << "the product is not a part; the face leads to its part";
  EXPECT_EQ(Session().Running(), nullptr);
}

// Copies share the agent: each holder gives back its own reference, the agent is destroyed once,
// by the last (the fixture checks the count).
TEST_F(OneSelTest, CopiesShareTheAgentAndEachGivesBackItsOwnReference) {
  auto* source = new Client(Script{1, S_OK, "", S_OK});
  Session().Start(source);
  KEPPathElementAgent* agent = source->Agent();
  // Taken while the source is running, so the counts below measure only what the copy adds and
  // gives back.
  const ULONG before = agent->RefCount();

  auto* copy = new Client(*source);
  EXPECT_EQ(copy->Agent(), agent);
  EXPECT_EQ(agent->RefCount(), before + 2) << "the copy's field and its selection registration";
  EXPECT_TRUE(copy->DescribeGraph().states.empty()) << "the copy's graph is its own, empty";
  // Released inside an event because destruction requests are carried out at the end of one; the
  // count is correct only after that.
  Session().RunEvent([&] { copy->Release(); });
  EXPECT_EQ(agent->RefCount(), before) << "the copy gave back its own reference, not the source's";

  ASSERT_TRUE(Session().Picks().Pick("Bike/Frame"))
      << "the source still works with the shared agent";
  EXPECT_EQ(Session().Running(), nullptr);
}

TEST_F(OneSelTest, ACopyStartedByTheEngineBuildsAnAgentOfItsOwn) {
  auto* source = new Client(Script{1, S_OK, "", S_OK});
  Session().Start(source);
  KEPPathElementAgent* inherited = source->Agent();
  auto* copy = new Client(*source);
  // Ending the source gives back its references, so the two that remain belong to the copy and
  // keep the inherited agent alive.
  Session().CancelRunning();  // the source ends; the copy still holds the agent
  EXPECT_EQ(inherited->RefCount(), 2U) << "the copy's field and its selection registration";

  const std::string cmd = Id(copy);
  // Saved before the start, which gives up the last references to this agent; afterwards the
  // pointer is only compared, not followed.
  const std::string inheritedId = Id(inherited);
  Session().Start(copy);
  ASSERT_NE(copy->Agent(), inherited);
  const std::string own = Id(copy->Agent());
  EXPECT_TRUE(
      InOrder(Journal(), {cmd + "::BuildGraph()", inheritedId + "::RequestDelayedDestruction()",
                          own + "::KEPPathElementAgent(\"VALNavCmdAgent\", \"Part\", 0x0)"}))
      << "the inherited reference is given back before the new agent is made";
  ASSERT_TRUE(Session().Picks().Pick("Bike/Wheel"));
  EXPECT_TRUE(InOrder(Journal(), {cmd + "::TreatASelection(" + Obj("Bike/Wheel") + ")",
                                  "KEPCommandEngine::End(" + cmd + ")"}));
}

TEST_F(OneSelTest, AClientWithoutIdentityAnswersForTheLibraryClass) {
  auto* command = new Client;
  // Client declares no identity of its own, so the type queries are answered by the nearest base
  // that does.
  EXPECT_STREQ(command->IsA(), "KEPVALGenericCmd_OneSelThenOperation");
  EXPECT_EQ(command->GetMetaObject(), KEPVALGenericCmd_OneSelThenOperation::MetaObject());
  EXPECT_NE(command->IsAKindOf("KEPStateCommand"), 0);
  EXPECT_EQ(command->IsAKindOf("KEPVALGenericCmd_OnlyOperation"), 0);
  EXPECT_EQ(KEPVALGenericCmd_OneSelThenOperation::CreateItself(), nullptr);
  // The command was never started, so no engine ends it and the test gives back the reference
  // itself.
  command->Release();
}
