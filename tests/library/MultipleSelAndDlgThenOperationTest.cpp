// The multiple-selection-and-dialog command on the real engine and toolkit: the selection treated
// before the modern dialog is built, the scan of its buttons, "Ok" / "Cancel" / close and their
// hooks, the engine's deactivation, and a further build of the dialog.
#include "KEPBikeTest.h"
#include "KEPDialogAgent.h"
#include "KEPListValKEPBaseUnknown_var.h"
#include "KEPNotification.h"
#include "KEPProductObject.h"
#include "KEPUnicodeString.h"
#include "KEPVALGenericCmd_MultipleSelAndDlgThenOperation.h"
#include "KEPVidCtlButton.h"
#include "KEPVidFraDialog.h"
#include "KEPVidLayCollection.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// How the client's dialog is made: each entry a button name, "!name" a widget that is not a
// button, or null for a null entry; `collection` false: no button collection at all.
struct DialogSpec {
  // False makes BuildDialog return null before any dialog is recorded, whatever the other two
  // fields say.
  bool build = true;
  bool collection = true;
  // Entries are appended in this order, so an entry's position is the index at which the command's
  // scan finds it.
  std::vector<const char*> widgets{"Ok", "Cancel"};
};

// What the client's hooks answer. The two texts differ so that the box shown tells which hook ran:
// "Done" for Finalize, "Abandoned" for Cancel.
struct Settings {
  DialogSpec dialog;
  HRESULT treatStatus = S_OK;
  const char* finalizeText = "Done";
  const char* cancelText = "Abandoned";
};

// What a command saw; owned by the test, since the command is gone once its event has ended.
struct Record {
  // Object names in the order the command handed them over, added up over repeated treatments.
  std::vector<std::string> treated;
  std::vector<KEPVidFraDialog*> dialogs;  // every dialog BuildDialog made, in order
  std::vector<KEPVidCtlButton*> buttons;  // the buttons of the last one
  int agentsSeen = 0;                     // hook calls that found _pAgentOK or _pAgentCancel set
  int hookCalls = 0;
};

// Changes the dialog alone; the treatment status and both texts keep their defaults.
Settings WithDialog(DialogSpec dialog) {
  Settings settings;
  settings.dialog = std::move(dialog);
  return settings;
}

// A client that overrides the four hooks to journal each call and to copy what it saw into the
// Record. Every hook looks at the agent pointers first, so one set at any stage of the command's
// life is caught.
class MultiDlgCmd : public KEPVALGenericCmd_MultipleSelAndDlgThenOperation {
 public:
  using KEPVALGenericCmd_MultipleSelAndDlgThenOperation::Cancel;
  MultiDlgCmd(Record* record, Settings settings)
      : KEPVALGenericCmd_MultipleSelAndDlgThenOperation("MultiDlgCmd", "Init", "Part", 0, 0,
                                                        KEPCommandModeExclusive),
        _record(record),
        _settings(std::move(settings)) {
    // The base constructor has already run here, so an agent made by it would be counted.
    NoteAgents();
  }

