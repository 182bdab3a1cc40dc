// The one-selection-and-dialog command on the real engine: every pick goes to TreatASelection while
// the client's dialog is open; OK runs Finalize, Cancel and the window's close run Cancel.
#include "KEPApplicationFrame.h"
#include "KEPBikeTest.h"
#include "KEPDialogState.h"
#include "KEPDlgDialog.h"
#include "KEPFaults.h"
#include "KEPFrmEditor.h"
#include "KEPNotification.h"
#include "KEPPathElementAgent.h"
#include "KEPProductObject.h"
#include "KEPSO.h"
#include "KEPUnicodeString.h"
#include "KEPVALGenericCmd_OneSelAndDlgThenOperation.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace {
// Overrides nothing, so the last test sees what the library's own hooks do.
class Bare : public KEPVALGenericCmd_OneSelAndDlgThenOperation {
 public:
  Bare()
      : KEPVALGenericCmd_OneSelAndDlgThenOperation("Bare", "Pick", "Part", 0, 0,
                                                   KEPCommandModeExclusive) {}
};

/// A client that builds a classic dialog and writes its hook calls into the journal.
class Client : public KEPVALGenericCmd_OneSelAndDlgThenOperation {
 public:
  Client()
      : KEPVALGenericCmd_OneSelAndDlgThenOperation("MarkParts", "Pick", "Part", 0, 0,
                                                   KEPCommandModeExclusive) {}
  // The base copies what the command holds, and of the members below only makesDialog is carried
  // over. The borrowed dialog pointer starts as null in the copy, so a test reaches the shared
  // dialog through the source.
  Client(Client& other)
      : KEPVALGenericCmd_OneSelAndDlgThenOperation(other), makesDialog(other.makesDialog) {}
  using KEPVALGenericCmd_OneSelAndDlgThenOperation::Cancel;

  // Has to be set before the command is started, because BuildDialog reads it while the graph is
  // being built.
  bool makesDialog = true;
  // Read at each pick, so a test may change it while the command waits; 0 refuses the selection
  // before the treatment hook is reached.
  unsigned char valid = 1;
  HRESULT treat = S_OK;
  KEPDlgDialog* dialog = nullptr;  // borrowed: the command owns it
  KEPPathElementAgent* Agent() const { return _pAgent; }

 protected:
  // Hands the new dialog to the command and keeps a plain pointer for the tests. A null answer is
  // allowed and leads to a graph without the OK and Cancel agents.
  KEPDlgDialog* BuildDialog(KEPDialog* parent) override {
    NoteHook(this, "BuildDialog", Id(parent));
    dialog = makesDialog ? new KEPDlgDialog(parent, "MarkDlg") : nullptr;
    return dialog;
  }
  unsigned char IsSelectionValid(void* /*data*/) override {
    NoteHook(this, "IsSelectionValid");
    return valid;
  }
  // Unlike the multiple-selection hook, this one gets a single object per call, so three picks
  // give three journal lines.
  HRESULT TreatASelection(KEPBaseUnknown* object) override {
    NoteHook(this, "TreatASelection", Id(object));
    return treat;
  }
  HRESULT Finalize(KEPUnicodeString& message) override {
    NoteHook(this, "Finalize");
    // The text is fixed and does not count anything; it reads the same when no part was picked.
    message = "3 parts marked";
    return E_FAIL;  // a failure changes nothing
  }
  HRESULT Cancel(KEPUnicodeString& message) override {
    NoteHook(this, "Cancel");
    message = "marking abandoned";
    // As in Finalize, the failure has no effect: the message is still shown and the command still
    // ends.
    return E_FAIL;
  }
};

