// The PLM document chooser command on the real engine with the session's chooser: the graph it
// builds, what it hands the chooser, how OK and Cancel end it, the platform's null results, and
// what copies and repeated launches own.
#include "KEPApplicationFrame.h"
#include "KEPBikeTest.h"
#include "KEPDialogState.h"
#include "KEPDlgWindow.h"
#include "KEPIPLMChooser.h"
#include "KEPIType.h"
#include "KEPListValKEPIType_var.h"
#include "KEPMetaClass.h"
#include "KEPPLMChooserDialog.h"
#include "KEPPLMDocument.h"
#include "KEPUnicodeString.h"
#include "KEPVALGenericCmd_PLMDocChooser.h"

#include <gmock/gmock.h>

#include <type_traits>

namespace {
// What a test client's hooks do. With `custom` false every hook only notes its call and runs the
// class's own version.
struct Hooks {
  // One switch governs the three overrides together. While it is false, title, types,
  // componentStatus and message are ignored, even if a test has filled them in.
  bool custom = false;
  std::string title;
  std::vector<std::string> types;
  // Returned after the types have been appended, so a test can pair a failing status with a filled
  // list.
  HRESULT componentStatus = S_OK;
  std::string message;
  // BuildGraph reads this whatever `custom` says, so repeat mode can be combined with the class's
  // own hooks.
  bool repeat = false;  // repeat mode turned on once the graph is built
};

// Builds hooks with `custom` already true. Custom() with no arguments therefore differs from a
// default Hooks: the client's overrides answer, with an empty title, no types and no message.
Hooks Custom(std::string title = "", std::vector<std::string> types = {}, HRESULT status = S_OK,
             std::string message = "") {
  Hooks hooks;
  hooks.custom = true;
  hooks.title = std::move(title);
  hooks.types = std::move(types);
  hooks.componentStatus = status;
  hooks.message = std::move(message);
  return hooks;
}

class ChooserClient : public KEPVALGenericCmd_PLMDocChooser {
 public:
  // The two flags go on to the base class in the order option first, open mode second. Both are
  // unsigned char, so swapping them would still compile.
  explicit ChooserClient(Hooks hooks = {}, unsigned char includeOptionOne = 0,
                         unsigned char alternateOpenMode = 0, const char* name = "OpenDocs")
      : KEPVALGenericCmd_PLMDocChooser(name, "Start", 0, KEPCommandModeExclusive, includeOptionOne,
                                       alternateOpenMode),
        _hooks(std::move(hooks)) {}
  // Takes a non-const reference, so a copy needs a modifiable, named source such as `*source`. The
  // base part is copied first and the hooks after it, so a copy answers its hooks as the source
  // does.
  ChooserClient(ChooserClient& other)
      : KEPVALGenericCmd_PLMDocChooser(other), _hooks(other._hooks) {}

  // The base version must run first because it makes the states, agents and transitions. Repeat
  // mode changes what a transition with a null target does: the command restarts instead of
  // ending.
  void BuildGraph() override {
    KEPVALGenericCmd_PLMDocChooser::BuildGraph();
    if (_hooks.repeat) SetRepeatMode(1);
  }

 protected:
  // The call is noted before the branch, so the journal shows it whether the client or the class
  // answers. The class-qualified call bypasses virtual dispatch; an unqualified one would come
  // back here forever.
  HRESULT GetTitle(KEPUnicodeString& title) override {
    NoteHook(this, "GetTitle");
    if (!_hooks.custom) return KEPVALGenericCmd_PLMDocChooser::GetTitle(title);
    title = KEPUnicodeString(_hooks.title);
    return S_OK;
  }
  HRESULT GetComponentInfo(KEPListValKEPIType_var& types) override {
    NoteHook(this, "GetComponentInfo");
    if (!_hooks.custom) return KEPVALGenericCmd_PLMDocChooser::GetComponentInfo(types);
    // Types are appended in the order of the hook data, and nothing is appended for an empty
    // vector. That is how a test gets success together with an empty list.
    for (const std::string& type : _hooks.types) types.Append(KEPIType::Named(type.c_str()));
    return _hooks.componentStatus;
  }
  // Journals the id of the object received, which lets tests check which of several chosen
  // documents arrived. A non-empty message makes the command show a box, and the class's own
  // version leads to none.
  HRESULT Finalize(KEPBaseUnknown* object, KEPUnicodeString& message) override {
    NoteHook(this, "Finalize", Id(object));
    if (!_hooks.custom) return KEPVALGenericCmd_PLMDocChooser::Finalize(object, message);
    message = KEPUnicodeString(_hooks.message);
    return S_OK;
  }