 protected:
  HRESULT TreatASelection(KEPListValKEPBaseUnknown_var* objects) override {
    NoteAgents();
    std::string names;
    // The list counts from 1: with two objects the valid indexes are 1 and 2, hence the inclusive
    // bound.
    for (int i = 1; i <= objects->Size(); ++i) {
      const std::string name = static_cast<KEPProductObject*>((*objects)[i].Get())->Name();
      _record->treated.push_back(name);
      // The separator precedes every name but the first, so Frame and Saddle give "Frame, Saddle",
      // the argument the journal checks look for.
      names += (names.empty() ? "" : ", ") + name;
    }
    NoteHook(this, "TreatASelection", names);
    return _settings.treatStatus;
  }
  KEPVidFraDialog* BuildDialog() override {
    NoteAgents();
    NoteHook(this, "BuildDialog");
    // The hook is noted before this return, so the journal shows the call even when no dialog
    // comes of it.
    if (!_settings.dialog.build) return nullptr;
    auto* dialog = new KEPVidFraDialog(nullptr, "ClientFrame");
    // Only the address is remembered. Once the command has given the dialog back, the pointer is
    // good for comparing, as IsLive does, and no longer for calls.
    _record->dialogs.push_back(dialog);
    // A second build starts the list again, so that an index always refers to the latest dialog.
    _record->buttons.clear();
    if (_settings.dialog.collection) {
      // Made even when there are no widgets: an empty collection and no collection at all are
      // separate cases of the scan.
      KEPVidLayCollection* collection = dialog->MakeButtonCollection();
      for (const char* entry : _settings.dialog.widgets) {
        if (entry == nullptr) {
          // The null takes up a position of its own. In {"Ok", null, "Cancel"}, Cancel sits at
          // index 2, behind the entry that ends the scan.
          collection->Append(nullptr);
        } else if (entry[0] == '!') {
          // Skipping the mark turns "!Ok" into a plain widget named "Ok": the right name on the
          // wrong type. It is left out of record.buttons, so button positions can differ from
          // widget positions.
          collection->Append(new KEPVidWidget(entry + 1));
        } else {
          _record->buttons.push_back(dialog->AddButton(entry));
        }
      }
    }
    return dialog;
  }
  HRESULT Finalize(KEPUnicodeString& message) override {
    NoteAgents();
    NoteHook(this, "Finalize");
    message = KEPUnicodeString(_settings.finalizeText);
    return S_OK;
  }
  HRESULT Cancel(KEPUnicodeString& message) override {
    NoteAgents();
    NoteHook(this, "Cancel");
    message = KEPUnicodeString(_settings.cancelText);
    return E_FAIL;  // never looked at
  }

 private:
  // One set pointer is enough to count the call, and a call with both set still counts once.
  // TearDown requires the total to be zero.
  void NoteAgents() {
    ++_record->hookCalls;
    if (_pAgentOK || _pAgentCancel) ++_record->agentsSeen;
  }
  // Not owned. It points into the fixture, which outlives the command, so the hooks can write to
  // it up to the command's end.
  Record* _record;
  Settings _settings;
};

// Compares addresses without reading through the pointer, so it can be asked about a dialog that
// is already destroyed.
bool IsLive(const KEPDialog* dialog) {
  const auto& live = KEPDialog::LiveDialogs();
  return std::find(live.begin(), live.end(), dialog) != live.end();
}

// Adds a balance of references to the bike fixture: the counts of four model objects are taken
// before the test and must be the same after it, whichever way the command ended. A reference kept
// or dropped by the command shows up there under the object's name.
class MultipleSelAndDlgThenOperation : public KEPBikeTest {
 protected:
  void SetUp() override {
    // Base set-up comes first and base tear-down last, so that the model is read only while the
    // base fixture is in place.
    KEPBikeTest::SetUp();
    for (const char* name : {"Bike", "Bike/Frame", "Bike/Fork", "Bike/Saddle"})
      _refsAtStart[name] = Session().Model().FindObject(name)->RefCount();
  }
  void TearDown() override {
    EXPECT_EQ(record.agentsSeen, 0) << "_pAgentOK and _pAgentCancel stay null throughout";
    // Emptied before the counts are compared, so that references held by the selection itself are
    // not taken for ones the command left behind.
    Session().Picks().Select({});
    for (const auto& [name, refs] : _refsAtStart)
      EXPECT_EQ(Session().Model().FindObject(name)->RefCount(), refs) << name;
    KEPBikeTest::TearDown();
  }
  /// Starts a command on a selection of Frame and Saddle; returns its journal name.
  std::string Start(Settings settings = {}) {
    // Selected before the start, because the command treats the selection during its activation.
    // The order of the paths is the order in which TreatASelection receives the objects.
    EXPECT_TRUE(Session().Picks().Select({"Bike/Frame", "Bike/Saddle"}));
    auto* cmd = new MultiDlgCmd(&record, std::move(settings));
    // Kept as text and taken before the start: tests go on searching the journal by this name
    // after the command is gone.
    command = Id(cmd);
    Session().Start(cmd);
    return command;
  }
  // The latest dialog built, or null if there was none. The address stays here after the dialog
  // has ended.
  KEPVidFraDialog* Dialog() const {
    return record.dialogs.empty() ? nullptr : record.dialogs.back();
  }
  bool Running() { return Session().Running() != nullptr; }

