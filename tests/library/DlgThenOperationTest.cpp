// The dialog-then-operation command on the real engine and toolkit: the dialog under the main
// window, OK / Cancel / close and their hooks, the engine's cancellation, further activations, and
// copies sharing the dialog.
#include "KEPApplicationFrame.h"
#include "KEPDlgDialog.h"
#include "KEPNotification.h"
#include "KEPSessionTest.h"
#include "KEPUnicodeString.h"
#include "KEPVALGenericCmd_DlgThenOperation.h"

#include <algorithm>
#include <string>

namespace {

// Starts commands derived from KEPVALGenericCmd_DlgThenOperation on a session, plays the user's or
// the engine's part, and checks the journal, the message boxes and which dialogs are still alive.
// DlgCmd is the usual client: these settings choose whether it builds a dialog and what its two
// closing hooks answer, and it notes its hooks in the journal. Parameterised tests cover the ways
// to leave, the ways to get no dialog and the ways to be activated again. Identities are read
// while the objects live, since ending a command destroys both it and its dialog.
struct DlgSettings {
  bool buildDialog = true;
  const char* finalizeText = "";
  HRESULT finalizeStatus = S_OK;
  const char* cancelText = "";
};

class DlgCmd : public KEPVALGenericCmd_DlgThenOperation {
 public:
  explicit DlgCmd(DlgSettings settings)
      : KEPVALGenericCmd_DlgThenOperation("DlgCmd", KEPCommandModeExclusive), _settings(settings) {}
  // The built pointer is not copied: in a copy it starts as null, although the base class part
  // shares the dialog.
  DlgCmd(DlgCmd& other) : KEPVALGenericCmd_DlgThenOperation(other), _settings(other._settings) {}
  // Assigns the base class part alone. The target keeps its own settings and built pointer, so
  // built may then name a dialog the target no longer holds.
  DlgCmd& operator=(const DlgCmd& other) {
    KEPVALGenericCmd_DlgThenOperation::operator=(other);
    return *this;
  }
  using KEPVALGenericCmd_DlgThenOperation::Cancel;

  // Holds no reference. Once the command has dropped the dialog, the pointer is good for comparing
  // and not for calling.
  KEPDlgDialog* built = nullptr;  // the dialog BuildDialog made last

 protected:
  // The hook is noted before the settings are looked at, so the journal shows the call even when
  // no dialog comes of it. The reference to the new dialog passes to the command, which gives it
  // back when it is destroyed or activated again.
  KEPDlgDialog* BuildDialog(KEPDialog* parent) override {
    NoteHook(this, "BuildDialog", Id(parent));
    if (!_settings.buildDialog) return nullptr;
    built = new KEPDlgDialog(parent, "ClientDialog");
    return built;
  }
  // The message is set whatever the status, so a row can check that a failing Finalize still has
  // its text shown.
  HRESULT Finalize(KEPUnicodeString& message) override {
    NoteHook(this, "Finalize");
    message = KEPUnicodeString(_settings.finalizeText);
    return _settings.finalizeStatus;
  }
  // This is the closing hook, noted as "::Cancel()". The engine's cancellation is another
  // overload, journaled as "::Cancel(null, null)", and the tests tell the two apart by that text.
  HRESULT Cancel(KEPUnicodeString& message) override {
    NoteHook(this, "Cancel");
    message = KEPUnicodeString(_settings.cancelText);
    return S_OK;
  }

 private:
  DlgSettings _settings;
};

// A client that builds a dialog and keeps every other hook at its default.
class OnlyDialogCmd : public KEPVALGenericCmd_DlgThenOperation {
 public:
  OnlyDialogCmd() : KEPVALGenericCmd_DlgThenOperation("OnlyDialog", KEPCommandModeExclusive) {}

