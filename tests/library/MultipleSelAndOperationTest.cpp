// The multiple-selection command on the real engine: the objects of the current selection handed to
// TreatASelection in one list at activation, the routes without a set, without an agent or without
// an initial state, and the references it takes and gives back.
#include "KEPBaseUnknown_var.h"
#include "KEPBikeTest.h"
#include "KEPDialogState.h"
#include "KEPListValKEPBaseUnknown_var.h"
#include "KEPPathElementAgent.h"
#include "KEPProductObject.h"
#include "KEPUnicodeString.h"
#include "KEPVALGenericCmd_MultipleSelAndOperation.h"

#include <map>
#include <string>
#include <vector>

namespace {

// The two values differ so that the construction test can tell where each one went: 0x2 has to
// appear in the agent's journal line and 0x400 in the command's, so exchanged constructor
// arguments would be noticed.
constexpr KEPDlgEngBehavior kAgentBehavior = 0x2;
constexpr KEPDlgEngBehavior kBehavior = 0x400;

// What a command saw; owned by the test, since the command is gone once its event has ended.
struct Record {
  // Counts calls, not objects: an empty list leaves the vector below empty but still makes this 1,
  // which is how the tests tell an empty treatment from none.
  int treatCalls = 0;
  std::vector<std::string> treated;         // names of the objects given, in order
  std::map<std::string, ULONG> refsInHook;  // their reference counts inside the hook
};

// Opens the protected side of the library command to the tests and replaces its two hooks with
// ones that note their call in the journal. What the treatment hook sees goes to the Record, so it
// can still be read after the engine has destroyed the command.
class MultiCmd : public KEPVALGenericCmd_MultipleSelAndOperation {
 public:
  // Both pointers are kept as given, so the record and the text must outlive the command; the
  // tests pass a fixture member and string literals.
  explicit MultiCmd(Record* record, HRESULT treatStatus = S_OK,
                    const char* finalizeText = "Treated")
      : KEPVALGenericCmd_MultipleSelAndOperation("MultiCmd", "Init", "Part", kAgentBehavior,
                                                 kBehavior, KEPCommandModeExclusive),
        _record(record),
        _treatStatus(treatStatus),
        _finalizeText(finalizeText) {}
  // A copy writes into the same Record as its source, so treatments by either one add up in one
  // count.
  MultiCmd(MultiCmd& other)
      : KEPVALGenericCmd_MultipleSelAndOperation(other),
        _record(other._record),
        _treatStatus(other._treatStatus),
        _finalizeText(other._finalizeText) {}

  unsigned char CallSelectionDone() { return SelectionDone(nullptr); }
  unsigned char CallIsSelectionValid(void* data) { return IsSelectionValid(data); }
  // These accessors hand out the command's own pointers without adding a reference, so a test that
  // reads a reference count through them does not disturb it.
  KEPPathElementAgent* Agent() const { return _pAgent; }
  KEPDialogState* InitialStateHeld() const { return _pInitialState; }
  KEPDialogState* SelectionOKState() const { return _pSelectionOKState; }

 protected:
  // Notes the objects in list order, then writes a single journal line with their names and
  // answers the status chosen at construction. An empty list skips the loop and gives the line
  // "TreatASelection()".
  HRESULT TreatASelection(KEPListValKEPBaseUnknown_var* objects) override {
    ++_record->treatCalls;
    std::string names;
    // The list counts from 1 up to and including Size(), unlike the agent's set, which the journal
    // shows being read from index 0.
    for (int i = 1; i <= objects->Size(); ++i) {
      // A raw pointer is taken so that the hook adds no reference of its own; a handle kept here
      // would raise the count read below by one.
      KEPBaseUnknown* object = (*objects)[i].Get();
      // The cast is unchecked, so whatever reaches this hook must really be a KEPProductObject.
      // Name() gives the short form, "Saddle" for "Bike/Saddle".
      const std::string name = static_cast<KEPProductObject*>(object)->Name();
      _record->treated.push_back(name);
      _record->refsInHook[name] = object->RefCount();
      // The separator goes in front of every name but the first: "Saddle", then "Saddle, Frame",
      // then "Saddle, Frame, Fork".
      names += (names.empty() ? "" : ", ") + name;
    }
    // Written after the loop because the line carries the finished list of names.
    NoteHook(this, "TreatASelection", names);
    return _treatStatus;
  }
  HRESULT Finalize(KEPUnicodeString& message) override {
    NoteHook(this, "Finalize");
    // This text is what the message box is expected to show, which is why a test can pass its own
    // and recognise it there.
    message = KEPUnicodeString(_finalizeText);
    return E_FAIL;  // never looked at
  }