class OneSelDlgTest : public KEPBikeTest {
 protected:
  /// The line of the journal equal to `line`, as an index; the journal's size when it is absent.
  long At(const std::string& line) {
    // Compares whole lines and gives the first match. An absent line counts as later than every
    // present one, so in an order check the later line must also be known to be present.
    return std::find(Journal().begin(), Journal().end(), line) - Journal().begin();
  }
  /// Starts a client and gives back the names of what its graph holds.
  Client* StartClient() {
    // The engine runs and ends the command, so the returned pointer is usable only while it is
    // waiting; the test never deletes it.
    auto* command = new Client;
    // Noted before Start so that lines written during the start can be matched.
    cmd = Id(command);
    Session().Start(command);
    const KEPGraphDescription graph = command->DescribeGraph();
    // The names below are filled in only for the full graph of one state with three agents.
    // Otherwise they stay empty, which a test can check before relying on them.
    if (!graph.states.empty() && graph.states[0].agents.size() == 3) {
      state = Id(graph.states[0]);
      // The indexes follow the order in which the agents are attached to the state: selection
      // first, then OK, then Cancel.
      pick = Id(graph.states[0].agents[0]);
      ok = Id(graph.states[0].agents[1]);
      cancel = Id(graph.states[0].agents[2]);
    }
    dialog = Id(command->dialog);
    return command;
  }
  // Names are kept as text, so journal lines can still be matched after the command and its agents
  // are destroyed.
  std::string cmd, state, pick, ok, cancel, dialog;
};
}  // namespace

TEST_F(OneSelDlgTest, ShowsTheDialogThenBuildsOneStateWithThreeAgentsAndThreeTransitions) {
  Client* command = StartClient();
  const std::string main = Id(KEPApplicationFrame::Installed()->GetMainWindow());
  // Fatal, because an empty name would make the expected lines below meaningless.
  ASSERT_FALSE(pick.empty()) << "one state listening to three agents";
  const std::string guard = "IsOutputSet(" + pick + ") && Cond1";
  // The dialog is built and shown before any agent exists, and the agents before the transitions
  // whose guards name them. The Cancel agent accepts two notifications, the Cancel button's and
  // the window's close, so one transition serves both.
  EXPECT_TRUE(InOrder(
      Journal(),
      {
          cmd + "::BuildGraph()",
          "KEPApplicationFrame::GetFrame() -> " + Id(KEPApplicationFrame::Installed()),
          Id(KEPApplicationFrame::Installed()) + "::GetMainWindow() -> " + main,
          cmd + "::BuildDialog(" + main + ")",
          dialog + "::SetVisibility(2)",
          ok + "::KEPDialogAgent(\"AgentOK\", 0x0, 3)",
          ok + "::AcceptOnNotify(" + dialog + ", " + Id(command->dialog->GetDiaOKNotification()) +
              ")",
          cancel + "::KEPDialogAgent(\"AgentCANCEL\", 0x0, 3)",
          cancel + "::AcceptOnNotify(" + dialog + ", " +
              Id(command->dialog->GetDiaCANCELNotification()) + ")",
          cancel + "::AcceptOnNotify(" + dialog + ", " +
              Id(command->dialog->GetWindCloseNotification()) + ")",
          pick + "::KEPPathElementAgent(\"VALNavCmdAgent\", \"Part\", 0x0)",
          cmd + "::AddCSOClient(" + pick + ")",
          cmd + "::GetInitialState(\"Pick\") -> " + state,
          state + "::AddDialogAgent(" + pick + ")",
          state + "::AddDialogAgent(" + ok + ")",
          state + "::AddDialogAgent(" + cancel + ")",
          cmd + "::AddTransition(" + state + ", " + state + ", " + guard + ", Act1) -> Tr1",
          cmd + "::AddTransition(" + state + ", null, IsOutputSet(" + cancel + "), Act2) -> Tr2",
          cmd + "::AddTransition(" + state + ", null, IsOutputSet(" + ok + "), Act3) -> Tr3",
          cmd + "::SetRepeatMode(0)",
          cmd + "::Activate(null, null)",
      }));

  const KEPGraphDescription graph = command->DescribeGraph();
  ASSERT_EQ(graph.transitions.size(), 3U);
  // The first transition leads back to its own state; that loop is what lets the command wait for
  // another pick.
  EXPECT_EQ(Id(graph.transitions[0].to), state);
  EXPECT_EQ(graph.transitions[0].guard, "IsOutputSet(VALNavCmdAgent) && Cond1");
  EXPECT_EQ(graph.transitions[1].guard, "IsOutputSet(AgentCANCEL)") << "Cancel is tried before OK";
  EXPECT_EQ(graph.transitions[1].action, "Act2");
  EXPECT_EQ(graph.transitions[2].guard, "IsOutputSet(AgentOK)");
  // The OK and Cancel agents are valued by the dialog's notifications and so are not clients of
  // the selection.
  EXPECT_THAT(graph.csoClients, ::testing::ElementsAre(graph.states[0].agents[0]))
      << "only the selection agent";
  EXPECT_TRUE(command->dialog->IsShown());
}

