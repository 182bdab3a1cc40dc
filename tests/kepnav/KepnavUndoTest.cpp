// Undo and redo of what the sample commands change: one step per command, taken back and made
// again as a whole; what the engine cancels leaves nothing behind; the history refuses to move
// while a command waits, keeps its depth, and a change that fails midway leaves the model as it
// was before the undo or redo.
#include "CountPartsCmd.h"
#include "HideSelectionCmd.h"
#include "KEPBikeTest.h"
#include "KEPCommandEngine.h"
#include "KEPFaults.h"
#include "KEPProductObject.h"
#include "KEPProductServices.h"
#include "RenamePartsCmd.h"
#include "ReviewPartCmd.h"
#include "SettingsCmd.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace {

/// Every object's path, visibility, properties and notes, depth first: the model as a user sees it.
std::vector<std::string> Snapshot(const KEPHostSession& session) {
  // One line per object, for example `Bike/Seat hidden Colour=blue note:too high`. Comparing two
  // snapshots therefore also compares the order of the objects, of their properties and of their
  // notes; an undo that puts something back in another place shows up as a difference.
  std::vector<std::string> lines;
  // A lambda cannot name itself, so it gets itself as the first argument. The return type must be
  // written out, since the recursive call needs it before the body has been read to its end.
  const auto visit = [&](auto&& self, const KEPProductObject* o) -> void {
    std::string line = o->Path() + (o->IsVisible() ? " shown" : " hidden");
    for (const auto& [key, value] : o->Properties()) line += " " + key + "=" + value;
    for (const auto& note : o->Notes()) line += " note:" + note;
    lines.push_back(line);
    for (const KEPProductObject* child : o->Children()) self(self, child);
  };
  for (const KEPProductObject* product : session.Model().Products()) visit(visit, product);
  return lines;
}

// The bike of KEPBikeTest with a bearing added, and a snapshot of it that the tests compare with
// after undoing.
class Undo : public KEPBikeTest {
 protected:
  // The headset gives the ShowBearings field of Settings something to hide. It is put into the
  // model directly, not by a command, and before the snapshot, so it belongs to the state that the
  // undos lead back to.
  void SetUp() override {
    KEPBikeTest::SetUp();
    Session().Model().DefineType("Bearing", "Part");
    Session().Model().AddObject("Bike/Cockpit/Headset", "Bearing");
    _loaded = Snapshot(Session());
  }
  /// Renames the part at `path` with RenameParts and a suffix, as the user would.
  void RenameWithSuffix(const std::string& path, const std::string& suffix) {
    // A failed ASSERT leaves only this helper, not the test that called it; the test goes on and
    // fails at its own checks.
    ASSERT_TRUE(Session().Picks().Select({path}));
    Session().Start(new RenamePartsCmd);
    // SetField gives no value when the field took the text, hence ASSERT_FALSE for success.
    ASSERT_FALSE(Session().Dialogs().SetField("Suffix", suffix));
    ASSERT_TRUE(Session().Dialogs().ClickButton("Ok"));
    // The command must be over here, because the history refuses to move while one waits.
    ASSERT_EQ(Session().Running(), nullptr);
  }
  std::vector<std::string> _loaded;
};

// --- The sample commands: ended or cancelled by the engine, undone, redone -----------------------

struct SampleCase {
  const char* name;
  const char* command;                          // the step is named after it
  bool waits;                                   // begin leaves it waiting (it can be cancelled)
  std::function<void(KEPHostSession&)> begin;   // what the user does before the last action
  std::function<void(KEPHostSession&)> finish;  // the user's action that ends it
};
/// By name: the case's padding is no value to print (memcheck reads it as uninitialised).
void PrintTo(const SampleCase& c, std::ostream* os) { *os << c.name; }

