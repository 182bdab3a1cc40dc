// The session's typed events: what each user action makes the session tell its observers, in the
// order it happened, with names exactly as the objects have them.
#include "KEPCommandEngine.h"
#include "KEPDialogState.h"
#include "KEPDlgDialog.h"
#include "KEPDlgNotify.h"
#include "KEPIPLMChooser.h"
#include "KEPIPLMChooserFactory.h"
#include "KEPPLMUIBasicServices.h"
#include "KEPPathElement.h"
#include "KEPPathElementAgent.h"
#include "KEPSessionObserver.h"
#include "KEPSessionTest.h"
#include "KEPStateCommand.h"
#include "KEPUnicodeString.h"
#include "KEPVidFraDialog.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

// Puts "|" between items without escaping them, so {"Frame", "Bag"} gives "Frame|Bag" and an empty
// list gives "". The separator depends on the text so far, so an empty first item leaves no trace:
// {"", "A"} gives just "A".
std::string Joined(const std::vector<std::string>& items) {
  std::string text;
  for (const auto& i : items) text += (text.empty() ? "" : "|") + i;
  return text;
}

/// Writes every event as one line "kind field|field", the fields as they came.
class EventLog final : public KEPSessionObserver {
 public:
  void OnCommandStarted(const KEPCommandEvent& e) override { Add("started " + e.name); }
  void OnCommandSuspended(const KEPCommandEvent& e) override { Add("suspended " + e.name); }
  void OnCommandResumed(const KEPCommandEvent& e) override { Add("resumed " + e.name); }
  void OnCommandEnded(const KEPCommandEvent& e) override { Add("ended " + e.name); }
  void OnHookNoted(const KEPHookEvent& e) override {
    Add("hook " + e.commandName + "::" + e.hook + "{" + Joined(e.args) + "}");
  }
  void OnPickAccepted(const KEPPickEvent& e) override {
    Add("accepted " + e.path + " by " + e.agent);
  }
  void OnPickRefused(const KEPPickEvent& e) override { Add("refused " + e.path); }
  void OnSelectionChanged(const KEPSelectionEvent& e) override {
    Add("selection {" + Joined(e.paths) + "}");
  }
  void OnDialogShown(const KEPDialogEvent& e) override { Add("shown " + Describe(e)); }
  void OnDialogHidden(const KEPDialogEvent& e) override { Add("hidden " + Describe(e)); }
  // The title goes into the line before the text, the reverse of the order in which DisplayBlocked
  // takes them in the dialog test below. The braces hold the names the event lists as visible.
  void OnMessageBox(const KEPMessageBoxEvent& e) override {
    Add("box " + e.parent + "|" + e.name + "|" + e.title + "|" + e.text + "|{" + Joined(e.visible) +
        "}");
  }
  void OnChooserShown(const KEPChooserEvent& e) override { Add("chooser shown " + e.name); }
  void OnChooserHidden(const KEPChooserEvent& e) override { Add("chooser hidden " + e.name); }
  void OnDocumentsChosen(const KEPChosenEvent& e) override {
    Add("chosen " + e.name + " {" + Joined(e.documents) + "}");
  }
  void OnChooserClosed(const KEPChooserEvent& e) override { Add("chooser closed " + e.name); }
  void OnCompareChanged(const KEPCompareEvent& e) override {
    Add(e.on ? "compare on" : "compare off");
  }
  void OnStateEntered(const KEPStateEvent& e) override {
    Add("state " + e.commandName + "." + e.state);
  }

  std::vector<std::string> lines;
  /// Also records the journal's length at each event, to check they interleave.
  std::vector<std::size_t> journalAt;