 private:
  Hooks _hooks;
};

// The engine's own Activate, Desactivate and Cancel apply: the class declares none of them.
using Cmd = KEPVALGenericCmd_PLMDocChooser;
using ChangeMethodOf = KEPStatusChangeRC (KEPCommand::*)(KEPCommand*, KEPNotification*);
using StateChangeMethodOf = KEPStatusChangeRC (KEPStateCommand::*)(KEPCommand*, KEPNotification*);
// The type of `&Cmd::f` names the class that declares f, not Cmd. Activate must come from
// KEPStateCommand and the other two from KEPCommand; an override added to Cmd would change the
// pointer type and stop the build here.
static_assert(std::is_same_v<decltype(&Cmd::Activate), StateChangeMethodOf>);
static_assert(std::is_same_v<decltype(&Cmd::Desactivate), ChangeMethodOf>);
static_assert(std::is_same_v<decltype(&Cmd::Cancel), ChangeMethodOf>);
// A command may be copied by construction but not by assignment, so agents and a chooser it
// already holds cannot be overwritten by another command's.
static_assert(!std::is_copy_assignable_v<Cmd>);

class PLMDocChooser : public KEPBikeTest {
 protected:
  // The base fixture goes first because the lookups need its session. The journal is cleared last:
  // the frame and main window lookups here would otherwise add to the GetFrame and GetMainWindow
  // counts that later tests check.
  void SetUp() override {
    KEPBikeTest::SetUp();
    _wheel = Session().Chooser().FindDocument("Wheel");
    _frame = Session().Chooser().FindDocument("Frame");
    _fork = Session().Chooser().FindDocument("Fork");
    _frameId = Id(Session().Frame());
    _mainWindow = Session().Frame()->GetMainWindow();
    _mainWindowId = Id(_mainWindow);
    Session().ClearJournal();
  }

  /// Starts a client and notes the journal names of the command, its states and agents, which are
  /// gone once the command has ended, and the chooser it made (the catalogue keeps that alive).
  ChooserClient* Start(ChooserClient* command) {
    // The journal names below can be read only after this call, which builds the graph and runs
    // the first transition. With a working chooser, the command is waiting in the chooser state
    // when it returns.
    Session().Start(command);
    _cmd = Id(command);
    _initial = Id(command->InitialState());
    // Agents are taken by position: the graph adds OK first and Cancel second. If building stopped
    // early there are fewer than two, and `_ok`, `_cancel` and `_chooserState` keep their empty
    // values.
    if (KEPDialogState* state = command->CurrentState(); state && state->Agents().size() == 2) {
      _chooserState = Id(state);
      _ok = state->Agents()[0];
      _cancel = state->Agents()[1];
    }
    // Null when the launch made no chooser, so tests that expect one assert this before using it.
    _chooser = Session().Chooser().Last();
    return command;
  }
  std::string Chooser(const std::string& call) const { return Id(_chooser) + "::" + call; }
  std::string Command(const std::string& call) const { return _cmd + "::" + call; }
  /// What the first journal line containing `fragment` returned ("" when there is none).
  std::string ResultOf(const std::string& fragment) {
    // Only the first matching line counts, so after a repeated launch the journal must have been
    // cleared to get the later result. The 4 skips the separator: "X::Release() -> 0" gives "0".
    const auto lines = LinesWith(Journal(), fragment);
    if (lines.empty() || lines[0].find(" -> ") == std::string::npos) return "";
    return lines[0].substr(lines[0].find(" -> ") + 4);
  }
  bool Running() { return Session().Running() != nullptr; }
  // A count of 1 means that the chooser has dropped the selection it held and that the command
  // kept no reference of its own.
  void ExpectDocumentsBackToStart() const {
    for (const KEPPLMDocument* document : {_wheel, _frame, _fork})
      EXPECT_EQ(document->RefCount(), 1u) << document->Name() << ": only the catalogue's reference";
  }