// The calls in `begin` and `finish` drop their results; a step that went wrong shows in the test,
// by the running command or by a snapshot that did not change. HideSelection does its work as it
// starts and never waits, so its `begin` only selects and its `finish` starts it.
const SampleCase kSamples[] = {
    {"RenameParts", "RenameParts", true,
     [](KEPHostSession& s) {
       (void)s.Picks().Select({"Bike/Cockpit/Handlebar", "Bike/Cockpit/Stem"});
       s.Start(new RenamePartsCmd);
       (void)s.Dialogs().SetField("Suffix", "-C");
     },
     [](KEPHostSession& s) { (void)s.Dialogs().ClickButton("Ok"); }},
    {"Settings", "Settings", true,
     [](KEPHostSession& s) {
       s.Start(new SettingsCmd);
       (void)s.Dialogs().SetField("Units", "in");
       (void)s.Dialogs().SetField("ShowBearings", "off");
     },
     [](KEPHostSession& s) { (void)s.Dialogs().PressOK(); }},
    {"ReviewPart", "ReviewPart", true,
     [](KEPHostSession& s) {
       (void)s.Picks().Select({});
       // Started with an emptied selection, ReviewPart gets its part from the pick that follows
       // while it waits.
       s.Start(new ReviewPartCmd);
       (void)s.Picks().Pick("Bike/Frame");
       (void)s.Dialogs().SetField("Note", "paint chipped");
     },
     [](KEPHostSession& s) { (void)s.Dialogs().PressOK(); }},
    {"HideSelection", "HideSelection", false,
     [](KEPHostSession& s) {
       (void)s.Picks().Select({"Bike/Saddle", "Bike/Fork"});
     },
     [](KEPHostSession& s) { s.Start(new HideSelectionCmd); }},
};

// How the command ends: by the user's last action, or by CancelRunning while it still waits.
enum class End { Ended, Cancelled };
// What follows an ended command. A cancelled one leaves no step to undo, so the test returns
// before it looks at this value.
enum class Then { Undo, UndoThenRedo };

// Undo already derives from testing::Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class SampleUndo : public Undo,
                   public testing::WithParamInterface<std::tuple<SampleCase, End, Then>> {};

// Takes one sample through one route. A cancelled command must leave the loaded model and an empty
// history. An ended one must leave exactly one step, whose undo gives the loaded model and whose
// redo gives the changed one.
TEST_P(SampleUndo, TheStepGoesBackToTheModelAsLoadedAndComesBackWhole) {
  const auto& [sample, end, then] = GetParam();
  sample.begin(Session());
  if (end == End::Cancelled) {
    // Shows that `begin` really left the command waiting; otherwise there would be nothing to
    // cancel and the checks below would prove little.
    ASSERT_NE(Session().Running(), nullptr);
    Session().CancelRunning();
    ASSERT_EQ(Session().Running(), nullptr);
    EXPECT_EQ(Snapshot(Session()), _loaded) << "a cancellation leaves no change behind";
    EXPECT_FALSE(Session().History().Steps().CanUndo()) << "and no step";
    // Undo and Redo give nullopt when they moved and a text with the reason when they did not.
    EXPECT_TRUE(Session().History().Undo().has_value()) << "nothing to undo";
    return;
  }
  sample.finish(Session());
  ASSERT_EQ(Session().Running(), nullptr);
  const std::vector<std::string> changed = Snapshot(Session());
  // If the command had changed nothing, the comparison after the undo would hold without any undo
  // at work.
  ASSERT_NE(changed, _loaded);
  ASSERT_EQ(Session().History().Steps().UndoSteps().size(), 1u) << "one step per command";
  // `rfind` with position 0 matches only at the start: the name must begin with the command and a
  // colon, as in `Settings: 2 changes`.
  EXPECT_EQ(Session().History().Steps().UndoName().rfind(std::string(sample.command) + ": ", 0), 0u)
      << Session().History().Steps().UndoName();

  ASSERT_EQ(Session().History().Undo(), std::nullopt);
  EXPECT_EQ(Snapshot(Session()), _loaded);
  EXPECT_FALSE(Session().History().Steps().CanUndo());
  EXPECT_TRUE(Session().History().Steps().CanRedo());
  if (then == Then::UndoThenRedo) {
    // The redo must bring back the whole step and move it from the redo side of the history to the
    // undo side.
    ASSERT_EQ(Session().History().Redo(), std::nullopt);
    EXPECT_EQ(Snapshot(Session()), changed);
    EXPECT_TRUE(Session().History().Steps().CanUndo());
    EXPECT_FALSE(Session().History().Steps().CanRedo());
  }
}