  Record record;
  std::string command;

 private:
  std::map<std::string, ULONG> _refsAtStart;
};

// With the library's own hooks there is no dialog and hence no handler, so no user action leads to
// an end. CancelRunning ends the command without showing a text.
TEST_F(MultipleSelAndDlgThenOperation, DefaultHooksShowNothingAndTheCommandWaits) {
  ASSERT_TRUE(Session().Picks().Select({"Bike/Frame"}));
  auto* cmd = new KEPVALGenericCmd_MultipleSelAndDlgThenOperation("Plain", "Init", "Part", 0, 0,
                                                                  KEPCommandModeExclusive);
  const std::string plain = Id(cmd);
  Session().Start(cmd);
  EXPECT_EQ(CountLines(Journal(), "SetVisibleFlag"), 0);
  EXPECT_EQ(CountLines(Journal(), "AddAnalyseNotificationCB"), 0);
  EXPECT_EQ(Session().Running(), cmd) << "only the engine can end it now";
  Session().CancelRunning();
  EXPECT_FALSE(Running());
  EXPECT_TRUE(Session().Observers().MessageBoxes().empty());
}

TEST_F(MultipleSelAndDlgThenOperation, TreatsTheSelectionBeforeBuildingAndWiringTheDialog) {
  Start();
  KEPVidFraDialog* dialog = Dialog();
  ASSERT_NE(dialog, nullptr);
  const std::string dlg = Id(dialog);
  const std::string buttons = Id(dialog->ButtonCollection());
  const std::string ok = Id(record.buttons[0]);
  const std::string cancel = Id(record.buttons[1]);
  const std::string close = Id(dialog->GetCloseNotification());
  EXPECT_EQ(record.treated, (std::vector<std::string>{"Frame", "Saddle"}));
  // The close notification is wired before the buttons are looked at, and shares Handler1 with
  // "Cancel"; "Ok" alone gets Handler2. That sharing is why closing the frame runs the Cancel
  // hook.
  EXPECT_TRUE(InOrder(
      Journal(),
      {
          command + "::BuildGraph()",  // the engine's, at the start: nothing is built yet
          command + "::Activate(null, null)",
          command + "::TreatASelection(Frame, Saddle)",
          command + "::BuildDialog()",
          dlg + "::SetVisibleFlag(1)",
          dlg + "::GetCloseNotification() -> " + close,
          command + "::AddAnalyseNotificationCB(" + dlg + ", " + close + ", Handler1, null)",
          dlg + "::GetButtonCollection() -> " + buttons,
          buttons + "::GetWidgetCount() -> 2",
          buttons + "::GetWidgetAt(0) -> " + ok,
          ok + "::GetName() -> \"Ok\"",
          ok + "::GetClickNotification() -> " + Id(record.buttons[0]->GetClickNotification()),
          command + "::AddAnalyseNotificationCB(" + ok + ", " +
              Id(record.buttons[0]->GetClickNotification()) + ", Handler2, null)",
          buttons + "::GetWidgetAt(1) -> " + cancel,
          cancel + "::GetName() -> \"Cancel\"",
          command + "::AddAnalyseNotificationCB(" + cancel + ", " +
              Id(record.buttons[1]->GetClickNotification()) + ", Handler1, null)",
      }));
  EXPECT_EQ(CountLines(Journal(), "GetWidgetCount"), 1) << "the count is read once";
  EXPECT_EQ(CountLines(Journal(), command + "::BuildDialog()"), 1);
  // No transition is added at all: once the dialog is up, the notification handlers alone lead to
  // the end.
  EXPECT_EQ(CountLines(Journal(), "AddTransition"), 0);
  EXPECT_EQ(CountLines(Journal(), "SetRepeatMode"), 0);
  EXPECT_EQ(dialog->GetParent(), nullptr);
  EXPECT_EQ(dialog->GetVisibleFlag(), 1);
  EXPECT_TRUE(Running());
}