TEST_F(OneSelDlgTest, ThreePicksThenOkTreatThreeObjectsAndFinalizeOnce) {
  StartClient();
  // Each pick is a complete round: the guard passes, the hook treats the object and the command
  // returns to the same state.
  for (const char* part : {"Bike/Frame", "Bike/Fork", "Bike/Wheel"}) {
    ASSERT_TRUE(Session().Picks().Pick(part));
    EXPECT_EQ(Session().Running() != nullptr, true) << "the command waits for the next pick";
  }
  EXPECT_EQ(CountLines(Journal(), "::Finalize()"), 0);
  // The lines must match in number and in order, so a pick treated twice or out of turn fails here
  // as well.
  EXPECT_THAT(LinesWith(Journal(), "::TreatASelection("),
              ::testing::ElementsAre(cmd + "::TreatASelection(" + Obj("Bike/Frame") + ")",
                                     cmd + "::TreatASelection(" + Obj("Bike/Fork") + ")",
                                     cmd + "::TreatASelection(" + Obj("Bike/Wheel") + ")"));
  // Each pick's highlight goes before the hook; nothing joins the current selection.
  const auto removes = LinesWith(Journal(), pick + "::RemoveFromHSO()");
  EXPECT_EQ(removes.size(), 3U);
  // The check above has already proved that the treatment line exists, so this comparison cannot
  // pass merely because it is absent.
  EXPECT_LT(At(pick + "::RemoveFromHSO()"),
            At(cmd + "::TreatASelection(" + Obj("Bike/Frame") + ")"));
  EXPECT_EQ(CountLines(Journal(), "AddElement"), 0);
  // The current selection stays empty because nothing was added to it, and the highlight set
  // because each pick removed its own entry.
  EXPECT_TRUE(KEPFrmEditor::Installed()->CSO()->Entries().empty());
  EXPECT_TRUE(KEPFrmEditor::Installed()->HSO()->Entries().empty());
  // One re-arming per pick; without it the agent would keep its value instead of waiting for the
  // next object.
  EXPECT_EQ(CountLines(Journal(), pick + "::InitializeAcquisition()"), 3);

  // Up to here Finalize has not run; leaving the dialog with OK is what triggers it, once for all
  // three picks.
  ASSERT_TRUE(Session().Dialogs().PressOK());
  EXPECT_EQ(CountLines(Journal(), "::Finalize()"), 1);
  EXPECT_EQ(CountLines(Journal(), "::Cancel("), 0);
  ASSERT_EQ(Session().Observers().MessageBoxes().size(), 1U);
  EXPECT_EQ(Session().Observers().MessageBoxes()[0].text, "3 parts marked");
  EXPECT_EQ(Session().Running(), nullptr);
}

// How the dialog is left decides the hook; the rest of the end is the same: the message while the
// dialog is still up, then the dialog hidden, then the destruction request.
struct EndCase {
  const char* name;
  // A pointer to a member function, so one test body can press OK, press Cancel or close the
  // window.
  bool (KEPSessionDialogs::*act)();
  const char* hook;
  // The hook that must not run for this way of leaving the dialog.
  const char* other;
  const char* text;
};
// Lets GoogleTest print the name of the case, since the struct has no output operator.
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }
class OneSelDlgEnd : public OneSelDlgTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(OneSelDlgEnd, RunsItsHookShowsTheMessageHidesTheDialogAndEnds) {
  StartClient();
  // The inner parentheses are needed because a call binds more tightly than the member pointer
  // operator.
  ASSERT_TRUE((Session().Dialogs().*GetParam().act)());
  EXPECT_EQ(CountLines(Journal(), "::TreatASelection("), 0);
  EXPECT_EQ(CountLines(Journal(), cmd + "::" + GetParam().other + "("), 0);
  const auto shown = LinesWith(Journal(), "::DisplayBlocked(");
  // Fatal, since the single line is used as an element of the expected order below.
  ASSERT_EQ(shown.size(), 1U);
  // Only the end of the line is compared, because it starts with the name of the object that shows
  // the message.
  EXPECT_THAT(shown[0],
              ::testing::EndsWith("(\"" + std::string(GetParam().text) + "\", \"Information\")"));
  // The objects are given back after the engine has ended the command: first the dialog, then the
  // OK, Cancel and selection agents.
  EXPECT_TRUE(
      InOrder(Journal(),
              {cmd + "::" + GetParam().hook + "()", shown[0], dialog + "::SetVisibility(4)",
               cmd + "::RequestDelayedDestruction()", "KEPCommandEngine::End(" + cmd + ")",
               dialog + "::RequestDelayedDestruction()", ok + "::RequestDelayedDestruction()",
               cancel + "::RequestDelayedDestruction()", pick + "::RequestDelayedDestruction()"}));
  ASSERT_EQ(Session().Observers().MessageBoxes().size(), 1U);
  EXPECT_EQ(Session().Observers().MessageBoxes()[0].text, GetParam().text);
  EXPECT_EQ(Session().Observers().MessageBoxes()[0].title, "Information");
  // The list of visible dialogs belongs to the recorded message box, so it can be checked although
  // the dialog has since been hidden.
  EXPECT_THAT(Session().Observers().MessageBoxes()[0].visible, ::testing::Contains("MarkDlg"))
      << "the message comes while the dialog is still shown";
  EXPECT_EQ(Session().Running(), nullptr);
}