 private:
  // Any kind other than Frame reads as classic.
  static std::string Describe(const KEPDialogEvent& e) {
    return e.name + (e.kind == KEPDialogKind::Frame ? " (frame)" : " (classic)");
  }
  // The two vectors grow together, so journalAt[i] belongs to lines[i]. The journal line written
  // last before event i is therefore at index journalAt[i] - 1. A test that reads journalAt has to
  // clear both vectors at the same time.
  void Add(std::string line) {
    lines.push_back(std::move(line));
    journalAt.push_back(KEPJournal::Lines().size());
  }
};

/// One pick of a part in state "Pick", then a hook noted with the part's name, then the end.
class PickOne : public KEPStateCommand {
 public:
  explicit PickOne(KEPCommandMode mode = KEPCommandModeExclusive)
      : KEPStateCommand("PickOne", 0, mode) {}
  // The agent is made in BuildGraph, so the pointer is still null if the command goes before its
  // graph was built.
  ~PickOne() override {
    if (_pAgent != nullptr) _pAgent->RequestDelayedDestruction();
  }
  // The graph is a single state with a single way out: once the agent holds a path, the transition
  // runs Treat, and its null target ends the command. This gives the order the tests expect:
  // accepted, hook, ended.
  void BuildGraph() override {
    _pAgent = new KEPPathElementAgent("PartAgent", "Part", 0);
    KEPDialogState* pick = GetInitialState("Pick");
    pick->AddDialogAgent(_pAgent);
    AddTransition(pick, nullptr, IsOutputSetCondition(_pAgent),
                  Action(static_cast<KEPActionMethod>(&PickOne::Treat)));
  }
  unsigned char Treat(void* /*data*/) {
    // Used without a null check: Treat runs only from the transition whose condition is that this
    // agent's output is set.
    KEPPathElement* path = _pAgent->GetValue();
    // Moves the path to its last element before CurrentElement is read, so a pick of "Bike/Frame"
    // notes "Frame" and not "Bike".
    path->InitToLeafElement();
    KEPCommandEngine::Current()->NoteHook(this, "Treat", {path->CurrentElement()->JournalName()});
    return 1;
  }

 private:
  KEPPathElementAgent* _pAgent = nullptr;  // owned
};

// The agent waits for a "Part", so Bike/Frame is the pick it takes and Bike/Bag, an "Accessory",
// the one it refuses. Both hang under the same product, so only the type differs.
class SessionEventsTest : public KEPSessionTest {
 protected:
  void SetUp() override {
    // Comes first because the lines after it need the session to be there.
    KEPSessionTest::SetUp();
    Session().Model().AddObject("Bike", "Product");
    Session().Model().AddObject("Bike/Frame", "Part");
    Session().Model().AddObject("Bike/Bag", "Accessory");
    Session().Observers().Add(&log);
  }
  EventLog log;  // outlives the session, which the base's TearDown ends
};
}  // namespace

TEST_F(SessionEventsTest, APickRunsFromStartToEndInTheOrderItHappened) {
  EXPECT_FALSE(Session().Picks().Pick("Bike/Frame"));  // nothing waits for it
  ASSERT_THAT(log.lines, ElementsAre("refused Bike/Frame"));
  // Both are emptied, so that index 0 is "started PickOne" again in the lines and in the journal
  // lengths checked below.
  log.lines.clear();
  log.journalAt.clear();
  Session().Start(new PickOne);
  EXPECT_FALSE(Session().Picks().Pick("Bike/Bag"));
  EXPECT_TRUE(Session().Picks().Pick("Bike/Frame"));
  // By index: 0 started, 1 state, 2 refused, 3 accepted, 4 hook, 5 ended. The table below picks 0,
  // 4 and 5 by these numbers, so an event added or moved here changes them too.
  EXPECT_THAT(log.lines, ElementsAre("started PickOne", "state PickOne.Pick", "refused Bike/Bag",
                                     "accepted Bike/Frame by PartAgent",
                                     "hook PickOne::Treat{Frame}", "ended PickOne"));
  // Each is told just after the journal line of the call that made it happen.
  const std::vector<std::pair<std::size_t, std::string>> lastLineBefore = {
      {0, "KEPCommandEngine::Start("}, {4, "PickOne#"}, {5, "KEPCommandEngine::End("}};
  for (const auto& [event, line] : lastLineBefore) {
    // Stops the test before the subtraction below: with a length of 0 the unsigned index would
    // wrap round to a huge one.
    ASSERT_GT(log.journalAt[event], 0u);
    EXPECT_THAT(Journal()[log.journalAt[event] - 1], testing::HasSubstr(line)) << log.lines[event];
  }
}

