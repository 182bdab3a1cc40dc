// The selection filter: every pick while a compare is reported active, otherwise only picks from
// the context; on its own, as the engine's acquisition filter, and in a real pick session.
#include "KEPAcquisitionFilter.h"
#include "KEPBikeTest.h"
#include "KEPDialogAgent.h"
#include "KEPMetaClass.h"
#include "KEPPathElement.h"
#include "KEPPathElementAgent.h"
#include "KEPProductObject.h"
#include "KEPUnicodeString.h"
#include "KEPVALGenericCmd_OneSelThenOperation.h"
#include "KEPVALGenericSelectionFilter.h"

#include <functional>
#include <string>

namespace {
// Checks what the selection filter answers at three levels: a direct GetFilterStatus call on a
// table of agents and session states, the filter set on a path agent that is offered picks, and a
// one-selection command whose validity hook asks it. Agents made by the tests stand outside any
// command, so picks reach them, and their end is requested, through session events. Several tests
// clear the journal, take a step and read the lines it left to learn which service was asked and
// about which path. Compare and fault settings belong to the session, so they must be set before
// the step they are to influence.
class SelectionFilterTest : public KEPBikeTest {
 protected:
  /// Offers a pick to an agent outside any command, as one event; true when it took the path.
  bool Offer(KEPPathElementAgent* agent, const char* path) {
    KEPPathElement* picked = Session().Model().MakePath(path);
    bool taken = false;
    Session().RunEvent([&] { taken = agent->OfferPick(*picked); });
    // Gives back the test's own reference. Callers read the agent's value after this, so they rely
    // on the agent keeping its own hold on an accepted path.
    picked->Release();
    return taken;
  }
  // Stands in for a command's destructor, which would otherwise request the end of its agent. The
  // request is made inside an event, and callers let go of their filters first.
  void End(KEPCommand* agent) {
    Session().RunEvent([&] { agent->RequestDelayedDestruction(); });
  }
};

// --- GetFilterStatus on every route -------------------------------------------------------------

enum class Agent { None, NoValue, Picked, OtherKind };

struct FilterCase {
  const char* name;
  Agent agent;
  const char* pick;  // the path the agent holds
  // Runs after the pick has been offered, so a fault set here meets the filter and not the pick.
  // Null leaves the session as it is.
  std::function<void(KEPHostSession&)> setUp;
  unsigned char answer;
  bool compareAsked;
  bool contextAsked;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its raw
// bytes.
void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }

class FilterStatus : public SelectionFilterTest,
                     public ::testing::WithParamInterface<FilterCase> {};

TEST_P(FilterStatus, AnswersByCompareFirstAndThenByTheContext) {
  const FilterCase& c = GetParam();
  KEPDialogAgent* agent = nullptr;
  if (c.agent == Agent::OtherKind) agent = new KEPDialogAgent("VALNavDlgAgent");
  if (c.agent == Agent::NoValue || c.agent == Agent::Picked) {
    auto* pathAgent = new KEPPathElementAgent("VALNavCmdAgent", "Part");
    if (c.agent == Agent::Picked) {
      EXPECT_TRUE(Offer(pathAgent, c.pick));
    }
    agent = pathAgent;
  }
  auto* filter = c.agent == Agent::None ? new KEPVALGenericSelectionFilter()
                                        : new KEPVALGenericSelectionFilter(agent, nullptr);
  if (c.setUp) c.setUp(Session());
  // The cast holds only for Picked rows, where the agent was made as a path agent; the condition
  // keeps the other kinds away from it.
  const std::string path =
      c.agent == Agent::Picked ? Id(static_cast<KEPPathElementAgent*>(agent)->GetValue()) : "";
  // The set-up above may leave lines of its own, such as the GetValue just called, so the counts
  // below must start from an empty journal.
  Session().ClearJournal();

  EXPECT_EQ(filter->GetFilterStatus(), c.answer);
  // The question is expected once even in rows where a fault spoils its answer; only rows without
  // a path expect it not to be asked.
  EXPECT_EQ(CountLines(Journal(), "GetEditedHook"), c.compareAsked ? 1 : 0);
  EXPECT_EQ(CountLines(Journal(), "IsSelectionFromContext"), c.contextAsked ? 1 : 0);
  if (c.contextAsked) {
    // The filter reaches the path through its command: first GetCommand, then GetValue on the
    // agent that it returned.
    EXPECT_TRUE(InOrder(Journal(), {Id(filter) + "::GetCommand() -> " + Id(agent),
                                    Id(agent) + "::GetValue() -> " + path}));
    EXPECT_EQ(CountLines(Journal(), "IsSelectionFromContext(" + path + ")"), 1)
        << "the path under test goes to the context service";
  }
  if (c.agent == Agent::OtherKind) {
    EXPECT_EQ(CountLines(Journal(), "GetValue"), 0) << "an agent of another kind is not read";
  }
  // The filter goes first because it refers to the agent.
  filter->Release();
  if (agent != nullptr) End(agent);
}

void CompareOn(KEPHostSession& s) { s.Compare().Set(true); }
void NoManager(KEPHostSession& s) { s.Faults().sacManagerFault = 2; }
void NoObject(KEPHostSession& s) { s.Faults().dataLinkFault = 2; }
void NoDataLink(KEPHostSession& s) { s.Faults().dataLinkFault = 3; }
void NoHook(KEPHostSession& s) { s.Faults().editedHookFault = 1; }
// With this answer the filter returns 1 even for Rival/Wheel, whereas the answer 2 below makes it
// return 0 even for Bike/Frame.
void ContextFails(KEPHostSession& s) { s.Faults().contextAnswer = 3; }
void ContextSaysNo(KEPHostSession& s) { s.Faults().contextAnswer = 2; }

// Two rows without a path switch compare on and still expect 0 with no question asked, which shows
// that the path is tested before compare. Rival/Wheel gives 1 with compare on and the context is
// not asked; with compare off the context is asked and the answer is 0. A missing manager, object
// or data link ends in 1 like an active compare, while a missing hook falls through to the
// context.
INSTANTIATE_TEST_SUITE_P(
    Routes, FilterStatus,
    ::testing::Values(
        FilterCase{"NoAgent", Agent::None, "", nullptr, 0, false, false},
        FilterCase{"AgentWithoutAPath", Agent::NoValue, "", CompareOn, 0, false, false},
        FilterCase{"AgentOfAnotherKindIsRefused", Agent::OtherKind, "", CompareOn, 0, false, false},
        FilterCase{"CompareViewerFound", Agent::Picked, "Rival/Wheel", CompareOn, 1, true, false},
        FilterCase{"CompareWithoutManager", Agent::Picked, "Rival/Wheel", NoManager, 1, true,
                   false},
        FilterCase{"CompareWithoutObject", Agent::Picked, "Rival/Wheel", NoObject, 1, true, false},
        FilterCase{"CompareWithoutDataLink", Agent::Picked, "Rival/Wheel", NoDataLink, 1, true,
                   false},
        FilterCase{"NoCompareAndAPickFromTheContext", Agent::Picked, "Bike/Frame", nullptr, 1, true,
                   true},
        FilterCase{"NoCompareAndAPickFromElsewhere", Agent::Picked, "Rival/Wheel", nullptr, 0, true,
                   true},
        FilterCase{"NoHookAndAPickFromElsewhere", Agent::Picked, "Rival/Wheel", NoHook, 0, true,
                   true},
        FilterCase{"NoCompareAndTheContextServiceSaysNo", Agent::Picked, "Bike/Frame",
                   ContextSaysNo, 0, true, true},
        FilterCase{"AFailingContextServiceLeavesTrue", Agent::Picked, "Rival/Wheel", ContextFails,
                   1, true, true}),
    [](const auto& row) { return std::string(row.param.name); });

// --- Construction, copy, assignment, identity ---------------------------------------------------

// An agent whose acceptance test is the selection filter, as a client would wire it.
class FilteredAgent : public KEPPathElementAgent {
 public:
  FilteredAgent() : KEPPathElementAgent("VALNavCmdAgent", "Part") {}
  // Has the signature the engine's filter method needs and passes the decision on to the selection
  // filter. _pFilter is dereferenced without a test, so it must be set before a pick is offered to
  // an agent that uses this method.
  unsigned char Check(KEPDialogAgent* /*agent*/, void* data) {
    NoteHook(this, "Check", data ? "data" : "null");
    return _pFilter->GetFilterStatus();
  }
  KEPVALGenericSelectionFilter* _pFilter = nullptr;  // borrowed
};
// Converts a member pointer of the derived class to the engine's general type. Calling it is
// defined only on an object that really is a FilteredAgent.
const auto kCheck = static_cast<KEPAcquisitionFilterMethod>(&FilteredAgent::Check);

TEST_F(SelectionFilterTest, CopiesAndAssignmentsCarryWhatTheBaseCarries) {
  auto* agent = new FilteredAgent;
  auto* filter = new KEPVALGenericSelectionFilter(agent, kCheck);
  EXPECT_EQ(filter->GetCommand(), agent);
  EXPECT_EQ(filter->GetMethod(), kCheck);
  EXPECT_EQ(filter->GetData(), nullptr) << "the agent constructor gives no data";

  auto* copy = new KEPVALGenericSelectionFilter(*filter);
  auto* assigned = new KEPVALGenericSelectionFilter();
  EXPECT_EQ(assigned->GetCommand(), nullptr);
  *assigned = *filter;
  for (KEPVALGenericSelectionFilter* f : {copy, assigned}) {
    EXPECT_EQ(f->GetCommand(), agent);
    EXPECT_EQ(f->GetMethod(), kCheck);
    EXPECT_EQ(f->GetData(), nullptr);
    // A count of 1 means that copying did not carry over the source's references, so each of the
    // three objects is released exactly once below.
    EXPECT_EQ(f->RefCount(), 1U) << "a copy is an object of its own";
  }
  for (KEPVALGenericSelectionFilter* f : {filter, copy, assigned}) f->Release();
  End(agent);
}

TEST_F(SelectionFilterTest, AFilterCanBeHeldByValue) {
  auto* agent = new FilteredAgent;
  {
    // Filters on the stack must not be released by hand. The inner scope ends them before the
    // agent they refer to is asked to go.
    KEPVALGenericSelectionFilter filter(agent, kCheck);
    KEPVALGenericSelectionFilter copy(filter);
    EXPECT_EQ(copy.GetCommand(), agent);
    EXPECT_EQ(filter.GetFilterStatus(), 0) << "the agent holds no path yet";
  }  // both end with their scope: nobody else holds a reference to them
  End(agent);
}

// The filter has no class entry of its own: IsA and GetMetaObject give those of the base, and
// asking for its own name fails.
TEST_F(SelectionFilterTest, TheFilterAnswersToIdentityAsAnAcquisitionFilter) {
  auto* filter = new KEPVALGenericSelectionFilter();
  EXPECT_EQ(filter->IsA(), KEPAcquisitionFilter::ClassName());
  EXPECT_EQ(filter->GetMetaObject(), KEPAcquisitionFilter::MetaObject());
  EXPECT_NE(filter->IsAKindOf("KEPAcquisitionFilter"), 0);
  EXPECT_EQ(filter->IsAKindOf("KEPVALGenericSelectionFilter"), 0);
  EXPECT_EQ(KEPFindMetaObject("KEPVALGenericSelectionFilter"), nullptr) << "nothing registered";
  filter->Release();
}

// --- As the engine's acquisition filter ---------------------------------------------------------

TEST_F(SelectionFilterTest, AsTheAgentsFilterItSeesTheCandidateAndARefusalKeepsTheEarlierPath) {
  auto* agent = new FilteredAgent;
  auto* filter = new KEPVALGenericSelectionFilter(agent, kCheck);
  // Agent and filter need each other, so the agent is made first, handed to the filter's
  // constructor, and only then told about the filter.
  agent->_pFilter = filter;
  agent->SetFilter(filter);

  EXPECT_FALSE(Offer(agent, "Rival/Wheel")) << "not from the context, no compare";
  EXPECT_EQ(agent->GetValue(), nullptr);
  ASSERT_TRUE(Offer(agent, "Bike/Frame"));
  KEPPathElement* frame = agent->GetValue();
  Session().ClearJournal();
  EXPECT_FALSE(Offer(agent, "Rival/Wheel"));
  EXPECT_EQ(agent->GetValue(), frame) << "a refusal restores the earlier value";
  // The offered path becomes the agent's value before Check runs, so GetFilterStatus reads
  // Rival/Wheel and not the accepted Bike/Frame. SameOrLater lets the call and its result be
  // matched on one line; the path fragment stops at # because the serial is not known here.
  EXPECT_TRUE(FragmentsInOrder(
      Journal(),
      {Id(agent) + "::Check(null)", "IsSelectionFromContext([Rival/Wheel]#", "-> 0x0, 0"},
      FragmentLines::SameOrLater))
      << "while the filter runs, the agent's value is the candidate";

  Session().Compare().Set(true);
  EXPECT_TRUE(Offer(agent, "Rival/Wheel")) << "every pick while compare is on";
  filter->Release();
  End(agent);
}

// --- In a real pick session ------------------------------------------------------------------

// A one-selection command whose IsSelectionValid asks the selection filter about its agent.
class PickInContext : public KEPVALGenericCmd_OneSelThenOperation {
 public:
  PickInContext()
      : KEPVALGenericCmd_OneSelThenOperation("PickInContext", "Pick", "Part", 0, 0,
                                             KEPCommandModeExclusive) {}
  ~PickInContext() override {
    // The filter is made at the first validity check, so it is still null when a command ends
    // without one.
    if (_pFilter != nullptr) _pFilter->Release();
  }