  std::string _frameId, _mainWindowId;
  KEPDlgWindow* _mainWindow = nullptr;
  std::string _cmd, _initial, _chooserState;
  // Both pointers refer to agents that go away with the command. A test that needs their names
  // after the end must take the ids while the command is still running.
  KEPDialogAgent* _ok = nullptr;
  KEPDialogAgent* _cancel = nullptr;
  KEPIPLMChooser* _chooser = nullptr;
  KEPPLMDocument* _wheel = nullptr;
  KEPPLMDocument* _frame = nullptr;
  KEPPLMDocument* _fork = nullptr;
};

TEST_F(PLMDocChooser, DefaultHooksWithBothFlagsFalseRunTheWholeRound) {
  // Follows one command from building the graph to its destruction. The transition into the
  // chooser state has no condition, so it fires during activation; the other two wait for an agent
  // to be valued and have a null target, which ends the command.
  Start(new ChooserClient);
  ASSERT_NE(_chooser, nullptr);
  // Taken now because the second half of the test names the agents after Confirm has ended the
  // command and released them.
  const std::string ok = Id(_ok), cancel = Id(_cancel), dialog = Id(_chooser->Dialog());
  // The factory is released down to 0 during the launch, so its name can be had only from the
  // journal, and only before the journal is cleared.
  const std::string factory = ResultOf("GetPLMChooserFactory");
  // InOrder accepts other lines between the listed ones, so it proves order but not absence. Calls
  // that must not happen, or must happen just once, are therefore checked separately with
  // CountLines.
  EXPECT_TRUE(InOrder(
      Journal(),
      {
          Command("BuildGraph()"),
          Command("GetInitialState(\"Start\") -> " + _initial),
          Command("AddDialogState(\"ChooserState\") -> " + _chooserState),
          ok + "::KEPDialogAgent(\"_pOKDlg\", 0x10, 3)",
          _chooserState + "::AddDialogAgent(" + ok + ")",
          cancel + "::KEPDialogAgent(\"_pCANCELDlg\", 0x10, 3)",
          _chooserState + "::AddDialogAgent(" + cancel + ")",
          Command("Action(null, null, null) -> Act1"),
          Command("AddTransition(" + _initial + ", " + _chooserState + ", null, Act1) -> Tr1"),
          Command("Action(null, null, null) -> Act2"),
          Command("IsOutputSetCondition(" + ok + ") -> IsOutputSet(" + ok + ")"),
          Command("AddTransition(" + _chooserState + ", null, IsOutputSet(" + ok +
                  "), Act2) -> Tr2"),
          Command("Action(null, null, null) -> Act3"),
          Command("IsOutputSetCondition(" + cancel + ") -> IsOutputSet(" + cancel + ")"),
          Command("AddTransition(" + _chooserState + ", null, IsOutputSet(" + cancel +
                  "), Act3) -> Tr3"),
          Command("Activate(null, null)"),
          Command("Action(Act1) -> true"),
          "KEPPLMUIBasicServices::GetPLMChooserFactory() -> " + factory,
          "KEPApplicationFrame::GetFrame() -> " + _frameId,
          _frameId + "::GetMainWindow() -> " + _mainWindowId,
          factory + "::CreateChooser(" + _mainWindowId +
              ", \"KEPVALGenericCmd_PLMDocChooser\") -> " + Id(_chooser),
          Command("GetTitle()"),
          Chooser("SetChooserTitle(\"\")"),
          Command("GetComponentInfo()"),
          Chooser("SetOpenParameters({mode 0x4880004}, 0xc4)"),
          Chooser("SetOptionList({0}, 1)"),
          factory + "::Release() -> 0",
          Chooser("GetChooserDialog() -> " + dialog),
          dialog + "::SetFather(" + _cmd + ")",
          Chooser("GetOKNotification() -> " + ResultOf("GetOKNotification")),
          ok + "::AcceptOnNotify(" + dialog + ", " + ResultOf("GetOKNotification") + ")",
          Chooser("GetCancelNotification() -> " + ResultOf("GetCancelNotification")),
          cancel + "::AcceptOnNotify(" + dialog + ", " + ResultOf("GetCancelNotification") + ")",
          Chooser("SetChooserVisibility(2)"),
      }));
  EXPECT_EQ(CountLines(Journal(), "SetComponentTypes"), 0) << "no type list from the default hook";
  EXPECT_TRUE(_chooser->IsVisible());
  EXPECT_EQ(_chooser->Parent(), _mainWindow);
  EXPECT_EQ(_chooser->ListedDocuments().size(), 3u) << "no type list: every document is listed";

  // Clearing here limits the checks below to what Confirm causes. Launch lines such as
  // SetChooserVisibility(2) can no longer match.
  Session().ClearJournal();
  ASSERT_TRUE(Session().Chooser().Choose({"Wheel", "Frame"}));
  ASSERT_TRUE(Session().Chooser().Confirm());
  // Two documents are selected but only the first reaches Finalize. The chooser is hidden while
  // the command still runs; after the engine's End, the agents go first, then the chooser is
  // closed, and last the command's reference is released.
  EXPECT_TRUE(InOrder(
      Journal(),
      {
          R"(KEPHostSession::ChooseDocuments("Wheel", "Frame"))",
          Command("Fire(Tr2, " + _chooserState + ", null)"), Command("Action(Act2) -> true"),
          Chooser("GetSelectedObjects() -> {" + Id(_wheel) + ", " + Id(_frame) + "}"),
          Command("Finalize(" + Id(_wheel) + ")"), Chooser("SetChooserVisibility(4)"),
          "KEPCommandEngine::End(" + _cmd + ")", ok + "::RequestDelayedDestruction()",
          cancel + "::RequestDelayedDestruction()", Chooser("CloseChooser()"),
          Chooser("Release() -> 1"),  // the catalogue's reference is left
      }));
  EXPECT_EQ(CountLines(Journal(), "Finalize"), 1);
  EXPECT_TRUE(Session().Observers().MessageBoxes().empty())
      << "the default Finalize writes nothing";
  EXPECT_FALSE(Running());
  EXPECT_TRUE(_chooser->IsClosed());
  ExpectDocumentsBackToStart();
}

// One row of the flag table: the two constructor flags and the open mode and option list they
// should lead to.
struct FlagCase {
  const char* name;
  unsigned char includeOptionOne;
  unsigned char alternateOpenMode;
  int mode;
  std::vector<int> options;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in a
// failure instead of the raw bytes of the struct. The other case structs have one for the same
// reason.
void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.name; }
class OpenFlags : public PLMDocChooser, public ::testing::WithParamInterface<FlagCase> {};

// Each flag has one effect. Flags (1, 0) keep mode 0x4880004 and widen the options from {0} to {0,
// 1}; flags (0, 1) switch the mode to 0x6000004 and leave the options at {0}.
TEST_P(OpenFlags, OneFlagChangesOnlyTheOptionsTheOtherOnlyTheMode) {
  const FlagCase& c = GetParam();
  Start(new ChooserClient({}, c.includeOptionOne, c.alternateOpenMode));
  ASSERT_NE(_chooser, nullptr);
  EXPECT_EQ(_chooser->OpenModeValue(), c.mode);
  // The open flags 0xC4 and the option value 1 are constant over the four rows, which is why they
  // are not fields of FlagCase.
  EXPECT_EQ(_chooser->OpenFlags(), 0xC4);
  EXPECT_EQ(_chooser->Options(), c.options);
  EXPECT_EQ(_chooser->OptionValue(), 1);
  EXPECT_TRUE(InOrder(
      Journal(),
      {Chooser("SetChooserTitle(\"\")"),
       Chooser("SetOpenParameters({mode " +
               kep_journal::Arg(KEPHex{static_cast<unsigned>(c.mode)}) + "}, 0xc4)"),
       Chooser(c.options.size() == 2 ? "SetOptionList({0, 1}, 1)" : "SetOptionList({0}, 1)"),
       Chooser("SetChooserVisibility(2)")}));
}

// The four rows cover each combination of the flags, so an effect that appeared only with both set
// would show. The lambda makes the row name part of the test name, so names must be unique within
// a suite and hold no spaces.
INSTANTIATE_TEST_SUITE_P(Flags, OpenFlags,
                         ::testing::Values(FlagCase{"BothFalse", 0, 0, 0x4880004, {0}},
                                           FlagCase{"OptionOneOnly", 1, 0, 0x4880004, {0, 1}},
                                           FlagCase{"AlternateModeOnly", 0, 1, 0x6000004, {0}},
                                           FlagCase{"BothTrue", 1, 1, 0x6000004, {0, 1}}),
                         [](const auto& i) { return std::string(i.param.name); });

// The command is named "OpenDrawings", yet CreateChooser still receives the class name. The
// client's own name does not replace it.
TEST_F(PLMDocChooser, ClientTitleAndTypesReachTheChooserUnderTheLibrarysName) {
  const Hooks hooks = Custom("Open drawings", {"Drawing"});
  Start(new ChooserClient(hooks, 0, 0, "OpenDrawings"));
  ASSERT_NE(_chooser, nullptr);
  EXPECT_TRUE(
      InOrder(Journal(), {
                             ResultOf("GetPLMChooserFactory") + "::CreateChooser(" + _mainWindowId +
                                 ", \"KEPVALGenericCmd_PLMDocChooser\") -> " + Id(_chooser),
                             Command("GetTitle()"),
                             Chooser("SetChooserTitle(\"Open drawings\")"),
                             Command("GetComponentInfo()"),
                             Chooser("SetComponentTypes({\"Drawing\"})"),
                             Chooser("SetOpenParameters({mode 0x4880004}, 0xc4)"),
                         }));
  EXPECT_EQ(_chooser->Title(), "Open drawings");
  EXPECT_THAT(_chooser->ComponentTypes(), ::testing::ElementsAre("Drawing"));
  // ElementsAre checks order as well as content: filtering by "Drawing" leaves Wheel before Fork
  // and drops Frame.
  EXPECT_THAT(_chooser->ListedDocuments(), ::testing::ElementsAre(_wheel, _fork));
  EXPECT_FALSE(Session().Chooser().Choose({"Frame"})) << "a model is not listed";
}

// `types` and `status` are what the hook gives back, and `handed` tells whether they should reach
// the chooser as a type list.
struct ComponentCase {
  const char* name;
  bool custom;
  std::vector<std::string> types;
  HRESULT status;
  bool handed;
};
void PrintTo(const ComponentCase& c, std::ostream* os) { *os << c.name; }
class ComponentInfo : public PLMDocChooser, public ::testing::WithParamInterface<ComponentCase> {};

// Success is judged by the sign of the status, not by equality with S_OK. S_FALSE is positive and
// its types are handed over, while E_FAIL is negative and its filled list is dropped.
TEST_P(ComponentInfo, TypesAreHandedOnlyOnSuccessWithAtLeastOne) {
  const ComponentCase& c = GetParam();
  Hooks hooks = Custom("", c.types, c.status);
  // Custom() has set this to true; the NotOverridden row needs it false so that the class's own
  // hook answers.
  hooks.custom = c.custom;
  Start(new ChooserClient(hooks));
  ASSERT_NE(_chooser, nullptr);
  EXPECT_EQ(CountLines(Journal(), "SetComponentTypes"), c.handed ? 1 : 0);
  EXPECT_EQ(_chooser->HasComponentTypes(), c.handed);
  // The "Drawing" filter lists two of the three documents. Where no types are handed over, the
  // chooser stays unfiltered and lists 3.
  EXPECT_EQ(_chooser->ListedDocuments().size(), c.handed ? 2u : 3u);
  EXPECT_TRUE(_chooser->IsVisible()) << "the chooser is shown in any case";
}

INSTANTIATE_TEST_SUITE_P(
    Hooks, ComponentInfo,
    ::testing::Values(ComponentCase{"NotOverridden", false, {}, S_OK, false},
                      ComponentCase{"SuccessWithAnEmptyList", true, {}, S_OK, false},
                      ComponentCase{"FailureWithTypes", true, {"Drawing"}, E_FAIL, false},
                      ComponentCase{"PositiveStatusWithTypes", true, {"Drawing"}, S_FALSE, true}),
    [](const auto& i) { return std::string(i.param.name); });

// Fork is chosen first although the chooser lists Wheel before it, so the object given to Finalize
// follows the order of the choice and not that of the list.
TEST_F(PLMDocChooser, SeveralChosenGiveOneFinalizeWithTheFirstAndAreAllReleased) {
  Start(new ChooserClient(Custom("", {}, S_OK, "Opened")));
  ASSERT_TRUE(Session().Chooser().Choose({"Fork", "Wheel", "Frame"}));
  // The count is 2 here, one reference from the catalogue and one from the chooser's selection. It
  // must be back at 1 when the command has ended.
  EXPECT_EQ(_fork->RefCount(), 2u) << "the chooser holds what the user chose";
  Session().ClearJournal();
  ASSERT_TRUE(Session().Chooser().Confirm());

  // The box's journal name is not known beforehand, so its line is found by the call text and then
  // placed whole into the expected order below.
  const auto boxes = LinesWith(Journal(), "::DisplayBlocked(\"Opened\", \"Information\")");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(InOrder(Journal(),
                      {
                          Chooser("GetSelectedObjects() -> {" + Id(_fork) + ", " + Id(_wheel) +
                                  ", " + Id(_frame) + "}"),
                          Command("Finalize(" + Id(_fork) + ")"),
                          boxes[0],
                          Chooser("SetChooserVisibility(4)"),
                      }))
      << "the chooser is hidden only after the message";
  EXPECT_EQ(CountLines(Journal(), "::Finalize("), 1);
  ASSERT_EQ(Session().Observers().MessageBoxes().size(), 1u);
  // `visible` holds what was on screen when the box opened. It still tells this after the command
  // has ended and the chooser is hidden.
  EXPECT_THAT(Session().Observers().MessageBoxes()[0].visible,
              ::testing::Contains("PLMChooserDialog"))
      << "the message is shown while the chooser is still up";
  EXPECT_FALSE(Running());
  ExpectDocumentsBackToStart();
}

struct EndCase {
  const char* name;
  std::vector<std::string> chosen;
  // A pointer to member lets one test body run both Confirm and Cancel on the session's chooser.
  bool (KEPSessionChooser::*act)();
  // Confirm asks for the selection once even when it turns out empty; Cancel ends the command
  // without asking.
  int selectedCalls;
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }
class EndRoutes : public PLMDocChooser, public ::testing::WithParamInterface<EndCase> {};

// The hook's message is deliberately not empty: if Finalize ran on either route, a message box
// would appear and the check for none would fail.
TEST_P(EndRoutes, EndWithoutHookOrMessageAndHideTheChooser) {
  const EndCase& c = GetParam();
  Start(new ChooserClient(Custom("", {}, S_OK, "never shown")));
  ASSERT_TRUE(Session().Chooser().Choose(c.chosen));
  Session().ClearJournal();
  // The inner parentheses are required, since a function call binds more tightly than the `.*`
  // operator.
  ASSERT_TRUE((Session().Chooser().*c.act)());
  EXPECT_EQ(CountLines(Journal(), "GetSelectedObjects"), c.selectedCalls);
  EXPECT_EQ(CountLines(Journal(), "::Finalize("), 0);
  EXPECT_TRUE(Session().Observers().MessageBoxes().empty());
  EXPECT_TRUE(
      InOrder(Journal(), {Chooser("SetChooserVisibility(4)"), "KEPCommandEngine::End(" + _cmd + ")",
                          Chooser("CloseChooser()"), Chooser("Release() -> 1")}));
  EXPECT_FALSE(Running());
  ExpectDocumentsBackToStart();
}

// The Cancel row chooses Wheel first, to show that a selection made before cancelling is ignored
// and its reference given back.
INSTANTIATE_TEST_SUITE_P(
    Routes, EndRoutes,
    ::testing::Values(EndCase{"ConfirmWithNothingChosen", {}, &KEPSessionChooser::Confirm, 1},
                      EndCase{"Cancel", {"Wheel"}, &KEPSessionChooser::Cancel, 0}),
    [](const auto& i) { return std::string(i.param.name); });

struct FactoryFault {
  const char* name;
  bool noFactory;
  bool noChooser;
};
void PrintTo(const FactoryFault& c, std::ostream* os) { *os << c.name; }
class NoChooserMade : public PLMDocChooser, public ::testing::WithParamInterface<FactoryFault> {};

// A failed launch does not end the command or hold it in the initial state. The transition is
// completed, and the command sits in the chooser state until something else ends it.
TEST_P(NoChooserMade, TheCommandWaitsInTheChooserStateWithNothingShown) {
  // Faults are set before Start because the launch happens inside it; set afterwards, they would
  // come too late for this chooser.
  Session().Faults().noChooserFactory = GetParam().noFactory;
  Session().Faults().noChooser = GetParam().noChooser;
  Start(new ChooserClient);
  EXPECT_EQ(Session().Chooser().Last(), nullptr);
  EXPECT_EQ(CountLines(Journal(), "::GetTitle()"), 0) << "no hook without a chooser";
  // The frame is looked up only once a factory has been obtained, so the row without a factory
  // shows no lookup.
  EXPECT_EQ(CountLines(Journal(), "GetFrame"), GetParam().noFactory ? 0 : 1);
  if (GetParam().noChooser) {
    EXPECT_TRUE(
        InOrder(Journal(), {ResultOf("GetPLMChooserFactory") + "::CreateChooser(" + _mainWindowId +
                                ", \"KEPVALGenericCmd_PLMDocChooser\") -> 0x80004005",
                            ResultOf("GetPLMChooserFactory") + "::Release() -> 0"}))
        << "the factory is given back";
  }
  EXPECT_TRUE(Running());
  // The cast is valid because the running command is a ChooserClient, which derives from
  // KEPStateCommand.
  EXPECT_EQ(Id(static_cast<KEPStateCommand*>(Session().Running())->CurrentState()), _chooserState);
  EXPECT_FALSE(Session().Chooser().Confirm());
}

INSTANTIATE_TEST_SUITE_P(Faults, NoChooserMade,
                         ::testing::Values(FactoryFault{"NoFactory", true, false},
                                           FactoryFault{"NoChooser", false, true}),
                         [](const auto& i) { return std::string(i.param.name); });

struct AgentCase {
  const char* name;
  bool ok;
  const char* action;
};
void PrintTo(const AgentCase& c, std::ostream* os) { *os << c.name; }
class NoChooserActions : public PLMDocChooser, public ::testing::WithParamInterface<AgentCase> {};

// With no chooser there is no dialog to send a notification, so the test values an agent directly.
// Act2 belongs to the OK transition and Act3 to the Cancel one, numbered in the order BuildGraph
// makes them.
TEST_P(NoChooserActions, FinishAndQuitDoNothingButEndTheCommand) {
  Session().Faults().noChooserFactory = true;
  Start(new ChooserClient);
  Session().ClearJournal();
  Session().Dialogs().ValueAgent(GetParam().ok ? _ok : _cancel);
  EXPECT_TRUE(InOrder(Journal(), {Command(std::string("Action(") + GetParam().action + ") -> true"),
                                  "KEPCommandEngine::End(" + _cmd + ")"}));
  EXPECT_EQ(CountLines(Journal(), "KEPIPLMChooser"), 0);
  EXPECT_EQ(CountLines(Journal(), "::Finalize("), 0);
  EXPECT_FALSE(Running());
}

INSTANTIATE_TEST_SUITE_P(Seam, NoChooserActions,
                         ::testing::Values(AgentCase{"Finish", true, "Act2"},
                                           AgentCase{"Quit", false, "Act3"}),
                         [](const auto& i) { return std::string(i.param.name); });

// `fault` selects how the dialog query goes wrong: 1 makes it return an error code, 2 makes it
// yield a null dialog. `answer` is the result as the journal prints it.
struct DialogFault {
  const char* name;
  int fault;
  const char* answer;
};
void PrintTo(const DialogFault& c, std::ostream* os) { *os << c.name; }
class NoChooserDialog : public PLMDocChooser, public ::testing::WithParamInterface<DialogFault> {};

// Without a dialog the command sets no father and connects neither agent, but it still shows the
// chooser. Nothing the user does there can move the graph.
TEST_P(NoChooserDialog, TheChooserIsShownButItsOKAndCancelDoNotReachTheCommand) {
  Session().Faults().noChooserDialog = GetParam().fault;
  Start(new ChooserClient);
  ASSERT_NE(_chooser, nullptr);
  EXPECT_TRUE(
      InOrder(Journal(), {Chooser(std::string("GetChooserDialog() -> ") + GetParam().answer),
                          Chooser("SetChooserVisibility(2)")}));
  EXPECT_EQ(CountLines(Journal(), "SetFather"), 0);
  EXPECT_EQ(CountLines(Journal(), "AcceptOnNotify"), 0);
  // This fragment matches both GetOKNotification() and GetCancelNotification(), so one count
  // covers the two.
  EXPECT_EQ(CountLines(Journal(), "Notification()"), 0);
  EXPECT_TRUE(_chooser->IsVisible());

  ASSERT_TRUE(Session().Chooser().Choose({"Wheel"}));
  // Confirm and Cancel both return true although the command goes on running. Their result speaks
  // for the chooser, not for the command behind it.
  EXPECT_TRUE(Session().Chooser().Confirm());
  EXPECT_TRUE(Session().Chooser().Cancel());
  EXPECT_TRUE(Running()) << "neither agent heard the chooser";
  // Ending the command through the engine is what closes and releases the chooser here, since
  // neither button can.
  Session().CancelRunning();
  EXPECT_TRUE(InOrder(Journal(), {Chooser("CloseChooser()"), Chooser("Release() -> 1")}));
  ExpectDocumentsBackToStart();
}

INSTANTIATE_TEST_SUITE_P(Faults, NoChooserDialog,
                         ::testing::Values(DialogFault{"Fails", 1, "0x80004005"},
                                           DialogFault{"Null", 2, "null"}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(PLMDocChooser, ASecondLaunchReleasesTheEarlierChooserWithoutClosingIt) {
  Hooks hooks;
  hooks.repeat = true;  // a null target restarts at the initial state: LaunchChooser runs again
  Start(new ChooserClient(hooks));
  KEPIPLMChooser* first = _chooser;
  ASSERT_TRUE(Session().Chooser().Choose({"Wheel"}));
  Session().ClearJournal();
  // One Confirm does the whole cycle: it runs the OK action, takes the null target back to the
  // initial state and launches again. A second chooser therefore exists when it returns.
  ASSERT_TRUE(Session().Chooser().Confirm());

  // The fixture's `_chooser` still points to the first chooser, because it is set only in Start.
  KEPIPLMChooser* second = Session().Chooser().Last();
  ASSERT_NE(second, first);
  // ResultOf reads a journal cleared after the first launch, so it gives the second launch's
  // factory. The command drops its reference to the old chooser before asking for a new one.
  EXPECT_TRUE(InOrder(
      Journal(),
      {
          Id(first) + "::SetChooserVisibility(4)",
          Command("Action(Act1) -> true"),
          Id(first) + "::Release() -> 1",  // the catalogue's reference is left
          "KEPPLMUIBasicServices::GetPLMChooserFactory() -> " + ResultOf("GetPLMChooserFactory"),
          ResultOf("GetPLMChooserFactory") + "::CreateChooser(" + _mainWindowId +
              ", \"KEPVALGenericCmd_PLMDocChooser\") -> " + Id(second),
          Id(second) + "::SetChooserVisibility(2)",
      }));
  EXPECT_EQ(CountLines(Journal(), "::Finalize("), 1) << "the restart's agents start unvalued";
  EXPECT_EQ(CountLines(Journal(), "CloseChooser"), 0);
  EXPECT_TRUE(Running());
  EXPECT_TRUE(second->IsVisible());

  // Cancelling closes only the chooser the command holds now; the first was given up by Release
  // without a close.
  Session().CancelRunning();
  EXPECT_TRUE(
      InOrder(Journal(), {Id(second) + "::CloseChooser()", Id(second) + "::Release() -> 1"}));
  EXPECT_EQ(CountLines(Journal(), Id(first) + "::CloseChooser"), 0);
  EXPECT_FALSE(first->IsClosed());
  EXPECT_EQ(_wheel->RefCount(), 2u) << "the first chooser, never closed, still holds its choice";
}

struct FrameFault {
  const char* name;
  bool noFrame;
  bool noMainWindow;
};
void PrintTo(const FrameFault& c, std::ostream* os) { *os << c.name; }
class NoParentWindow : public PLMDocChooser, public ::testing::WithParamInterface<FrameFault> {};

// A parent window is optional. Without a frame the main window is never asked for; with a frame
// but no main window it is asked for once. In both rows CreateChooser receives null and the round
// still ends normally.
TEST_P(NoParentWindow, TheChooserIsMadeWithoutParentAndWorks) {
  Session().Faults().noFrame = GetParam().noFrame;
  Session().Faults().noMainWindow = GetParam().noMainWindow;
  Start(new ChooserClient);
  ASSERT_NE(_chooser, nullptr);
  EXPECT_TRUE(InOrder(
      Journal(), {ResultOf("GetPLMChooserFactory") +
                  "::CreateChooser(null, \"KEPVALGenericCmd_PLMDocChooser\") -> " + Id(_chooser)}));
  EXPECT_EQ(CountLines(Journal(), "GetMainWindow"), GetParam().noFrame ? 0 : 1);
  EXPECT_EQ(_chooser->Parent(), nullptr);
  EXPECT_EQ(_chooser->Dialog()->GetParent(), nullptr);
  ASSERT_TRUE(Session().Chooser().Choose({"Frame"}));
  ASSERT_TRUE(Session().Chooser().Confirm());
  EXPECT_EQ(CountLines(Journal(), Command("Finalize(" + Id(_frame) + ")")), 1);
  EXPECT_FALSE(Running());
}

INSTANTIATE_TEST_SUITE_P(Faults, NoParentWindow,
                         ::testing::Values(FrameFault{"NoFrame", true, false},
                                           FrameFault{"NoMainWindow", false, true}),
                         [](const auto& i) { return std::string(i.param.name); });

// `failAllocationAt` counts from 1, and 0 leaves allocation alone. `agentsMade` is how many agents
// exist when building stops: failing at 2 lets the OK agent through, so it is 1.
struct BuildFault {
  const char* name;
  bool noInitialState;
  long failAllocationAt;
  int agentsMade;
};
void PrintTo(const BuildFault& c, std::ostream* os) { *os << c.name; }
class GraphStops : public PLMDocChooser, public ::testing::WithParamInterface<BuildFault> {};

TEST_P(GraphStops, NoTransitionIsAddedAndEveryAgentMadeIsEnded) {
  const BuildFault& c = GetParam();
  // The command is made before the faults are set; otherwise its own allocation would be counted
  // and the failure would hit the wrong object.
  auto* command = new ChooserClient;
  Session().Faults().noInitialState = c.noInitialState;
  Session().Faults().failAllocationAt = c.failAllocationAt;  // counted from the first agent
  Start(command);
  EXPECT_EQ(CountLines(Journal(), "AddTransition"), 0);
  EXPECT_EQ(CountLines(Journal(), "::KEPDialogAgent("), c.agentsMade);
  EXPECT_EQ(CountLines(Journal(), "::AddDialogAgent("), c.agentsMade);
  EXPECT_EQ(CountLines(Journal(), "GetPLMChooserFactory"), 0);
  // The dialog state is made before its agents, so it exists in both rows where an agent fails,
  // and is missing only when there is no initial state.
  EXPECT_EQ(CountLines(Journal(), "AddDialogState"), c.noInitialState ? 0 : 1);
  EXPECT_TRUE(Running()) << "a command without transitions waits until the engine ends it";
  Session().CancelRunning();
  EXPECT_FALSE(Running());
  // The command logs its own RequestDelayedDestruction too. Filtering on "Dlg#" first keeps only
  // the agents' lines in the count.
  EXPECT_EQ(CountLines(LinesWith(Journal(), "Dlg#"), "::RequestDelayedDestruction()"), c.agentsMade)
      << "every agent made is ended by the destructor";
}

INSTANTIATE_TEST_SUITE_P(Faults, GraphStops,
                         ::testing::Values(BuildFault{"NoInitialState", true, 0, 0},
                                           BuildFault{"OKAgentNotAllocated", false, 1, 0},
                                           BuildFault{"CancelAgentNotAllocated", false, 2, 1}),
                         [](const auto& i) { return std::string(i.param.name); });

// Copying adds one reference to each agent and to the chooser. The chooser's count goes from 2,
// for catalogue and source, to 3 with the copy, back to 2 when the copy goes, and to 1 when the
// source ends.
TEST_F(PLMDocChooser, ACopySharesAgentsAndChooserWithAReferenceOfItsOwn) {
  auto* source = Start(new ChooserClient);
  ASSERT_NE(_chooser, nullptr);
  const ULONG chooserRefs = _chooser->RefCount();
  ChooserClient* copy = nullptr;
  Session().RunEvent([&] { copy = new ChooserClient(*source); });
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(_ok->RefCount(), 2u);
  EXPECT_EQ(_cancel->RefCount(), 2u);
  EXPECT_EQ(_chooser->RefCount(), chooserRefs + 1);

  Session().ClearJournal();
  // The copy is destroyed by the time this event has run, so the pointer must not be used
  // afterwards.
  Session().RunEvent([&] { copy->RequestDelayedDestruction(); });
  EXPECT_TRUE(InOrder(Journal(), {Id(_ok) + "::RequestDelayedDestruction()",
                                  Id(_cancel) + "::RequestDelayedDestruction()",
                                  Chooser("CloseChooser()"), Chooser("Release() -> 2")}));
  EXPECT_EQ(_ok->RefCount(), 1u) << "the source's agent lives on";
  EXPECT_EQ(_chooser->RefCount(), chooserRefs);
  EXPECT_FALSE(_chooser->IsClosed()) << "the copy's close ends only its own use";
  EXPECT_TRUE(_chooser->IsVisible());

  // The source still works in its chooser: the user chooses and confirms there.
  ASSERT_TRUE(Session().Chooser().Choose({"Wheel"}));
  ASSERT_TRUE(Session().Chooser().Confirm());
  // The fragment starts with the source's journal name, so a Finalize on the copy would not be
  // counted.
  EXPECT_EQ(CountLines(Journal(), Command("Finalize(")), 1);
  EXPECT_FALSE(Running());
  EXPECT_TRUE(_chooser->IsClosed()) << "the last holder's close ends the chooser's use";
}

// The reverse of the order above: the running source ends first, and the copy, which was never
// started, keeps the chooser open until it goes too.
TEST_F(PLMDocChooser, TheLastOfTwoCopiesClosesTheChooserWhicheverGoesFirst) {
  auto* source = Start(new ChooserClient);
  ASSERT_NE(_chooser, nullptr);
  ChooserClient* copy = nullptr;
  Session().RunEvent([&] { copy = new ChooserClient(*source); });
  ASSERT_NE(copy, nullptr);
  Session().CancelRunning();  // the source goes first
  EXPECT_FALSE(Running());
  EXPECT_FALSE(_chooser->IsClosed()) << "the copy still holds it";
  Session().RunEvent([&] { copy->RequestDelayedDestruction(); });
  EXPECT_TRUE(_chooser->IsClosed());
}

// Deactivating and resuming leave the chooser up and launch nothing new. Cancelling from the
// engine bypasses the graph, so neither the hide step of the Cancel action nor Finalize runs, and
// the close comes from the command's destruction.
TEST_F(PLMDocChooser, TheEnginesOwnDeactivationAndCancelApply) {
  Start(new ChooserClient(Custom("", {}, S_OK, "never shown")));
  Session().DeactivateRunning();
  Session().ResumeRunning();
  EXPECT_EQ(CountLines(Journal(), "GetPLMChooserFactory"), 1)
      << "a resumed command does not relaunch";
  EXPECT_TRUE(_chooser->IsVisible());
  Session().ClearJournal();
  Session().CancelRunning();
  EXPECT_TRUE(
      InOrder(Journal(), {Command("Cancel(null, null)"), Command("RequestDelayedDestruction()"),
                          "KEPCommandEngine::End(" + _cmd + ")", Chooser("CloseChooser()"),
                          Chooser("Release() -> 1")}));
  EXPECT_EQ(CountLines(Journal(), "SetChooserVisibility"), 0)
      << "no Quit: the chooser is only closed";
  EXPECT_EQ(CountLines(Journal(), "::Finalize("), 0);
  EXPECT_TRUE(Session().Observers().MessageBoxes().empty());
  EXPECT_FALSE(Running());
}

// Checks what the class tells the runtime type system. The size is that of the library class, not
// of ChooserClient, which adds its hooks to it.
TEST_F(PLMDocChooser, TheClassRegistersUnderTheStateCommand) {
  KEPMetaClass* meta = KEPVALGenericCmd_PLMDocChooser::MetaObject();
  EXPECT_STREQ(meta->_pClassName, "KEPVALGenericCmd_PLMDocChooser");
  EXPECT_EQ(meta->_pParent, KEPStateCommand::MetaObject());
  EXPECT_EQ(meta->_kind, TypeOfClass_Implementation);
  EXPECT_STREQ(meta->_pAssociatedType, "KEPNull");
  EXPECT_STREQ(meta->_pFramework, "NavigatorUIInfra");
  EXPECT_EQ(meta->_objectSize, static_cast<long>(sizeof(KEPVALGenericCmd_PLMDocChooser)));
  auto* command = new ChooserClient;
  // A client without a meta class of its own reports the library class's name, and IsAKindOf still
  // finds the parent.
  EXPECT_STREQ(command->IsA(), "KEPVALGenericCmd_PLMDocChooser");
  EXPECT_NE(command->IsAKindOf("KEPStateCommand"), 0);
  // This command was never started, so no engine will end it and the test gives up the reference
  // itself.
  command->Release();
}

}  // namespace