TEST_F(MultipleSelAndDlgThenOperation, AFailingTreatmentStillShowsTheDialog) {
  Settings failing;
  // The status of the treatment does not decide whether the dialog is built; a client that returns
  // a failure still gets its dialog and a waiting command.
  failing.treatStatus = E_FAIL;
  Start(failing);
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Dialog()->GetVisibleFlag(), 1);
  EXPECT_TRUE(Running());
}

// How the user leaves the dialog, and which hook must run (and which must not).
struct EndCase {
  const char* name;
  // Answers whether there was something to act on: ClickButton gives false for a dialog without
  // that button. The test asserts it, so that a missed click is not mistaken for a hook that did
  // not run.
  bool (*act)(KEPHostSession&);
  const char* hook;
  const char* otherHook;
  const char* box;
};

// GoogleTest finds this overload through the argument's namespace and prints the case by name
// instead of as raw bytes.
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class MultipleSelAndDlgThenOperationEnd : public MultipleSelAndDlgThenOperation,
                                          public testing::WithParamInterface<EndCase> {};

TEST_P(MultipleSelAndDlgThenOperationEnd, RunsOnlyItsHookShowsTheBoxOverTheDialogThenHidesIt) {
  const EndCase& c = GetParam();
  Start();
  KEPVidFraDialog* dialog = Dialog();
  // Taken before the action, which destroys the dialog; after it the pointer serves only for
  // IsLive.
  const std::string dlg = Id(dialog);
  // Drops the lines of the start, so that the counts and the order below concern the ending alone.
  Session().ClearJournal();

  ASSERT_TRUE(c.act(Session()));

  EXPECT_EQ(CountLines(Journal(), command + "::" + c.hook + "()"), 1);
  EXPECT_EQ(CountLines(Journal(), command + "::" + c.otherHook + "()"), 0);
  // The handler runs the hook, shows its text, hides the dialog and then asks for the command's
  // destruction. The engine's end follows, and the dialog is given back only after that. Hiding it
  // earlier would leave the box without the dialog behind it.
  EXPECT_TRUE(FragmentsInOrder(
      Journal(), {
                     command + "::Callback(",
                     command + "::" + c.hook + "()",
                     "::DisplayBlocked(\"" + std::string(c.box) + "\", \"Information\")",
                     dlg + "::SetVisibleFlag(0)",
                     command + "::RequestDelayedDestruction()",
                     "KEPCommandEngine::End(" + command + ")",
                     dlg + "::RequestDelayedDestruction()",
                 }));
  ASSERT_EQ(Session().Observers().MessageBoxes().size(), 1u);
  const KEPMessageBoxRecord& box = Session().Observers().MessageBoxes().front();
  EXPECT_EQ(box.text, c.box);
  // "ClientFrame" is the name BuildDialog gives the dialog; box.visible lists what was on screen
  // when the box came up.
  EXPECT_NE(std::find(box.visible.begin(), box.visible.end(), "ClientFrame"), box.visible.end())
      << "the box is shown while the dialog is still visible";
  EXPECT_FALSE(Running());
  EXPECT_FALSE(IsLive(dialog));
}

