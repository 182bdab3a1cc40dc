// The engine and the library under misuse by client code or by the host: a guard that keeps
// holding, a pick or a selection change made from inside a closing hook, copies of started
// commands, and a selection filter or its agent ending before the other.
#include "KEPPathElement.h"
#include "KEPPathElementAgent.h"
#include "KEPVALGenericSelectionFilter.h"
#include "SweepClients.h"

#include <gtest/gtest.h>

namespace {

class Misuse : public KEPBikeTest {};

// A client that drops its agent pointer in the guard and answers true: the guard keeps holding,
// since the action that would re-arm the agent finds no agent. The pointer is given back to the
// class before it ends, so that the agent is not lost.
class ForgetfulTagger : public sweep::TagPickedParts {
 public:
  ForgetfulTagger() : sweep::TagPickedParts({}) {}
  ~ForgetfulTagger() override {
    if (_pAgent == nullptr) _pAgent = _pDropped;
  }

 protected:
  unsigned char IsSelectionValid(void* /*data*/) override {
    NoteHook(this, "IsSelectionValid");
    if (_pAgent != nullptr) _pDropped = std::exchange(_pAgent, nullptr);
    return 1;
  }

 private:
  KEPPathElementAgent* _pDropped = nullptr;
};

TEST_F(Misuse, AGuardThatKeepsHoldingFiresItsTransitionOncePerEvent) {
  auto* command = new ForgetfulTagger;
  const std::string cmd = Id(command);
  Session().Start(command);
  ASSERT_TRUE(Session().Picks().Pick("Bike/Frame"));
  EXPECT_EQ(CountLines(Journal(), cmd + "::Fire(Tr1,"), 1) << "once in the event, not a thousand";
  EXPECT_EQ(CountLines(Journal(), cmd + "::IsSelectionValid()"), 1);
  EXPECT_EQ(command->LastActionResult(), 0) << "the action found no agent";
  EXPECT_EQ(Session().Running(), command) << "the command waits for the next event";

  Session().ClearJournal();
  ASSERT_TRUE(Session().Dialogs().PressOK());
  EXPECT_EQ(CountLines(Journal(), cmd + "::Fire(Tr1,"), 1) << "the guard holds again, once";
  EXPECT_EQ(CountLines(Journal(), cmd + "::Finalize()"), 1);
  EXPECT_EQ(Session().Running(), nullptr) << "OK still ends the command";
}

// A user action made from inside a closing hook, as a host's modal loop would make it, is not
// evaluated inside the running evaluation: the closing transition runs once, one box is shown.
struct ReentryCase {
  const char* name;
  KEPCommand* (*make)(const sweep::HookPlan&);
  sweep::Step close;  // the user action that runs the closing hook
  const char* hook;
  std::vector<sweep::Step> before;
};

class Reentry : public Misuse, public testing::WithParamInterface<ReentryCase> {};

TEST_P(Reentry, AnActionFromInsideAClosingHookDoesNotRunItAgain) {
  const ReentryCase& c = GetParam();
  sweep::HookPlan plan;
  plan.inClosingHook = [](KEPCommand* /*self*/) {
    KEPHostSession* session = KEPHostSession::Current();
    session->Picks().Pick("Bike/Fork");
    session->Picks().Select({"Bike/Saddle"});
  };
  KEPCommand* command = c.make(plan);
  const std::string cmd = Id(command);
  Session().Start(command);
  for (const sweep::Step& step : c.before) step(Session());
  c.close(Session());
  EXPECT_EQ(CountLines(Journal(), cmd + "::" + c.hook + "()"), 1);
  EXPECT_EQ(Session().Observers().MessageBoxes().size(), 1U);
  EXPECT_EQ(Session().Running(), nullptr);
  EXPECT_EQ(CountLines(Journal(), "KEPCommandEngine::End(" + cmd + ")"), 1);
}

INSTANTIATE_TEST_SUITE_P(ClosingHooks, Reentry,
                         testing::Values(ReentryCase{"OnePickFinalize",
                                                     &sweep::Make<sweep::ReviewPart>,
                                                     sweep::Pick("Bike/Frame"),
                                                     "Finalize",
                                                     {}},
                                         ReentryCase{"DialogOfPicksOk",
                                                     &sweep::Make<sweep::TagPickedParts>,
                                                     sweep::PressOK,
                                                     "Finalize",
                                                     {sweep::Pick("Bike/Frame")}},
                                         ReentryCase{"DialogOfPicksCancel",
                                                     &sweep::Make<sweep::TagPickedParts>,
                                                     sweep::PressCancel,
                                                     "Cancel",
                                                     {}},
                                         ReentryCase{"TwoPicksFinalize",
                                                     &sweep::Make<sweep::MeasureDistance>,
                                                     sweep::Pick("Bike/Fork"),
                                                     "Finalize",
                                                     {sweep::Pick("Bike/Frame")}}),
                         [](const testing::TestParamInfo<ReentryCase>& param) {
                           return std::string(param.param.name);
                         });

TEST_F(Misuse, AStartedCopyOfAMultipleSelectionCommandSeesTheSelectionAsItsSourceWould) {
  ASSERT_TRUE(Session().Picks().Select({"Bike/Frame", "Bike/Saddle"}));
  auto* source = new sweep::HideSelection({});
  sweep::HideSelection* copy = nullptr;
  Session().RunEvent([&] {
    copy = new sweep::HideSelection(*source);
    source->Release();  // the copy outlives its source
  });
  const std::string cmd = Id(copy);
  Session().Start(copy);
  EXPECT_EQ(CountLines(Journal(), cmd + "::TreatASelection(Frame, Saddle)"), 1);
  EXPECT_EQ(Session().Running(), nullptr);
}

TEST_F(Misuse, AStartedCopyOfTheChooserCommandGivesBackItsSourcesAgents) {
  auto* source = new sweep::OpenDocuments({});
  Session().Start(source);
  ASSERT_EQ(Session().Running(), source);
  auto* copy = new sweep::OpenDocuments(*source);
  Session().CancelRunning();
  const std::string cmd = Id(copy);
  Session().Start(copy);
  ASSERT_TRUE(Session().Chooser().Choose({"Wheel"}));
  ASSERT_TRUE(Session().Chooser().Confirm());
  EXPECT_EQ(CountLines(Journal(), cmd + "::Finalize(Wheel)"), 1);
  EXPECT_EQ(Session().Running(), nullptr);
  // The fixture's count shows that the source's two agents were given back.
}

// --- The selection filter and its agent ending in either order ---------------------------------

class PickerWithFilter : public KEPPathElementAgent {
 public:
  PickerWithFilter() : KEPPathElementAgent("VALNavCmdAgent", "Part") {}
  unsigned char Check(KEPDialogAgent* /*agent*/, void* /*data*/) { return 1; }
};
const auto kAccept = static_cast<KEPAcquisitionFilterMethod>(&PickerWithFilter::Check);

TEST_F(Misuse, AFilterAskedAfterItsAgentsOwnerGaveItBackStillAnswers) {
  auto* agent = new PickerWithFilter;
  auto* filter = new KEPVALGenericSelectionFilter(agent, kAccept);
  Session().RunEvent([&] { agent->RequestDelayedDestruction(); });
  EXPECT_EQ(filter->GetCommand(), agent) << "the filter keeps the agent it needs to answer";
  EXPECT_EQ(filter->GetFilterStatus(), 0) << "the agent holds no path";
  Session().RunEvent([&] { filter->Release(); });  // the agent goes with it
}

TEST_F(Misuse, APickAfterTheFilterSetOnTheAgentEndedIsTakenUnfiltered) {
  auto* agent = new PickerWithFilter;
  auto* filter = new KEPVALGenericSelectionFilter(agent, kAccept);
  auto* other = new PickerWithFilter;
  Session().RunEvent([&] {
    other->SetFilter(filter);
    agent->SetFilter(filter);  // a filter is asked by one agent: the other forgets it
  });
  EXPECT_EQ(other->GetFilter(), nullptr);
  Session().RunEvent([&] { filter->Release(); });
  EXPECT_EQ(agent->GetFilter(), nullptr) << "the agent forgot the filter that ended";
  KEPPathElement* picked = Session().Model().MakePath("Bike/Frame");
  bool taken = false;
  Session().RunEvent([&] { taken = agent->OfferPick(*picked); });
  picked->Release();
  EXPECT_TRUE(taken);
  Session().RunEvent([&] {
    agent->RequestDelayedDestruction();
    other->RequestDelayedDestruction();
  });
}

}  // namespace