 private:
  Record* _record;
  HRESULT _treatStatus;
  const char* _finalizeText;
};

// Wraps each test in a reference check: the counts of four model objects are read before the
// command exists and compared once it has gone, so a reference the command fails to give back
// makes any test of this fixture fail.
class MultipleSelAndOperation : public KEPBikeTest {
 protected:
  void SetUp() override {
    // The base goes first because the session and its model are used right after it.
    KEPBikeTest::SetUp();
    // Only these four objects are watched, and each must exist in the model, since the result of
    // FindObject is dereferenced at once. A test that selects another object needs its path added
    // here to have it checked.
    for (const char* name : {"Bike", "Bike/Frame", "Bike/Fork", "Bike/Saddle"})
      _refsAtStart[name] = Session().Model().FindObject(name)->RefCount();
  }
  void TearDown() override {
    // Once the command has gone and the selection is emptied, every object is back where it was.
    Session().Picks().Select({});
    // The count is read through the same FindObject call as in SetUp, so the two figures are
    // comparable.
    for (const auto& [name, refs] : _refsAtStart)
      EXPECT_EQ(Session().Model().FindObject(name)->RefCount(), refs) << name;
    // The base comes last, since the loop above still needs the session's model.
    KEPBikeTest::TearDown();
  }
  // The index operator adds a missing key with 0, so a path that SetUp does not list would quietly
  // give 0 instead of a failure.
  ULONG RefsAtStart(const std::string& name) { return _refsAtStart[name]; }

  Record record;