// The lambdas capture nothing, which lets them convert to the plain function pointer that EndCase
// holds.
INSTANTIATE_TEST_SUITE_P(
    Routes, MultipleSelAndDlgThenOperationEnd,
    testing::Values(EndCase{"Ok", [](KEPHostSession& s) { return s.Dialogs().ClickButton("Ok"); },
                            "Finalize", "Cancel", "Done"},
                    EndCase{"Cancel",
                            [](KEPHostSession& s) { return s.Dialogs().ClickButton("Cancel"); },
                            "Cancel", "Finalize", "Abandoned"},
                    EndCase{"Close", [](KEPHostSession& s) { return s.Dialogs().CloseFrame(); },
                            "Cancel", "Finalize", "Abandoned"}),
    [](const auto& i) { return std::string(i.param.name); });

// The scan of the button collection: which senders get a handler, in order.
struct ScanCase {
  const char* name;
  DialogSpec dialog;
  std::vector<std::string> subscribed;  // senders' names, the dialog first
  // Positions written as text and counted among real buttons only. In {"!Ok", "Ok", "!Label",
  // "Cancel"}, Cancel is widget 3 but button 1.
  std::vector<std::string> finishing;   // buttons whose click runs Finalize
  std::vector<std::string> quitting;    // buttons whose click runs the Cancel hook
};

void PrintTo(const ScanCase& c, std::ostream* os) { *os << c.name; }

class MultipleSelAndDlgThenOperationScan : public MultipleSelAndDlgThenOperation,
                                           public testing::WithParamInterface<ScanCase> {
 protected:
  /// Clicks button `index` of the dialog in a fresh command; the hook it ran, or "".
  std::string HookOfClick(std::size_t index) {
    // Each click needs a fresh command, since a wired button ends its command and the dialog with
    // it. The start also refills record.buttons, so the index is looked up only afterwards.
    Start(WithDialog(GetParam().dialog));
    KEPVidCtlButton* button = record.buttons.at(index);
    Session().ClearJournal();
    // Sent from the button itself, not through ClickButton, which goes by name: two buttons called
    // "Ok" could not be told apart.
    Session().RunEvent([&] { button->SendNotification(button->GetClickNotification()); });
    std::string hook;
    if (CountLines(Journal(), command + "::Finalize()") == 1) hook = "Finalize";
    // Appends instead of assigning, so a click that ran both hooks gives "FinalizeCancel", which
    // matches no expectation.
    if (CountLines(Journal(), command + "::Cancel()") == 1) hook += "Cancel";
    // A button without a handler leaves the command waiting. It is ended here, after the hook has
    // been read, so that the next start finds none running.
    if (Running()) Session().CancelRunning();
    return hook;
  }
};

TEST_P(MultipleSelAndDlgThenOperationScan, WiresExactlyTheMatchingButtonsUpToANullWidget) {
  const ScanCase& c = GetParam();
  Start(WithDialog(c.dialog));
  std::vector<std::string> subscribed;
  for (const std::string& line : LinesWith(Journal(), command + "::AddAnalyseNotificationCB(")) {
    // Keeps what lies between the bracket and the serial mark: a first argument such as Ok#7 gives
    // "Ok". Serials vary, so only the names are compared.
    const auto open = line.find('(') + 1;
    subscribed.push_back(line.substr(open, line.find('#', open) - open));
  }
  EXPECT_EQ(subscribed, c.subscribed);
  Session().CancelRunning();

  // A copy, because HookOfClick starts a new command whose BuildDialog clears and refills
  // record.buttons. These pointers belong to the ended command; only their number is used.
  const std::vector<KEPVidCtlButton*> buttons = record.buttons;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const std::string hook = HookOfClick(i);
    const bool finishes = std::count(c.finishing.begin(), c.finishing.end(), std::to_string(i)) > 0;
    const bool quits = std::count(c.quitting.begin(), c.quitting.end(), std::to_string(i)) > 0;
    // A button in neither list must run no hook. In NamesComparedExactly that holds for buttons 0
    // to 3, among them "Cancel " with its trailing blank; only button 4 runs one.
    EXPECT_EQ(hook, finishes ? "Finalize" : quits ? "Cancel" : "") << "button " << i;
  }
}