/// Every sample × end × what follows; a command that never waits cannot be cancelled.
std::vector<std::tuple<SampleCase, End, Then>> SampleRoutes() {
  // Three samples wait and get four routes each; HideSelection gets only the two that end
  // normally, which makes 14.
  std::vector<std::tuple<SampleCase, End, Then>> routes;
  for (const SampleCase& sample : kSamples)
    for (const End end : {End::Ended, End::Cancelled})
      for (const Then then : {Then::Undo, Then::UndoThenRedo})
        if (end == End::Ended || sample.waits) routes.emplace_back(sample, end, then);
  return routes;
}

// The parts are joined without separators, as in `RenamePartsEndedUndoRedo`, because test names
// take no spaces or dashes.
INSTANTIATE_TEST_SUITE_P(Samples, SampleUndo, testing::ValuesIn(SampleRoutes()), [](const auto& i) {
  return std::string(std::get<0>(i.param).name) +
         (std::get<1>(i.param) == End::Ended ? "Ended" : "Cancelled") +
         (std::get<2>(i.param) == Then::Undo ? "Undo" : "UndoRedo");
});

// --- Many steps ---------------------------------------------------------------------------------

TEST_F(Undo, AHundredChangingCommandsUndoneToTheEndGiveBackTheModelAsLoaded) {
  const char* parts[] = {"Bike/Frame", "Bike/Fork", "Bike/Saddle", "Bike/Wheel"};
  // `i % 3` picks the command and `i % 4` the child of Bike. As 3 and 4 have no common factor, all
  // 12 pairs come up in each 12 rounds, so renames, hidings and settings are mixed over the same
  // parts.
  for (int i = 0; i < 100; ++i) {
    const std::string part = parts[i % 4];
    switch (i % 3) {
      case 0: {
        // Each part keeps its own name under a suffix of the round: the paths change as they go.
        KEPProductObject* object = Session().Model().FindObject("Bike")->Children()[i % 4];
        // The number of the round makes each new name differ from the one before, so each of these
        // 34 commands changes something.
        RenameWithSuffix(object->Path(), "-" + std::to_string(i));
        break;
      }
      case 1:
        // The part is found by its place among the children, since earlier rounds have renamed it.
        ASSERT_TRUE(Session().Picks().Select(
            {Session().Model().FindObject("Bike")->Children()[i % 4]->Path()}));
        Session().Start(new HideSelectionCmd);
        break;
      default:
        Session().Start(new SettingsCmd);
        // This branch gets i = 2, 5, 8 and so on, which are even and odd in turn. The values
        // therefore switch between in/off and cm/on, and each of the 33 runs changes something.
        ASSERT_FALSE(Session().Dialogs().SetField("Units", i % 2 ? "cm" : "in"));
        ASSERT_FALSE(Session().Dialogs().SetField("ShowBearings", i % 2 ? "on" : "off"));
        ASSERT_TRUE(Session().Dialogs().PressOK());
        break;
    }
    ASSERT_EQ(Session().Running(), nullptr) << "command " << i;
  }
  ASSERT_NE(Snapshot(Session()), _loaded);
  int undone = 0;
  while (Session().History().Steps().CanUndo()) {
    // Fatal, because an undo that is refused leaves the step in place and the loop would never
    // end.
    ASSERT_EQ(Session().History().Undo(), std::nullopt) << "undo " << undone;
    ++undone;
  }
  // This also needs the default depth to hold all the steps: a dropped oldest step would leave its
  // rename in the model.
  EXPECT_EQ(Snapshot(Session()), _loaded);
  // 34 renames and 33 settings make 67 sure steps. The 33 hidings come back to parts that are
  // hidden already, so how many of them add a step is left open.
  EXPECT_GE(undone, 67) << "every command that changed something is a step";
  EXPECT_LE(undone, 100);
}