 private:
  std::map<std::string, ULONG> _refsAtStart;
};

// Looks at the command before it is started, so every expected line comes from the constructor
// alone. The agent has to exist before it can be registered with the selection and attached to the
// initial state, and the order of the lines fixes that.
TEST_F(MultipleSelAndOperation, ConstructionBuildsTheAgentAndBothStatesAndNoTransition) {
  auto* cmd = new MultiCmd(&record);
  const std::string command = Id(cmd);
  const std::string agent = Id(cmd->Agent());
  EXPECT_TRUE(
      InOrder(Journal(),
              {
                  command + "::KEPStateCommand(\"MultiCmd\", 0x400, 0)",
                  agent + "::KEPPathElementAgent(\"VALNavCmdAgent\", \"Part\", 0x2)",
                  command + "::AddCSOClient(" + agent + ")",
                  command + "::GetInitialState(\"Init\") -> " + Id(cmd->InitialStateHeld()),
                  Id(cmd->InitialStateHeld()) + "::AddDialogAgent(" + agent + ")",
                  command + "::AddDialogState(\"SelectionOK\") -> " + Id(cmd->SelectionOKState()),
              }));
  // The behaviour reaches the command through the constructor argument, as the 0x400 above shows,
  // and not by a later call.
  EXPECT_EQ(CountLines(Journal(), "SetBehavior"), 0);
  EXPECT_EQ(CountLines(Journal(), "AddTransition"), 0);
  // MultiCmd does not override this method, so the library's own answer is seen: 0 for null and 0
  // for a real pointer as well.
  EXPECT_EQ(cmd->CallIsSelectionValid(nullptr), 0);
  EXPECT_EQ(cmd->CallIsSelectionValid(cmd), 0);
  // The command was never started, so no activation will end it and the test has to ask for its
  // destruction itself.
  cmd->RequestDelayedDestruction();
}

TEST_F(MultipleSelAndOperation, TreatsTheCurrentElementsInTheSetsOrderSkippingNullsAndEmptyPaths) {
  // The fault is set before the command starts, because the set is read during activation.
  Session().Faults().nullEntryInSets = true;  // a null entry first in the agent's set
  ASSERT_TRUE(Session().Picks().Select({"Bike/Saddle", "", "Bike", "Bike/Frame", "Bike/Fork"}));
  auto* cmd = new MultiCmd(&record);
  // The names are taken before Start, since the command runs to its end inside that call and the
  // pointer must not be used afterwards.
  const std::string command = Id(cmd);
  const std::string agent = Id(cmd->Agent());
  Session().Start(cmd);

  // Set: null, [Saddle], [] (empty path), [Frame], [Fork]; "Bike" is not a part.
  EXPECT_EQ(record.treated, (std::vector<std::string>{"Saddle", "Frame", "Fork"}));
  // The fragments leave out the names of the set and the list, which the test cannot know
  // beforehand. Their order also shows the agent being re-armed while the list is still alive: the
  // list's destructor comes after InitializeAcquisition, and its 3 matches the three Append lines.
  EXPECT_TRUE(FragmentsInOrder(Journal(),
                               {
                                   command + "::Activate(null, null)",
                                   agent + "::GetListOfValues()",
                                   "::GetSize() -> 5",
                                   "::operator[](0) -> null",
                                   "::GetSize() -> 5",
                                   "::operator[](1) -> [Bike/Saddle]",
                                   "KEPListValKEPBaseUnknown_var::Append(Saddle",
                                   "::operator[](2) -> []",
                                   "::operator[](3) -> [Bike/Frame]",
                                   "KEPListValKEPBaseUnknown_var::Append(Frame",
                                   "::operator[](4) -> [Bike/Fork]",
                                   "KEPListValKEPBaseUnknown_var::Append(Fork",
                                   "::GetSize() -> 5",
                                   command + "::TreatASelection(Saddle, Frame, Fork)",
                                   agent + "::InitializeAcquisition()",
                                   "KEPListValKEPBaseUnknown_var::~KEPListValKEPBaseUnknown_var(3)",
                                   command + "::Finalize()",
                                   "::DisplayBlocked(\"Treated\", \"Information\")",
                                   command + "::RequestDelayedDestruction()",
                               }));
  // Five entries give six reads of the size: one before each index from 0 to 4, and the one at 5
  // that ends the loop.
  EXPECT_EQ(CountLines(Journal(), "::GetSize() -> 5"), 6) << "read again before every index";
  EXPECT_EQ(CountLines(Journal(), "InitToLeafElement"), 0) << "no cursor is moved";
  EXPECT_EQ(CountLines(Journal(), "AddElement"), 0) << "nothing joins the selection";
  EXPECT_EQ(CountLines(Journal(), "RemoveFromHSO"), 0);
  // Inside the hook each object holds three references more than at the start: the selection's
  // path, the agent's path and the list's handle; no further one that nothing would give back.
  for (const char* name : {"Saddle", "Frame", "Fork"})
    EXPECT_EQ(record.refsInHook[name], RefsAtStart(std::string("Bike/") + name) + 3) << name;
  EXPECT_EQ(Session().Running(), nullptr);
}

// The agent gives no object: TreatASelection is still called once, with an empty list, and the
// agent is re-armed.
struct EmptyCase {
  const char* name;
  std::vector<std::string> selection;
  // Puts a null entry into the agent's set, so the loop has something to skip even when no object
  // was selected.
  bool nullEntry;
};

// GoogleTest finds this overload through the namespace of the type and prints the case by name
// instead of as raw bytes.
void PrintTo(const EmptyCase& c, std::ostream* os) { *os << c.name; }

// Deriving from the plain fixture keeps its reference check for every case.
class MultipleSelAndOperationEmpty : public MultipleSelAndOperation,
                                     public testing::WithParamInterface<EmptyCase> {};

TEST_P(MultipleSelAndOperationEmpty, TreatsAnEmptyListOnce) {
  const EmptyCase& c = GetParam();
  Session().Faults().nullEntryInSets = c.nullEntry;
  ASSERT_TRUE(Session().Picks().Select(c.selection));
  auto* cmd = new MultiCmd(&record);
  const std::string command = Id(cmd);
  const std::string agent = Id(cmd->Agent());
  Session().Start(cmd);

  // Checked together with the empty vector below: the hook did run, and it was given nothing.
  EXPECT_EQ(record.treatCalls, 1);
  EXPECT_TRUE(record.treated.empty());
  // The empty parentheses come from the joined names being empty. Re-arming and Finalize follow as
  // they do after a treatment with objects.
  EXPECT_TRUE(InOrder(Journal(), {command + "::TreatASelection()",
                                  agent + "::InitializeAcquisition()", command + "::Finalize()"}));
  EXPECT_EQ(CountLines(Journal(), "KEPListValKEPBaseUnknown_var::Append"), 0);
  ASSERT_EQ(Session().Observers().MessageBoxes().size(), 1u);
  EXPECT_EQ(Session().Running(), nullptr);
}

// The first two cases leave the agent without any entry, "Bike" not being a part. The third gives
// it entries, a null and two empty paths, so the loop does run but appends nothing.
INSTANTIATE_TEST_SUITE_P(Routes, MultipleSelAndOperationEmpty,
                         testing::Values(EmptyCase{"NothingSelected", {}, false},
                                         EmptyCase{"NoPartSelected", {"Bike"}, false},
                                         EmptyCase{"OnlyNullEntryAndEmptyPaths", {"", ""}, true}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(MultipleSelAndOperation, WithoutAnAgentFinalizesWithoutTreating) {
  ASSERT_TRUE(Session().Picks().Select({"Bike/Frame"}));
  // Set after the selection and just before the command is created, so that nothing else is
  // allocated in between and takes the place of the agent.
  Session().Faults().failAllocationAt = 2;  // the command itself, then its agent
  auto* cmd = new MultiCmd(&record);
  // Fatal checks, because the lines below dereference the command and the whole case rests on the
  // agent being absent.
  ASSERT_NE(cmd, nullptr);
  ASSERT_EQ(cmd->Agent(), nullptr);
  const std::string command = Id(cmd);
  // Construction goes on with a null agent: it is still passed to the selection registration and
  // to the initial state, which exists as usual.
  EXPECT_TRUE(
      InOrder(Journal(), {command + "::AddCSOClient(null)",
                          command + "::GetInitialState(\"Init\") -> " + Id(cmd->InitialStateHeld()),
                          Id(cmd->InitialStateHeld()) + "::AddDialogAgent(null)"}));
  Session().Start(cmd);

  EXPECT_EQ(record.treatCalls, 0);
  EXPECT_EQ(CountLines(Journal(), "InitializeAcquisition"), 0) << "no agent, no re-arming";
  // The end does not depend on the agent: Finalize runs, its text is shown and the command asks
  // for its destruction.
  EXPECT_TRUE(
      InOrder(Journal(), {command + "::Finalize()", command + "::RequestDelayedDestruction()"}));
  ASSERT_EQ(Session().Observers().MessageBoxes().size(), 1u);
  EXPECT_EQ(Session().Observers().MessageBoxes().front().text, "Treated");
  EXPECT_EQ(Session().Running(), nullptr);
}

TEST_F(MultipleSelAndOperation, WithoutAnInitialStateAddsNoSecondStateAndStillTreats) {
  ASSERT_TRUE(Session().Picks().Select({"Bike/Fork"}));
  // Set before the command is created, since the constructor is what asks for the initial state.
  Session().Faults().noInitialState = true;
  auto* cmd = new MultiCmd(&record);
  EXPECT_EQ(cmd->InitialStateHeld(), nullptr);
  // The second state is added only when the first one was obtained, so both are null here.
  EXPECT_EQ(cmd->SelectionOKState(), nullptr);
  EXPECT_EQ(CountLines(Journal(), "AddDialogState"), 0);
  EXPECT_EQ(CountLines(Journal(), "AddDialogAgent"), 0);
  Session().Start(cmd);
  // The agent, a client of the selection attached to no state, is valued all the same.
  EXPECT_EQ(record.treated, (std::vector<std::string>{"Fork"}));
  EXPECT_EQ(Session().Running(), nullptr);
}

TEST_F(MultipleSelAndOperation, AFailingTreatmentStillFinalizesAndEnds) {
  ASSERT_TRUE(Session().Picks().Select({"Bike/Frame"}));
  // A text of its own proves that the box shows what Finalize wrote even though the treatment
  // failed.
  auto* cmd = new MultiCmd(&record, E_FAIL, "Nothing treated");
  const std::string command = Id(cmd);
  Session().Start(cmd);
  EXPECT_TRUE(InOrder(Journal(), {command + "::TreatASelection(Frame)", command + "::Finalize()",
                                  command + "::RequestDelayedDestruction()"}));
  ASSERT_EQ(Session().Observers().MessageBoxes().size(), 1u);
  EXPECT_EQ(Session().Observers().MessageBoxes().front().text, "Nothing treated");
  EXPECT_EQ(Session().Running(), nullptr);
}

// SelectionDone answers whether the hook succeeded; 0 without an agent.
struct TruthCase {
  const char* name;
  HRESULT status;
  bool noAgent;
  unsigned char answer;
};

void PrintTo(const TruthCase& c, std::ostream* os) { *os << c.name; }

class MultipleSelAndOperationTruth : public MultipleSelAndOperation,
                                     public testing::WithParamInterface<TruthCase> {};

// Calls SelectionDone directly instead of starting the command, so its answer can be read. Nothing
// is selected, yet the hook is still called once with an empty list as long as there is an agent.
TEST_P(MultipleSelAndOperationTruth, SelectionDoneAnswersTheHooksSuccess) {
  const TruthCase& c = GetParam();
  if (c.noAgent) Session().Faults().failAllocationAt = 2;
  auto* cmd = new MultiCmd(&record, c.status);
  // Both calls share one event: the destruction request is carried out when the event ends, after
  // the answer has been checked.
  Session().RunEvent([&] {
    EXPECT_EQ(cmd->CallSelectionDone(), c.answer);
    cmd->RequestDelayedDestruction();
  });
  EXPECT_EQ(record.treatCalls, c.noAgent ? 0 : 1);
}

// S_FALSE is a success code in COM, so it has to give 1 like S_OK; a plain comparison with S_OK
// would give 0. NoAgent answers 0 although its status is S_OK, because the hook is never reached.
INSTANTIATE_TEST_SUITE_P(Statuses, MultipleSelAndOperationTruth,
                         testing::Values(TruthCase{"Ok", S_OK, false, 1},
                                         TruthCase{"False", S_FALSE, false, 1},
                                         TruthCase{"Fail", E_FAIL, false, 0},
                                         TruthCase{"NotImplemented", E_NOTIMPL, false, 0},
                                         TruthCase{"NoAgent", S_OK, true, 0}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(MultipleSelAndOperation, DefaultHooksShowNothingAndEnd) {
  ASSERT_TRUE(Session().Picks().Select({"Bike/Frame", "Bike/Saddle"}));
  // The library class itself is created, so its own TreatASelection and Finalize run instead of
  // the recording ones.
  auto* cmd = new KEPVALGenericCmd_MultipleSelAndOperation("Plain", "Init", "Part", 0, 0,
                                                           KEPCommandModeExclusive);
  const std::string command = Id(cmd);
  Session().Start(cmd);
  EXPECT_TRUE(FragmentsInOrder(
      Journal(),
      {"KEPListValKEPBaseUnknown_var::Append(Frame", "KEPListValKEPBaseUnknown_var::Append(Saddle",
       "::InitializeAcquisition()", command + "::RequestDelayedDestruction()"}));
  // The objects were gathered and the command ended as usual; the default Finalize simply leads to
  // no message box.
  EXPECT_TRUE(Session().Observers().MessageBoxes().empty());
  EXPECT_EQ(Session().Running(), nullptr);
}

TEST_F(MultipleSelAndOperation, TheDestructorsOwnDestructionRequestIsIgnored) {
  auto* cmd = new MultiCmd(&record);
  const std::string command = Id(cmd);
  // Read after construction, so the figure already includes what the command created; its end must
  // therefore lower it by four.
  const long live = KEPBaseUnknown::LiveObjects();
  Session().Start(cmd);
  // Once from Activate, once from the destructor; the engine ends the command once.
  EXPECT_EQ(CountLines(Journal(), command + "::RequestDelayedDestruction()"), 2);
  EXPECT_EQ(CountLines(Journal(), "KEPCommandEngine::End(" + command + ")"), 1);
  EXPECT_EQ(KEPBaseUnknown::LiveObjects(), live - 4)
      << "the command, its agent and two states, once each";
}

TEST_F(MultipleSelAndOperation, ACommandNeverStartedIsDestroyedOnce) {
  // Read before construction here, unlike in the test above, so creation and destruction must
  // cancel out exactly.
  const long live = KEPBaseUnknown::LiveObjects();
  Session().RunEvent([&] {
    auto* cmd = new MultiCmd(&record);
    cmd->RequestDelayedDestruction();
  });
  EXPECT_EQ(KEPBaseUnknown::LiveObjects(), live);
}

TEST_F(MultipleSelAndOperation, ACopySharesTheAgentAndStatesAndOutlivesItsSource) {
  ASSERT_TRUE(Session().Picks().Select({"Bike/Saddle"}));
  auto* source = new MultiCmd(&record);
  KEPPathElementAgent* agent = source->Agent();
  MultiCmd* copy = nullptr;
  // The copy is made and the source given up within one event, so the source is still alive while
  // the shared pointers are compared.
  Session().RunEvent([&] {
    copy = new MultiCmd(*source);
    EXPECT_EQ(copy->Agent(), agent);
    EXPECT_EQ(copy->InitialStateHeld(), source->InitialStateHeld());
    EXPECT_EQ(copy->SelectionOKState(), source->SelectionOKState());
    // The source accounts for one of the three references and the copy for two.
    EXPECT_EQ(agent->RefCount(), 3u)
        << "the copy holds a reference of its own, and another for its selection registration";
    source->RequestDelayedDestruction();
  });
  // The source is gone; what the copy shares is still alive, held by the copy.
  EXPECT_EQ(agent->RefCount(), 2u);
  EXPECT_EQ(copy->InitialStateHeld()->GetName(), "Init");
  EXPECT_EQ(copy->SelectionOKState()->GetName(), "SelectionOK");

  // Starting the copy also ends it, which releases the shared agent and states through their last
  // holder.
  Session().Start(copy);
  EXPECT_EQ(record.treatCalls, 1) << "the copy runs with the shared agent";
  EXPECT_EQ(Session().Running(), nullptr);
}

TEST_F(MultipleSelAndOperation, RegistersUnderTheStateCommand) {
  const char* name = KEPVALGenericCmd_MultipleSelAndOperation::ClassName();
  EXPECT_STREQ(name, "KEPVALGenericCmd_MultipleSelAndOperation");
  const KEPMetaClass* meta = KEPFindMetaObject(name);
  // Fatal, because the fields are read through this pointer.
  ASSERT_NE(meta, nullptr);
  EXPECT_STREQ(meta->_pParent->_pClassName, "KEPStateCommand");
  EXPECT_EQ(meta->_kind, TypeOfClass_Implementation);
  EXPECT_STREQ(meta->_pAssociatedType, "KEPNull");
  EXPECT_STREQ(meta->_pFramework, "NavigatorUIInfra");
  // The registered size is that of the library class, not of MultiCmd, which adds members of its
  // own.
  EXPECT_EQ(meta->_objectSize, static_cast<long>(sizeof(KEPVALGenericCmd_MultipleSelAndOperation)));
  EXPECT_EQ(KEPVALGenericCmd_MultipleSelAndOperation::CreateItself(), nullptr);
  auto* cmd = new MultiCmd(&record);
  // MultiCmd registers no class of its own, so it answers with the name of the library class.
  EXPECT_EQ(cmd->IsA(), name);
  EXPECT_NE(cmd->IsAKindOf("KEPStateCommand"), 0);
  cmd->RequestDelayedDestruction();
}

}  // namespace