 protected:
  unsigned char IsSelectionValid(void* /*data*/) override {
    // Made here and not in the constructor, because it needs _pAgent, which has to exist by then.
    // Later checks reuse the same filter.
    if (_pFilter == nullptr) _pFilter = new KEPVALGenericSelectionFilter(_pAgent, nullptr);
    if (_pFilter == nullptr) return 0;
    const unsigned char valid = _pFilter->GetFilterStatus();
    NoteHook(this, "IsSelectionValid", std::to_string(valid));
    return valid;
  }
  HRESULT Finalize(KEPUnicodeString& message) override {
    KEPPathElement* path = _pAgent->GetValue();
    // Puts the walk at the leaf, so the first element it returns is the picked one: Bike/Frame
    // gives Frame. A leaf that is no product object gives a question mark.
    path->InitToLeafElement();
    auto* object = dynamic_cast<KEPProductObject*>(path->NextFatherElement());
    message = KEPUnicodeString("Picked " + (object ? object->Name() : std::string("?")));
    return S_OK;
  }

 private:
  KEPVALGenericSelectionFilter* _pFilter = nullptr;  // owned
};

TEST_F(SelectionFilterTest, InAPickSessionOnlyPicksFromTheContextPassWithoutCompare) {
  Session().Start(new PickInContext);
  ASSERT_NE(Session().Running(), nullptr);
  Session().ClearJournal();
  // Pick returns true although the selection is refused: the agent has taken the part, and it is
  // the command's validity hook that then says 0 and keeps the command running.
  EXPECT_TRUE(Session().Picks().Pick("Rival/Wheel"));
  EXPECT_TRUE(FragmentsInOrder(Journal(),
                               {"IsSelectionFromContext([Rival/Wheel]#", "-> 0x0, 0",
                                Id(Session().Running()) + "::IsSelectionValid(0)"},
                               FragmentLines::SameOrLater));
  EXPECT_NE(Session().Running(), nullptr) << "a pick from elsewhere is refused";
  EXPECT_TRUE(Session().Observers().MessageBoxes().empty());

  // The same command takes a valid pick after the refused one, without being started again.
  EXPECT_TRUE(Session().Picks().Pick("Bike/Frame"));
  EXPECT_EQ(Session().Running(), nullptr);
  ASSERT_EQ(Session().Observers().MessageBoxes().size(), 1U);
  EXPECT_EQ(Session().Observers().MessageBoxes()[0].text, "Picked Frame");
}

TEST_F(SelectionFilterTest, InAPickSessionEveryPickPassesWhileCompareIsOn) {
  Session().Compare().Set(true);
  Session().Start(new PickInContext);
  Session().ClearJournal();
  EXPECT_TRUE(Session().Picks().Pick("Rival/Wheel"));
  // Compare settles the answer first, so the context service must not be asked at all.
  EXPECT_EQ(CountLines(Journal(), "IsSelectionFromContext"), 0);
  EXPECT_EQ(Session().Running(), nullptr);
  ASSERT_EQ(Session().Observers().MessageBoxes().size(), 1U);
  EXPECT_EQ(Session().Observers().MessageBoxes()[0].text, "Picked Wheel");
}
}  // namespace