TEST_F(Undo, TheDepthDropsTheOldestStepsAndANewStepDropsTheRedoneOnes) {
  // With a depth of 2, the third rename pushes out the first. Two undos then take back Saddle and
  // Fork, and the frame keeps its suffix.
  Session().History().SetDepth(2);
  RenameWithSuffix("Bike/Frame", "-1");
  const std::vector<std::string> afterFirst = Snapshot(Session());
  RenameWithSuffix("Bike/Fork", "-2");
  RenameWithSuffix("Bike/Saddle", "-3");
  EXPECT_EQ(Session().History().Steps().UndoSteps().size(), 2u);
  ASSERT_EQ(Session().History().Undo(), std::nullopt);
  ASSERT_EQ(Session().History().Undo(), std::nullopt);
  EXPECT_EQ(Snapshot(Session()), afterFirst) << "the first step was dropped: it stays";
  EXPECT_EQ(Session().History().Undo(),
            "nothing to undo: the history keeps the last 2 steps, and 1 older one was dropped");

  // Only the fork's rename is made again, so the saddle's is still there to redo until the next
  // command adds its step.
  ASSERT_EQ(Session().History().Redo(), std::nullopt);
  EXPECT_TRUE(Session().History().Steps().CanRedo());
  RenameWithSuffix("Bike/Wheel", "-4");
  EXPECT_FALSE(Session().History().Steps().CanRedo()) << "a new step drops what could be redone";
  EXPECT_EQ(Session().History().Redo(), "nothing to redo");

  // The steps of Fork and Wheel are left and both go. With the frame's step dropped earlier, that
  // makes the 3 in the message below.
  Session().History().SetDepth(0);
  EXPECT_FALSE(Session().History().Steps().CanUndo()) << "a smaller depth drops at once";
  EXPECT_EQ(Session().History().Undo(),
            "nothing to undo: the history keeps no step, and 3 older ones were dropped");
}

// --- The engine's cancellation of a command that changed things while it waited -----------------

/// Changes the bike as it activates (a rename, a hiding, a new property, a note), then waits.
class ChangeAndWaitCmd : public KEPCommand {
 public:
  // With `throwAfter` the command throws once all its changes are made, so that there is something
  // to take back.
  explicit ChangeAndWaitCmd(bool throwAfter = false)
      : KEPCommand(KEPString("ChangeAndWait")), _throwAfter(throwAfter) {}
  // Five changes to one object, with Colour set twice on purpose: only a rollback that goes latest
  // first passes from blue through red to no property at all.
  KEPStatusChangeRC Activate(KEPCommand*, KEPNotification*) override {
    KEPProductObject* saddle = KEPProductServices::Find("Bike/Saddle");
    (void)KEPProductServices::Rename(saddle, "Seat");
    (void)KEPProductServices::SetVisible(saddle, false);
    (void)KEPProductServices::SetProperty(saddle, "Colour", "red");
    (void)KEPProductServices::AddNote(saddle, "too high");
    (void)KEPProductServices::SetProperty(saddle, "Colour", "blue");
    if (_throwAfter) throw std::runtime_error("half done");
    // This return does not end the command: it stays the running one until something cancels,
    // replaces or deactivates it.
    return KEPStatusChangeRCCompleted;
  }

 private:
  bool _throwAfter;
};

// One way in which the engine, not the command, brings the end. `cancel` is what happens after the
// start; it is empty for the throwing case, where the exception has already ended the command.
struct CancelCase {
  const char* name;
  bool throwing;
  std::function<void(KEPHostSession&)> cancel;
};
// Prints the name alone, since the std::function in the struct has no readable value.
void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.name; }

class EngineCancellation : public Undo, public testing::WithParamInterface<CancelCase> {};