 protected:
  KEPDlgDialog* BuildDialog(KEPDialog* parent) override { return new KEPDlgDialog(parent, "D"); }
};

// Looks the address up in the list of live dialogs without dereferencing it, so it may be asked
// about a dialog that has already been destroyed.
bool IsLive(const KEPDialog* dialog) {
  const auto& live = KEPDialog::LiveDialogs();
  return std::find(live.begin(), live.end(), dialog) != live.end();
}

class DlgThenOperation : public KEPSessionTest {
 protected:
  // Start has run Activate by the time it returns, so built is already set if a dialog was made.
  // The engine destroys the command after it ends, so the returned pointer holds only until then.
  DlgCmd* StartWithDialog(DlgSettings settings = {}) {
    auto* cmd = new DlgCmd(settings);
    Session().Start(cmd);
    return cmd;
  }
  std::string MainWindow() { return Id(Session().Frame()->GetMainWindow()); }
};

TEST_F(DlgThenOperation, DefaultHooksShowNothingAndLeaveOnlyThroughTheEngineCancel) {
  auto* cmd = new KEPVALGenericCmd_DlgThenOperation("Plain", KEPCommandModeExclusive);
  Session().Start(cmd);
  const std::string command = Id(cmd);
  EXPECT_EQ(Session().Running(), cmd) << "the command does not end by itself";
  EXPECT_EQ(CountLines(Journal(), "SetVisibility"), 0);
  EXPECT_EQ(CountLines(Journal(), "AddAnalyseNotificationCB"), 0);

  Session().CancelRunning();
  EXPECT_EQ(Session().Running(), nullptr);
  EXPECT_TRUE(Session().Observers().MessageBoxes().empty());
  EXPECT_TRUE(InOrder(
      Journal(), {command + "::Cancel(null, null)", command + "::RequestDelayedDestruction()"}));
}

// The order matters: the dialog is shown, its three notifications are connected, and it is shown
// once more. OK goes to Handler1, while Cancel and the window's close share Handler2, which is why
// closing runs the Cancel hook.
TEST_F(DlgThenOperation, ActivateShowsTheDialogUnderTheMainWindowTwice) {
  DlgCmd* cmd = StartWithDialog();
  const std::string dlg = Id(cmd->built);
  const std::string main = MainWindow();
  EXPECT_TRUE(InOrder(
      Journal(),
      {
          Id(cmd) + "::Activate(null, null)",
          "KEPApplicationFrame::GetFrame() -> " + Id(Session().Frame()),
          Id(Session().Frame()) + "::GetMainWindow() -> " + main,
          Id(cmd) + "::BuildDialog(" + main + ")",
          dlg + "::SetVisibility(2)",
          dlg + "::GetDiaOKNotification() -> " + Id(cmd->built->GetDiaOKNotification()),
          Id(cmd) + "::AddAnalyseNotificationCB(" + dlg + ", " +
              Id(cmd->built->GetDiaOKNotification()) + ", Handler1, null)",
          dlg + "::GetDiaCANCELNotification() -> " + Id(cmd->built->GetDiaCANCELNotification()),
          Id(cmd) + "::AddAnalyseNotificationCB(" + dlg + ", " +
              Id(cmd->built->GetDiaCANCELNotification()) + ", Handler2, null)",
          dlg + "::GetWindCloseNotification() -> " + Id(cmd->built->GetWindCloseNotification()),
          Id(cmd) + "::AddAnalyseNotificationCB(" + dlg + ", " +
              Id(cmd->built->GetWindCloseNotification()) + ", Handler2, null)",
          dlg + "::SetVisibility(2)",
      }));
  // The ordered list above would accept further calls in between, so the number is checked on its
  // own.
  EXPECT_EQ(CountLines(Journal(), "SetVisibility(2)"), 2);
  EXPECT_EQ(cmd->built->GetParent(), Session().Frame()->GetMainWindow());
  EXPECT_TRUE(cmd->built->IsShown());
  EXPECT_EQ(Session().Running(), cmd);
}

// How the user leaves the dialog, and which hook must run (and which must not).
struct EndCase {
  const char* name;
  bool (KEPSessionDialogs::*act)();
  const char* hook;
  const char* otherHook;
  DlgSettings settings;
  const char* box;  // the expected message, or null for no box
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class DlgThenOperationEnd : public DlgThenOperation, public testing::WithParamInterface<EndCase> {};

TEST_P(DlgThenOperationEnd, RunsOnlyItsHookShowsTheBoxOverTheDialogThenHidesIt) {
  const EndCase& c = GetParam();
  DlgCmd* cmd = StartWithDialog(c.settings);
  KEPDlgDialog* dialog = cmd->built;
  const std::string dlg = Id(dialog);
  const std::string command = Id(cmd);
  Session().ClearJournal();

  ASSERT_TRUE((Session().Dialogs().*c.act)());

  EXPECT_EQ(CountLines(Journal(), command + "::" + c.hook + "()"), 1);
  EXPECT_EQ(CountLines(Journal(), command + "::" + c.otherHook + "()"), 0);
  std::vector<std::string> order{command + "::Callback(" + dlg, command + "::" + c.hook + "()"};
  if (c.box) order.push_back("::DisplayBlocked(\"" + std::string(c.box) + "\", \"Information\")");
  order.insert(order.end(),
               {dlg + "::SetVisibility(4)", command + "::RequestDelayedDestruction()",
                "KEPCommandEngine::End(" + command + ")", dlg + "::RequestDelayedDestruction()"});
  // Lines are matched by fragment where the journal adds serials we do not know in advance.
  std::vector<std::string> lines;
  for (const std::string& fragment : order) {
    auto found = LinesWith(Journal(), fragment);
    ASSERT_FALSE(found.empty()) << fragment;
    lines.push_back(found.front());
  }
  EXPECT_TRUE(InOrder(Journal(), lines));

  if (c.box) {
    ASSERT_EQ(Session().Observers().MessageBoxes().size(), 1u);
    const KEPMessageBoxRecord& box = Session().Observers().MessageBoxes().front();
    EXPECT_EQ(box.text, c.box);
    EXPECT_EQ(box.title, "Information");
    EXPECT_EQ(box.parent, Id(Session().Frame()->GetApplicationDocument()));
    EXPECT_NE(std::find(box.visible.begin(), box.visible.end(), "ClientDialog"), box.visible.end())
        << "the box is shown while the dialog is still visible";
  } else {
    EXPECT_TRUE(Session().Observers().MessageBoxes().empty());
  }
  EXPECT_EQ(Session().Running(), nullptr);
  EXPECT_FALSE(IsLive(dialog)) << "the command's destructor gave the dialog back";
}

INSTANTIATE_TEST_SUITE_P(
    Routes, DlgThenOperationEnd,
    testing::Values(
        EndCase{"Ok",
                &KEPSessionDialogs::PressOK,
                "Finalize",
                "Cancel",
                {true, "Done", S_OK, "Abandoned"},
                "Done"},
        EndCase{"OkWithFailingFinalize",
                &KEPSessionDialogs::PressOK,
                "Finalize",
                "Cancel",
                {true, "Partly done", E_FAIL, ""},
                "Partly done"},
        EndCase{"OkSilent", &KEPSessionDialogs::PressOK, "Finalize", "Cancel", {}, nullptr},
        EndCase{"Cancel",
                &KEPSessionDialogs::PressCancel,
                "Cancel",
                "Finalize",
                {true, "Done", S_OK, "Abandoned"},
                "Abandoned"},
        EndCase{"CancelSilent", &KEPSessionDialogs::PressCancel, "Cancel", "Finalize", {}, nullptr},
        EndCase{"Close",
                &KEPSessionDialogs::CloseWindow,
                "Cancel",
                "Finalize",
                {true, "Done", S_OK, "Closed"},
                "Closed"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(DlgThenOperation, DefaultCancelHookEndsSilently) {
  Session().Start(new OnlyDialogCmd);
  ASSERT_NE(Session().Dialogs().ShownDialog(), nullptr);
  const std::string dialog = Id(Session().Dialogs().ShownDialog());
  ASSERT_TRUE(Session().Dialogs().PressCancel());
  EXPECT_TRUE(Session().Observers().MessageBoxes().empty());
  EXPECT_TRUE(InOrder(Journal(), {dialog + "::SetVisibility(4)"}));
  EXPECT_EQ(Session().Running(), nullptr);
}

// Without a frame, a main window or a dialog, Activate stops quietly and the command waits.
struct MissingCase {
  const char* name;
  // A pointer to the switch in the session's faults, so that one test body can set whichever the
  // row names.
  bool KEPFaults::*fault;  // null: the client's BuildDialog gives nothing
  bool reachesBuildDialog;
};

void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.name; }

class DlgThenOperationMissing : public DlgThenOperation,
                                public testing::WithParamInterface<MissingCase> {};

TEST_P(DlgThenOperationMissing, ActivateStopsAndOnlyTheEngineCancelEndsTheCommand) {
  const MissingCase& c = GetParam();
  if (c.fault) Session().Faults().*c.fault = true;
  DlgCmd* cmd = StartWithDialog({c.fault != nullptr, "Done", S_OK, "Abandoned"});
  EXPECT_EQ(CountLines(Journal(), Id(cmd) + "::BuildDialog("), c.reachesBuildDialog ? 1 : 0);
  EXPECT_EQ(CountLines(Journal(), "SetVisibility"), 0);
  EXPECT_EQ(CountLines(Journal(), "AddAnalyseNotificationCB"), 0);
  EXPECT_EQ(Session().Running(), cmd);

  Session().CancelRunning();
  EXPECT_EQ(Session().Running(), nullptr);
  EXPECT_EQ(CountLines(Journal(), "::Finalize()"), 0);
  EXPECT_EQ(CountLines(Journal(), "::Cancel()"), 0);
  EXPECT_TRUE(Session().Observers().MessageBoxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Routes, DlgThenOperationMissing,
                         testing::Values(MissingCase{"NoFrame", &KEPFaults::noFrame, false},
                                         MissingCase{"NoMainWindow", &KEPFaults::noMainWindow,
                                                     false},
                                         MissingCase{"NoDialog", nullptr, true}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(DlgThenOperation, EngineCancelHidesTheDialogWithoutHookOrMessage) {
  DlgCmd* cmd = StartWithDialog({true, "Done", S_OK, "Abandoned"});
  const std::string dlg = Id(cmd->built);
  const std::string command = Id(cmd);
  Session().CancelRunning();
  EXPECT_TRUE(InOrder(Journal(), {command + "::Cancel(null, null)", dlg + "::SetVisibility(4)",
                                  command + "::RequestDelayedDestruction()"}));
  EXPECT_EQ(CountLines(Journal(), "::Finalize()"), 0);
  EXPECT_EQ(CountLines(Journal(), "::Cancel()"), 0);
  EXPECT_TRUE(Session().Observers().MessageBoxes().empty());
  EXPECT_EQ(Session().Running(), nullptr);
}

// A further activation of the same object builds a new dialog and ends the one shown before.
struct ReactivationCase {
  const char* name;
  void (*reactivate)(KEPHostSession&);
};

void PrintTo(const ReactivationCase& c, std::ostream* os) { *os << c.name; }

class DlgThenOperationReactivation : public DlgThenOperation,
                                     public testing::WithParamInterface<ReactivationCase> {};

TEST_P(DlgThenOperationReactivation, EndsTheEarlierDialog) {
  DlgCmd* cmd = StartWithDialog({true, "Done", S_OK, ""});
  KEPDlgDialog* first = cmd->built;
  const std::string firstId = Id(first);

  GetParam().reactivate(Session());

  KEPDlgDialog* second = cmd->built;
  ASSERT_NE(second, first);
  const std::string command = Id(cmd);
  EXPECT_TRUE(InOrder(
      Journal(),
      {firstId + "::SetVisibility(4)", firstId + "::RequestDelayedDestruction()",
       command + "::BuildDialog(" + MainWindow() + ")", Id(second) + "::SetVisibility(2)"}));
  EXPECT_FALSE(IsLive(first)) << "the earlier dialog was given back, not leaked";
  EXPECT_EQ(Session().Dialogs().ShownDialog(), second);

  ASSERT_TRUE(Session().Dialogs().PressOK());
  EXPECT_EQ(CountLines(Journal(), command + "::Finalize()"), 1);
  ASSERT_EQ(Session().Observers().MessageBoxes().size(), 1u);
  EXPECT_EQ(Session().Running(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Routes, DlgThenOperationReactivation,
                         testing::Values(ReactivationCase{"ActivatedAgain",
                                                          [](KEPHostSession& s) {
                                                            // Activates the command a second time with no
                                                            // deactivation in between.
                                                            s.ActivateRunningAgain();
                                                          }},
                                         ReactivationCase{"ResumedAfterSharedCommand",
                                                          [](KEPHostSession& s) {
                                                            // Here the command is first set aside and then
                                                            // resumed. Resuming also builds a new dialog and
                                                            // does not show the old one again.
                                                            s.DeactivateRunning();
                                                            s.ResumeRunning();
                                                          }}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(DlgThenOperation, CopyAndAssignmentShareTheDialogAndGiveBackOnlyTheirOwnReference) {
  DlgCmd* cmd = StartWithDialog({true, "Done", S_OK, ""});
  KEPDlgDialog* dialog = cmd->built;
  const ULONG refs = dialog->RefCount();

  // A copy shares the dialog (its engine Cancel hides that very dialog), then ends.
  Session().RunEvent([&] {
    auto* copy = new DlgCmd(*cmd);
    EXPECT_EQ(dialog->RefCount(), refs + 1);
    copy->RequestDelayedDestruction();
  });
  EXPECT_TRUE(IsLive(dialog));
  EXPECT_EQ(dialog->RefCount(), refs);

  // An assignment gives back the dialog the target held, and shares the source's.
  KEPDlgDialog* replaced = nullptr;
  Session().RunEvent([&] {
    auto* target = new DlgCmd({true, "", S_OK, ""});
    target->Activate(nullptr, nullptr);
    replaced = target->built;
    *target = *cmd;
    EXPECT_EQ(dialog->RefCount(), refs + 1);
    *cmd = *cmd;  // self-assignment: one reference taken, the same given back at the end
    target->RequestDelayedDestruction();
  });
  EXPECT_FALSE(IsLive(replaced));
  EXPECT_TRUE(IsLive(dialog));
  EXPECT_EQ(dialog->RefCount(), refs);

  ASSERT_TRUE(Session().Dialogs().PressOK());
  EXPECT_EQ(Session().Running(), nullptr);
  EXPECT_FALSE(IsLive(dialog)) << "destroyed once, by the last holder";
}

// Checks the class's entry in the metaobject table: its parent, kind, framework and object size.
// CreateItself gives null, so an instance comes from a constructor and not from the class name.
TEST_F(DlgThenOperation, RegistersUnderTheOperationOnlyCommand) {
  const char* name = KEPVALGenericCmd_DlgThenOperation::ClassName();
  EXPECT_STREQ(name, "KEPVALGenericCmd_DlgThenOperation");
  const KEPMetaClass* meta = KEPFindMetaObject(name);
  ASSERT_NE(meta, nullptr);
  EXPECT_STREQ(meta->_pParent->_pClassName, "KEPVALGenericCmd_OnlyOperation");
  EXPECT_EQ(meta->_kind, TypeOfClass_Implementation);
  EXPECT_STREQ(meta->_pAssociatedType, "KEPNull");
  EXPECT_STREQ(meta->_pFramework, "NavigatorUIInfra");
  EXPECT_EQ(meta->_objectSize, static_cast<long>(sizeof(KEPVALGenericCmd_DlgThenOperation)));
  EXPECT_EQ(KEPVALGenericCmd_DlgThenOperation::CreateItself(), nullptr);

  // Never started, so no engine will end it and the test must ask for its destruction itself.
  auto* cmd = new DlgCmd({});
  EXPECT_EQ(cmd->IsA(), name) << "a client without an identity answers for the library class";
  EXPECT_NE(cmd->IsAKindOf("KEPVALGenericCmd_OnlyOperation"), 0);
  // KEPCommand is not the direct parent, so this answer shows that the chain of registered parents
  // is followed further up.
  EXPECT_NE(cmd->IsAKindOf("KEPCommand"), 0);
  cmd->RequestDelayedDestruction();
}

}  // namespace