// Names are values: nothing is quoted, split or cut on the way to the observer.
TEST_F(SessionEventsTest, NamesWithQuotesCommasAndParenthesesArriveExactly) {
  // Each name imitates a piece of a journal line: the end of one quoted argument and the start of
  // the next, a comma between arguments, and a closing parenthesis with a result.
  const std::vector<std::string> names = {"X\", \"Fake", "A, B", "Q) -> 0"};
  for (const auto& name : names) {
    // Emptied for each name, so that Contains cannot be satisfied by a line from an earlier round.
    log.lines.clear();
    ASSERT_NE(Session().Model().AddObject("Bike/" + name, "Part"), nullptr) << name;
    Session().Start(new PickOne);
    EXPECT_TRUE(Session().Picks().Pick("Bike/" + name));
    EXPECT_THAT(log.lines, testing::Contains("accepted Bike/" + name + " by PartAgent"));
    EXPECT_THAT(log.lines, testing::Contains("hook PickOne::Treat{" + name + "}"));
  }
}

// Both commands have the same name, so only the order tells them apart. The second is told as
// started before the first is suspended, and enters its state after that. When the pick ends it,
// the first resumes; the last two lines come from DeactivateRunning and ResumeRunning acting on
// that first command.
TEST_F(SessionEventsTest, ASharedStartSuspendsTheRunningCommandAndItsEndResumesIt) {
  Session().Start(new PickOne);
  Session().Start(new PickOne(KEPCommandModeShared));
  EXPECT_TRUE(Session().Picks().Pick("Bike/Frame"));  // the shared one takes it and ends
  Session().DeactivateRunning();
  Session().ResumeRunning();
  EXPECT_THAT(log.lines, ElementsAre("started PickOne", "state PickOne.Pick", "started PickOne",
                                     "suspended PickOne", "state PickOne.Pick",
                                     "accepted Bike/Frame by PartAgent",
                                     "hook PickOne::Treat{Frame}", "ended PickOne",
                                     "resumed PickOne", "suspended PickOne", "resumed PickOne"));
}

TEST_F(SessionEventsTest, DialogsAndFramesAreToldOnAChangeOfVisibilityOnly) {
  std::string parent;
  Session().RunEvent([&] {
    auto* dialog = new KEPDlgDialog(nullptr, "Settings");
    // Kept now because the expected box line needs the id after the event, when the dialog's
    // destruction has already been requested.
    parent = Id(dialog);
    dialog->SetVisibility(KEPDialog::Shown);
    dialog->SetVisibility(KEPDialog::Shown);
    auto* frame = new KEPVidFraDialog(nullptr, "Review");
    frame->SetVisibleFlag(1);
    // Shown while the dialog and the frame are both visible, so its line lists Settings and
    // Review; the box itself is not in that list.
    auto* box = new KEPDlgNotify(dialog, "Done", 0);
    box->DisplayBlocked(KEPUnicodeString("Saved, \"all\" (3)"), KEPUnicodeString("Information"));
    frame->SetVisibleFlag(0);
    dialog->SetVisibility(KEPDialog::Hidden);
    dialog->SetVisibility(KEPDialog::Hidden);
    for (KEPCommand* c : std::vector<KEPCommand*>{box, frame, dialog})
      c->RequestDelayedDestruction();
  });
  EXPECT_THAT(log.lines, ElementsAre("shown Settings (classic)", "shown Review (frame)",
                                     "box " + parent +
                                         "|Done|Information|Saved, \"all\" (3)|{Settings|"
                                         "Review}",
                                     "hidden Review (frame)", "hidden Settings (classic)"));
}