// The journal must show the changes of Activate in reverse: Colour back to red, the note gone,
// Colour back to nothing, shown again, and the name last. Until that last change the object is
// still called Seat. The command's End comes only after them.
TEST_P(EngineCancellation, TakesTheChangesBackLatestFirstBeforeTheEnd) {
  Session().Start(new ChangeAndWaitCmd(GetParam().throwing));
  GetParam().cancel(Session());
  EXPECT_EQ(Snapshot(Session()), _loaded);
  EXPECT_FALSE(Session().History().Steps().CanUndo());
  EXPECT_TRUE(FragmentsInOrder(Journal(),
                               {
                                   "UndoChange(Seat#",
                                   "\"property\", \"Colour\", \"red\")",
                                   "\"note\", \"\", \"\")",
                                   "\"property\", \"Colour\", \"\")",
                                   "\"visibility\", \"\", \"shown\")",
                                   "\"name\", \"\", \"Saddle\")",
                                   "KEPCommandEngine::End(ChangeAndWait#",
                               },
                               FragmentLines::SameOrLater));
}

// Three routes to the same rollback: a direct cancellation, an exclusive command that takes over,
// and an exception out of Activate.
INSTANTIATE_TEST_SUITE_P(
    Routes, EngineCancellation,
    testing::Values(CancelCase{"Esc", false, [](KEPHostSession& s) { s.CancelRunning(); }},
                    CancelCase{"ExclusiveTakeover", false,
                               [](KEPHostSession& s) { s.Start(new CountPartsCmd); }},
                    CancelCase{"Exception", true, [](KEPHostSession&) {}}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(Undo, TheSessionEndingTakesBackWhatAWaitingCommandChanged) {
  // Snapshot needs a living session, so this test looks at the object itself. The reference taken
  // here keeps it alive past EndSession and is given back by the Release at the end.
  KEPProductObject* saddle = Session().Model().FindObject("Bike/Saddle");
  saddle->AddRef();  // to look at it once the session is over
  Session().Start(new ChangeAndWaitCmd);
  ASSERT_EQ(saddle->Name(), "Seat");
  EndSession();
  EXPECT_EQ(saddle->Name(), "Saddle");
  EXPECT_TRUE(saddle->IsVisible());
  EXPECT_TRUE(saddle->Properties().empty());
  EXPECT_TRUE(saddle->Notes().empty());
  saddle->Release();
}

TEST_F(Undo, IsRefusedWhileACommandWaits) {
  RenameWithSuffix("Bike/Frame", "-1");
  const std::vector<std::string> renamed = Snapshot(Session());
  ASSERT_TRUE(Session().Picks().Select({"Bike/Fork"}));
  Session().Start(new RenamePartsCmd);
  ASSERT_NE(Session().Running(), nullptr);
  // The refusal must name the command in the way. The step of the first rename stays in the
  // history and is undone once the waiting command is cancelled.
  const auto refused = Session().History().Undo();
  ASSERT_TRUE(refused.has_value());
  EXPECT_NE(refused->find("while a command runs: RenameParts"), std::string::npos) << *refused;
  EXPECT_TRUE(Session().History().Redo().has_value());
  Session().CancelRunning();

  EXPECT_EQ(Snapshot(Session()), renamed) << "a refused undo changes nothing";
  // Counted before the undo that is accepted below, so that only the refused calls could have left
  // a line.
  EXPECT_EQ(CountLines(Journal(), "KEPHostSession::Undo"), 0) << "and is no event";
  EXPECT_EQ(Session().History().Undo(), std::nullopt);
  EXPECT_EQ(Snapshot(Session()), _loaded);
}

TEST_F(Undo, ASharedCommandMakesAStepOfItsOwnOverASuspendedOne) {
  Session().Start(new ChangeAndWaitCmd);
  Session().Start(new SettingsCmd);  // shared: ChangeAndWait waits suspended below it
  ASSERT_FALSE(Session().Dialogs().SetField("Units", "in"));
  EXPECT_TRUE(Session().History().Undo().has_value());
  ASSERT_TRUE(Session().Dialogs().PressOK());
  // ChangeAndWait has changed the model too, but before Settings started and without ending, so
  // its changes must not slip into this step.
  ASSERT_EQ(Session().History().Steps().UndoSteps().size(), 1u);
  // Only Units was set, yet there are two changes: Settings writes both its properties. A third
  // change, hiding the headset, comes only with ShowBearings off.
  EXPECT_EQ(Session().History().Steps().UndoName(), "Settings: 2 changes");
  ASSERT_NE(Session().Running(), nullptr) << "ChangeAndWait resumed";
  EXPECT_TRUE(Session().History().Undo().has_value()) << "it still waits";
  // The rollback takes back only what ChangeAndWait did. The step of Settings stays in the
  // history, and undoing it gives the loaded model.
  Session().CancelRunning();
  EXPECT_EQ(Session().Model().FindObject("Bike/Saddle")->Notes().size(), 0u)
      << "its changes are gone";
  ASSERT_EQ(Session().History().Undo(), std::nullopt);
  EXPECT_EQ(Snapshot(Session()), _loaded);
}

TEST_F(Undo, ACommandEndedByItsDeactivationLeavesNothingBehind) {
  // The sample commands end when a shared command or the session deactivates them: an end the
  // engine made, not the command's work finished.
  Session().Start(new ChangeAndWaitCmd);
  Session().Start(new RenamePartsCmd);  // exclusive: ends ChangeAndWait
  ASSERT_EQ(Snapshot(Session()), _loaded);
  ASSERT_TRUE(Session().Picks().Select({"Bike/Fork"}));
  Session().Start(new RenamePartsCmd);
  // A new name is entered but Ok is never pressed: the deactivation ends the command, and no
  // rename and no step may remain.
  ASSERT_FALSE(Session().Dialogs().SetField("NewName", "Fork2"));
  Session().DeactivateRunning();
  EXPECT_EQ(Session().Running(), nullptr);
  EXPECT_EQ(Snapshot(Session()), _loaded);
  EXPECT_FALSE(Session().History().Steps().CanUndo());
}

// --- What a window reads: the history's events, after the changes they sum up -------------------

/// The session's events that a window's Edit menu follows, one line each.
class HistoryEvents : public KEPSessionObserver {
 public:
  // All kinds of events go into one list, because the test is about their order among each other.
  std::vector<std::string> lines;
  void OnObjectChanged(const KEPObjectChangedEvent& e) override {
    lines.push_back("changed " + e.path);
  }
  void OnCommandEnded(const KEPCommandEvent& e) override { lines.push_back("ended " + e.name); }
  void OnHistoryChanged(const KEPHistoryEvent& e) override {
    // Indexed by the value of the event's action, so the words must stay in the order of that
    // enumeration, with one for each value.
    const char* actions[] = {"committed", "rolled back", "undone", "redone", "dropped"};
    lines.push_back(std::string(actions[static_cast<int>(e.action)]) + " [" + e.step + "] undo [" +
                    e.undo + "] redo [" + e.redo + "]");
  }
};

TEST_F(Undo, TellsObserversWhereTheHistoryIsAfterTheChangesOfEachStep) {
  HistoryEvents events;
  // The observer is a local of the test, so it is removed below before it goes out of scope.
  Session().Observers().Add(&events);
  RenameWithSuffix("Bike/Frame", "-1");
  ASSERT_EQ(Session().History().Undo(), std::nullopt);
  ASSERT_EQ(Session().History().Redo(), std::nullopt);
  Session().Start(new ChangeAndWaitCmd);
  Session().CancelRunning();
  Session().History().SetDepth(0);
  Session().Observers().Remove(&events);
  // A change is told with the path the object has after it. ChangeAndWait renames first, so its
  // five changes all say Bike/Seat; four of the five in the rollback do too, and the last gives
  // the name back and says Bike/Saddle. The history event follows the changes it sums up and comes
  // before the command's end. The rollback leaves the earlier rename as the step to undo, and the
  // depth of 0 then drops it.
  const std::vector<std::string> expected = {
      "changed Bike/Frame-1",
      "committed [RenameParts: 1 change] undo [RenameParts: 1 change] redo []",
      "ended RenameParts",
      "changed Bike/Frame",
      "undone [RenameParts: 1 change] undo [] redo [RenameParts: 1 change]",
      "changed Bike/Frame-1",
      "redone [RenameParts: 1 change] undo [RenameParts: 1 change] redo []",
      "changed Bike/Seat",
      "changed Bike/Seat",
      "changed Bike/Seat",
      "changed Bike/Seat",
      "changed Bike/Seat",  // what ChangeAndWait did, then its rollback, latest first
      "changed Bike/Seat",
      "changed Bike/Seat",
      "changed Bike/Seat",
      "changed Bike/Seat",
      "changed Bike/Saddle",
      "rolled back [ChangeAndWait: 5 changes] undo [RenameParts: 1 change] redo []",
      "ended ChangeAndWait",
      "dropped [] undo [] redo []",
  };
  EXPECT_EQ(events.lines, expected);
}

// --- A change that fails midway ---------------------------------------------------------------

class FailingChange : public Undo, public testing::WithParamInterface<long> {};

// Fails the k-th change of an undo, then of a redo. With k = 3, two changes have gone through by
// then and must be reversed; with k = 1, none has.
TEST_P(FailingChange, LeavesTheModelAsItWasBeforeTheUndoOrRedo) {
  const long k = GetParam();
  Session().Start(new SettingsCmd);  // three changes: two properties, the headset hidden
  ASSERT_FALSE(Session().Dialogs().SetField("Units", "in"));
  ASSERT_FALSE(Session().Dialogs().SetField("ShowBearings", "off"));
  ASSERT_TRUE(Session().Dialogs().PressOK());
  const std::vector<std::string> changed = Snapshot(Session());
  // If the step had fewer than k changes, the failure would never be reached and the undo would
  // succeed.
  ASSERT_GE(Session().History().Steps().UndoSteps().back().changes.size(),
            static_cast<std::size_t>(k));

  Session().Faults().FailCall("KEPProductServices::UndoChange", k);
  const auto undo = Session().History().Undo();
  ASSERT_TRUE(undo.has_value());
  EXPECT_NE(undo->find("nothing changed"), std::string::npos) << *undo;
  EXPECT_EQ(Snapshot(Session()), changed);
  EXPECT_TRUE(Session().History().Steps().CanUndo()) << "the step is still there to undo";
  // The failure strikes once, so the same undo now goes through without anything being disarmed.
  ASSERT_EQ(Session().History().Undo(), std::nullopt);
  ASSERT_EQ(Snapshot(Session()), _loaded);

  // The same from the other side: a failed redo must leave the loaded model and keep the step to
  // redo.
  Session().Faults().FailCall("KEPProductServices::RedoChange", k);
  ASSERT_TRUE(Session().History().Redo().has_value());
  EXPECT_EQ(Snapshot(Session()), _loaded);
  EXPECT_TRUE(Session().History().Steps().CanRedo());
  ASSERT_EQ(Session().History().Redo(), std::nullopt);
  EXPECT_EQ(Snapshot(Session()), changed);
}

// The allocation sweep has no point to fail in an undo or a redo: they make no platform object, so
// an armed allocation failure is still pending once they are done, and they succeed.
TEST_F(Undo, UndoAndRedoMakeNoPlatformObject) {
  RenameWithSuffix("Bike/Frame", "-1");
  // Armed only after the rename, whose own command would otherwise meet the failure.
  Session().Faults().failAllocationAt = 1;
  const long before = KEPAllocationCounter::Count();
  EXPECT_EQ(Session().History().Undo(), std::nullopt);
  EXPECT_EQ(Session().History().Redo(), std::nullopt);
  EXPECT_EQ(KEPAllocationCounter::Count(), before);
  // Still 1: no allocation has used up the failure. It is disarmed below so that it cannot strike
  // while the fixture is torn down.
  EXPECT_EQ(Session().Faults().failAllocationAt, 1);
  Session().Faults().failAllocationAt = 0;
}

// The end of Range is left out, so k is 1, 2 and 3, one for each change of the Settings step. The
// literals are long to match the type of the parameter.
INSTANTIATE_TEST_SUITE_P(EachChange, FailingChange, testing::Range(1L, 4L),
                         [](const auto& i) { return "Change" + std::to_string(i.param); });

}  // namespace