// Close expects exactly what Cancel does, since both notifications reach the same agent.
INSTANTIATE_TEST_SUITE_P(Routes, OneSelDlgEnd,
                         ::testing::Values(EndCase{"Ok", &KEPSessionDialogs::PressOK, "Finalize",
                                                   "Cancel", "3 parts marked"},
                                           EndCase{"Cancel", &KEPSessionDialogs::PressCancel,
                                                   "Cancel", "Finalize", "marking abandoned"},
                                           EndCase{"Close", &KEPSessionDialogs::CloseWindow,
                                                   "Cancel", "Finalize", "marking abandoned"}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(OneSelDlgTest, TheEnginesCancellationRunsNoHookAndLeavesTheDialogToTheDestructor) {
  Client* command = StartClient();
  // One object is treated first, so the cancellation meets a command that has already done some
  // work.
  ASSERT_TRUE(Session().Picks().Pick("Bike/Frame"));
  Session().DeactivateRunning();
  EXPECT_TRUE(command->dialog->IsShown()) << "deactivation leaves the dialog as it is";
  Session().ResumeRunning();
  // Drops the lines of the start, above all the one that showed the dialog; otherwise the check
  // for no SetVisibility below would fail.
  Session().ClearJournal();
  Session().CancelRunning();
  EXPECT_EQ(CountLines(Journal(), "::Finalize("), 0);
  // Matches the line as the overridden hook writes it, with the command's name and empty
  // parentheses.
  EXPECT_EQ(CountLines(Journal(), cmd + "::Cancel()"), 0) << "the hook";
  EXPECT_EQ(CountLines(Journal(), "SetVisibility"), 0) << "the dialog is not hidden";
  EXPECT_TRUE(Session().Observers().MessageBoxes().empty());
  EXPECT_TRUE(InOrder(
      Journal(), {"KEPCommandEngine::End(" + cmd + ")", dialog + "::RequestDelayedDestruction()"}));
  EXPECT_EQ(Session().Dialogs().ShownDialog(), nullptr) << "the dialog went with the command";
}

struct NoWindowCase {
  const char* name;
  // A pointer to a data member, so that the test body can switch on the fault the case names.
  bool KEPFaults::*fault;
};
void PrintTo(const NoWindowCase& c, std::ostream* os) { *os << c.name; }
class OneSelDlgNoWindow : public OneSelDlgTest,
                          public ::testing::WithParamInterface<NoWindowCase> {};

TEST_P(OneSelDlgNoWindow, BuildsNothing) {
  // Set before the start, because the frame and its main window are asked for while the graph is
  // built.
  Session().Faults().*(GetParam().fault) = true;
  StartClient();
  EXPECT_EQ(CountLines(Journal(), "BuildDialog"), 0);
  // A loose match on purpose: it covers the creation of either kind of agent and also attaching
  // one to a state.
  EXPECT_EQ(CountLines(Journal(), "Agent"), 0);
  EXPECT_EQ(CountLines(Journal(), "GetInitialState"), 0);
  EXPECT_EQ(CountLines(Journal(), "AddTransition"), 0);
  EXPECT_EQ(CountLines(Journal(), "SetRepeatMode"), 0);
  // No agent was created, so nothing takes the pick.
  EXPECT_FALSE(Session().Picks().Pick("Bike/Frame"));
  // The command is still running without any transition, so the engine has to end it.
  Session().CancelRunning();
  EXPECT_EQ(Session().Running(), nullptr);
}

// NoFrame fails at the frame itself; NoMainWindow has a frame that gives no window. Both must stop
// the construction before BuildDialog.
INSTANTIATE_TEST_SUITE_P(Faults, OneSelDlgNoWindow,
                         ::testing::Values(NoWindowCase{"NoFrame", &KEPFaults::noFrame},
                                           NoWindowCase{"NoMainWindow", &KEPFaults::noMainWindow}),
                         [](const auto& c) { return std::string(c.param.name); });

// Without a dialog there is nothing to press, but picks are treated all the same; the ending
// transitions name no agent and never fire, so only the engine can end the command.
TEST_F(OneSelDlgTest, WithoutADialogTheGraphIsBuiltWithoutDialogAgents) {
  // StartClient is not used because makesDialog must be changed between creation and start.
  auto* command = new Client;
  command->makesDialog = false;
  cmd = Id(command);
  Session().Start(command);
  // Asked of the command directly, since the state has one agent here and the names in the fixture
  // stay empty.
  const std::string agent = Id(command->Agent());
  const std::string initial = Id(command->InitialState());
  EXPECT_EQ(CountLines(Journal(), "SetVisibility"), 0);
  EXPECT_EQ(CountLines(Journal(), "KEPDialogAgent("), 0);
  EXPECT_THAT(LinesWith(Journal(), "::AddDialogAgent("),
              ::testing::ElementsAre(initial + "::AddDialogAgent(" + agent + ")"));
  // The two ending transitions are still added, but their guards refer to a null agent.
  EXPECT_TRUE(InOrder(
      Journal(), {cmd + "::AddTransition(" + initial + ", null, IsOutputSet(null), Act2) -> Tr2",
                  cmd + "::AddTransition(" + initial + ", null, IsOutputSet(null), Act3) -> Tr3",
                  cmd + "::SetRepeatMode(0)"}));

  ASSERT_TRUE(Session().Picks().Pick("Bike/Fork"));
  EXPECT_EQ(CountLines(Journal(), cmd + "::TreatASelection(" + Obj("Bike/Fork") + ")"), 1);
  EXPECT_FALSE(Session().Dialogs().PressOK()) << "no dialog is shown";
  EXPECT_EQ(Session().Running(), command);
  Session().CancelRunning();
  EXPECT_TRUE(Session().Observers().MessageBoxes().empty());
}

TEST_F(OneSelDlgTest, WithoutAnInitialStateTheDialogStaysUpAndNothingFires) {
  // Set before the start, since the initial state is asked for while the graph is built. The
  // dialog and the agents come earlier, which is why they exist here all the same.
  Session().Faults().noInitialState = true;
  Client* command = StartClient();
  const KEPGraphDescription graph = command->DescribeGraph();
  EXPECT_TRUE(graph.states.empty());
  EXPECT_TRUE(graph.transitions.empty());
  EXPECT_EQ(CountLines(Journal(), "SetRepeatMode"), 0);
  EXPECT_TRUE(command->dialog->IsShown());
  EXPECT_TRUE(Session().Dialogs().PressOK()) << "the dialog sends its notification";
  EXPECT_EQ(CountLines(Journal(), "::Finalize("), 0) << "but no state listens to the agent";
  EXPECT_EQ(Session().Running(), command);
  // Leaves only the lines of the cancellation for the count below.
  Session().ClearJournal();
  Session().CancelRunning();
  // The command's own requests are subtracted, so what remains is what it gives back: one dialog,
  // two dialog agents and one selection agent, 4 in all.
  EXPECT_EQ(CountLines(Journal(), "::RequestDelayedDestruction()") -
                CountLines(Journal(), cmd + "::RequestDelayedDestruction()"),
            4)
      << "the destructor gives back the dialog, both dialog agents and the selection agent";
}

TEST_F(OneSelDlgTest, ARefusedOrFailedPickLeavesTheCommandWaiting) {
  Client* command = StartClient();
  // Changed after the start, which works because the hook reads it at the moment of the pick.
  command->valid = 0;
  // The pick itself succeeds, as the agent accepted the object; the refusal comes afterwards from
  // the guard.
  ASSERT_TRUE(Session().Picks().Pick("Bike/Frame"));
  EXPECT_EQ(CountLines(Journal(), "::TreatASelection("), 0);
  EXPECT_EQ(CountLines(Journal(), "RemoveFromHSO"), 0);
  EXPECT_EQ(CountLines(Journal(), "InitializeAcquisition"), 0) << "the library re-arms nothing";

  command->valid = 1;
  command->treat = E_FAIL;
  // Without this, the checks below could be met by lines of the refused pick.
  Session().ClearJournal();
  ASSERT_TRUE(Session().Picks().Pick("Bike/Fork")) << "the engine re-armed the agent";
  // The same steps as for a successful treatment: the highlight goes first, and the agent is
  // re-armed whatever the hook answered.
  EXPECT_TRUE(InOrder(
      Journal(), {pick + "::RemoveFromHSO()", cmd + "::TreatASelection(" + Obj("Bike/Fork") + ")",
                  pick + "::InitializeAcquisition()"}));
  EXPECT_EQ(CountLines(Journal(), "::Finalize("), 0);
  EXPECT_EQ(Session().Running(), command) << "a failing hook does not end the command";
  // The dialog still works after a refused and a failed pick, so the user can leave the command
  // normally.
  ASSERT_TRUE(Session().Dialogs().PressCancel());
  EXPECT_EQ(Session().Running(), nullptr);
}

TEST_F(OneSelDlgTest, ASelectionMadeBeforeTheStartIsTreatedAndTheCommandWaits) {
  // Selected before the command exists, so the object can only reach it through the current
  // selection at activation.
  ASSERT_TRUE(Session().Picks().Select({"Bike/Wheel"}));
  StartClient();
  // The treatment line follows Activate, so the object is treated on activation and not while the
  // graph is being built.
  EXPECT_TRUE(InOrder(Journal(), {cmd + "::Activate(null, null)",
                                  cmd + "::TreatASelection(" + Obj("Bike/Wheel") + ")"}));
  ASSERT_TRUE(Session().Picks().Select({"Bike/Frame"}));
  EXPECT_EQ(CountLines(Journal(), cmd + "::TreatASelection(" + Obj("Bike/Frame") + ")"), 1)
      << "and a selection made while it waits";
  ASSERT_TRUE(Session().Dialogs().PressOK());
  // Two objects were treated but only the end shows a message, hence one box.
  EXPECT_EQ(Session().Observers().MessageBoxes().size(), 1U);
}

// Copies share the dialog and the agents; each holder gives back its own references.
TEST_F(OneSelDlgTest, ACopySharesTheDialogAndTheAgentsWithoutDoubleDestruction) {
  Client* source = StartClient();
  KEPDlgDialog* shared = source->dialog;
  // Read as a starting figure, so the test does not depend on how many references the running
  // command and the session hold.
  const ULONG before = shared->RefCount();
  auto* copy = new Client(*source);
  EXPECT_EQ(shared->RefCount(), before + 1);
  // The copy was never started, so the test releases it itself. The event gives the destruction
  // requests made by its destructor a point at which they are carried out.
  Session().RunEvent([&] { copy->Release(); });
  EXPECT_EQ(shared->RefCount(), before);
  // Destroying the copy must not take the shared dialog off the screen while the source is still
  // using it.
  EXPECT_TRUE(shared->IsShown());
  ASSERT_TRUE(Session().Dialogs().PressOK()) << "the source still works with what it shared";
  EXPECT_EQ(Session().Running(), nullptr);
}

TEST_F(OneSelDlgTest, ABareClientShowsNoDialogAndIsEndedOnlyByTheEngine) {
  auto* command = new Bare;
  Session().Start(command);
  EXPECT_EQ(Session().Dialogs().ShownDialog(), nullptr);
  ASSERT_TRUE(Session().Picks().Pick("Bike/Frame"));
  // The default hooks let the pick pass without ending the command, and with no dialog there is no
  // OK or Cancel to end it either.
  EXPECT_EQ(Session().Running(), command);
  Session().CancelRunning();
  EXPECT_TRUE(Session().Observers().MessageBoxes().empty());
  EXPECT_STREQ(KEPVALGenericCmd_OneSelAndDlgThenOperation::ClassName(),
               "KEPVALGenericCmd_OneSelAndDlgThenOperation");
}