TEST_F(SessionEventsTest, SelectionAndCompareAreToldAsTheUserChangesThem) {
  EXPECT_TRUE(Session().Picks().Select({"Bike/Frame", "Bike/Bag"}));
  EXPECT_FALSE(Session().Picks().Select({"Bike/None"}));  // refused before anything happens
  // Three calls but two changes: the second Set(true) finds compare already on and tells nothing.
  Session().Compare().Set(true);
  Session().Compare().Set(true);
  Session().Compare().Set(false);
  EXPECT_THAT(log.lines,
              ElementsAre("selection {Bike/Frame|Bike/Bag}", "compare on", "compare off"));
}

TEST_F(SessionEventsTest, AChooserIsToldShownChosenAndClosedOnce) {
  Session().Chooser().AddDocument("Drawing, \"A\"", "Drawing", "D-1");
  KEPIPLMChooser* chooser = nullptr;
  Session().RunEvent([&] {
    KEPIPLMChooserFactory* factory = nullptr;
    ASSERT_TRUE(SUCCEEDED(KEPPLMUIBasicServices::GetPLMChooserFactory(factory)));
    ASSERT_TRUE(SUCCEEDED(factory->CreateChooser(nullptr, "Open", chooser)));
    // The factory is released as soon as it has made the chooser, which is used on its own from
    // here and released in the second event.
    factory->Release();
    chooser->SetChooserVisibility(2);
    chooser->SetChooserVisibility(2);
  });
  // A failed ASSERT inside the lambda leaves only the lambda, so the test itself has to stop here
  // before it uses a null chooser.
  ASSERT_NE(chooser, nullptr);
  EXPECT_TRUE(Session().Chooser().Choose({"Drawing, \"A\""}));
  EXPECT_FALSE(Session().Chooser().Choose({"None"}));
  Session().RunEvent([&] {
    chooser->CloseChooser();
    chooser->CloseChooser();
    chooser->SetChooserVisibility(2);  // a closed chooser stays closed
    chooser->Release();
  });
  // The events carry "KEPIPLMChooser", not the "Open" given at creation. Closing a visible chooser
  // tells only that it closed, with no hidden line before it, and the refused choice of "None"
  // leaves no line.
  EXPECT_THAT(log.lines,
              ElementsAre("chooser shown KEPIPLMChooser", "chosen KEPIPLMChooser {Drawing, \"A\"}",
                          "chooser closed KEPIPLMChooser"));
}

TEST_F(SessionEventsTest, ObserversAreToldInTheOrderRegisteredAndNothingOfTheTeardown) {
  EventLog second;
  Session().Observers().Add(&second);
  // Were it registered twice, each event would add two lines to the log and the exact match below
  // would fail.
  Session().Observers().Add(&log);  // once only
  Session().Start(new PickOne);
  EXPECT_THAT(log.lines, ElementsAre("started PickOne", "state PickOne.Pick"));
  EXPECT_THAT(second.lines, ElementsAreArray(log.lines));
  // It is a local of this test, so it is taken off the list while it still exists. The cancel that
  // follows adds a third line to log and leaves second at two.
  Session().Observers().Remove(&second);
  Session().CancelRunning();
  EXPECT_EQ(log.lines.back(), "ended PickOne");
  EXPECT_EQ(second.lines.size(), 2u);
  // A command still waiting when the session ends: its end is the session's, not a user's.
  Session().Start(new PickOne);
  // Counted after the start, so the started and state lines are already in it and only an event
  // told by the ending could change the number.
  const std::size_t before = log.lines.size();
  EndSession();
  EXPECT_EQ(log.lines.size(), before);
}