// The first two cases have no buttons, so the click loop does nothing and only the subscriptions
// are checked. In NullWidgetEndsTheScan, Cancel exists as button 1 but is in neither list, since
// the scan stopped before reaching it.
INSTANTIATE_TEST_SUITE_P(
    Buttons, MultipleSelAndDlgThenOperationScan,
    testing::Values(ScanCase{"NoCollection", {true, false, {}}, {"ClientFrame"}, {}, {}},
                    ScanCase{"EmptyCollection", {true, true, {}}, {"ClientFrame"}, {}, {}},
                    ScanCase{"NonButtonSkipped",
                             {true, true, {"!Ok", "Ok", "!Label", "Cancel"}},
                             {"ClientFrame", "Ok", "Cancel"},
                             {"0"},
                             {"1"}},
                    ScanCase{"NullWidgetEndsTheScan",
                             {true, true, {"Ok", nullptr, "Cancel"}},
                             {"ClientFrame", "Ok"},
                             {"0"},
                             {}},
                    ScanCase{"TwoOkButtons",
                             {true, true, {"Ok", "Ok"}},
                             {"ClientFrame", "Ok", "Ok"},
                             {"0", "1"},
                             {}},
                    ScanCase{"NamesComparedExactly",
                             {true, true, {"ok", "OK", "Cancel ", "Help", "Cancel"}},
                             {"ClientFrame", "Cancel"},
                             {},
                             {"4"}}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(MultipleSelAndDlgThenOperation, WithoutButtonsOnlyTheCloseEndsTheCommand) {
  Start(WithDialog({true, false, {}}));
  EXPECT_FALSE(Session().Dialogs().ClickButton("Ok"));
  ASSERT_TRUE(Session().Dialogs().CloseFrame());
  EXPECT_EQ(CountLines(Journal(), command + "::Cancel()"), 1);
  EXPECT_FALSE(Running());
}

TEST_F(MultipleSelAndDlgThenOperation, DeactivationEndsWithoutHookMessageOrHiding) {
  Start();
  KEPVidFraDialog* dialog = Dialog();
  const std::string dlg = Id(dialog);
  Session().ClearJournal();
  // Deactivation is a final end for this command, not a pause: it asks for its own destruction
  // without passing through either handler, so no hook supplies a text to show.
  Session().DeactivateRunning();
  EXPECT_TRUE(
      InOrder(Journal(),
              {command + "::Desactivate(null, null)", command + "::RequestDelayedDestruction()",
               "KEPCommandEngine::End(" + command + ")", dlg + "::RequestDelayedDestruction()"}));
  EXPECT_EQ(CountLines(Journal(), "SetVisibleFlag"), 0) << "the dialog stays until destroyed";
  EXPECT_EQ(CountLines(Journal(), command + "::Finalize()"), 0);
  EXPECT_EQ(CountLines(Journal(), command + "::Cancel()"), 0);
  EXPECT_TRUE(Session().Observers().MessageBoxes().empty());
  EXPECT_FALSE(Running());
  EXPECT_FALSE(IsLive(dialog));
  Session().ResumeRunning();
  EXPECT_FALSE(Running()) << "a command that asked for its destruction is never resumed";
}

// A further build of the dialog ends the dialog built before.
struct RebuildCase {
  const char* name;
  void (*rebuild)(KEPHostSession&);
  // Calls over the whole test, the one of the start included: 2 when the activation is repeated, 1
  // when only the dialog is built again.
  int treatments;
};

void PrintTo(const RebuildCase& c, std::ostream* os) { *os << c.name; }

class MultipleSelAndDlgThenOperationRebuild : public MultipleSelAndDlgThenOperation,
                                              public testing::WithParamInterface<RebuildCase> {};

TEST_P(MultipleSelAndDlgThenOperationRebuild, EndsTheEarlierDialog) {
  const RebuildCase& c = GetParam();
  Start();
  KEPVidFraDialog* first = Dialog();
  // Taken while the first dialog still exists; the rebuild destroys it.
  const std::string firstId = Id(first);

  c.rebuild(Session());

  ASSERT_EQ(record.dialogs.size(), 2u);
  KEPVidFraDialog* second = record.dialogs.back();
  // The earlier dialog is hidden and given back before the new one is made, so the two are not on
  // screen together.
  EXPECT_TRUE(InOrder(Journal(),
                      {firstId + "::SetVisibleFlag(0)", firstId + "::RequestDelayedDestruction()",
                       command + "::BuildDialog()", Id(second) + "::SetVisibleFlag(1)"}));
  EXPECT_FALSE(IsLive(first)) << "the earlier dialog was given back, not leaked";
  EXPECT_EQ(CountLines(Journal(), command + "::TreatASelection("), c.treatments);

  ASSERT_TRUE(Session().Dialogs().ClickButton("Ok"));
  // The journal has not been cleared since the start, so this count covers both dialogs: the click
  // runs the hook once, not once for each dialog built.
  EXPECT_EQ(CountLines(Journal(), command + "::Finalize()"), 1);
  EXPECT_EQ(Session().Observers().MessageBoxes().size(), 1u);
  EXPECT_FALSE(Running());
}

// A second activation treats the selection and builds again. BuildGraph makes no dialog when the
// engine calls it at the start, but on a command already active it builds a new one and leaves the
// selection alone.
INSTANTIATE_TEST_SUITE_P(
    Routes, MultipleSelAndDlgThenOperationRebuild,
    testing::Values(RebuildCase{"ActivatedAgain",
                                [](KEPHostSession& s) { s.ActivateRunningAgain(); }, 2},
                    RebuildCase{"BuildGraphAgain",
                                [](KEPHostSession& s) {
                                  auto* cmd = dynamic_cast<KEPStateCommand*>(s.Running());
                                  // Run as an event, so that the delayed destruction of the first
                                  // dialog is carried out before the test asks whether it is live.
                                  s.RunEvent([&] { cmd->BuildGraph(); });
                                },
                                1}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(MultipleSelAndDlgThenOperation, RegistersUnderTheMultipleSelectionCommand) {
  const char* name = KEPVALGenericCmd_MultipleSelAndDlgThenOperation::ClassName();
  EXPECT_STREQ(name, "KEPVALGenericCmd_MultipleSelAndDlgThenOperation");
  const KEPMetaClass* meta = KEPFindMetaObject(name);
  ASSERT_NE(meta, nullptr);
  EXPECT_STREQ(meta->_pParent->_pClassName, "KEPVALGenericCmd_MultipleSelAndOperation");
  EXPECT_EQ(meta->_kind, TypeOfClass_Implementation);
  EXPECT_STREQ(meta->_pAssociatedType, "KEPNull");
  EXPECT_STREQ(meta->_pFramework, "NavigatorUIInfra");
  EXPECT_EQ(meta->_objectSize,
            static_cast<long>(sizeof(KEPVALGenericCmd_MultipleSelAndDlgThenOperation)));
  EXPECT_EQ(KEPVALGenericCmd_MultipleSelAndDlgThenOperation::CreateItself(), nullptr);
  // The client class registers nothing of its own, so it answers with the name and the ancestry of
  // the library class.
  auto* cmd = new MultiDlgCmd(&record, {});
  EXPECT_EQ(cmd->IsA(), name);
  EXPECT_NE(cmd->IsAKindOf("KEPVALGenericCmd_MultipleSelAndOperation"), 0);
  EXPECT_NE(cmd->IsAKindOf("KEPStateCommand"), 0);
  // The command was never started, so no engine end will give it back; the test has to ask for it.
  cmd->RequestDelayedDestruction();
}

}  // namespace
