// The short routes that the platform takes while nobody watches (journal off, no failable call
// armed or listed) change nothing that can be seen: each route of the table is played once with
// the journal off, once with it on and once with every failable call listed, and the three runs
// must agree on the hooks (order, arguments, the live-object count and the next serial each one
// sees), on the session's events, on the counts at the end, and on the serials that a journal
// turned on afterwards shows; among the routes, hooks that pick or start a command from inside.
// A call armed to fail fails the same with the journal off as on, and a watcher switched on from
// inside a hook, in the middle of an event, sees from there on what it sees watching throughout.
#include "KEPBikeTest.h"
#include "KEPDlgDialog.h"
#include "KEPFaults.h"
#include "KEPFrmEditor.h"
#include "KEPSO.h"
#include "KEPSessionObserver.h"
#include "KEPUnicodeString.h"
#include "KEPVALGenericCmd_DlgThenOperation.h"
#include "KEPVALGenericCmd_OneSelAndDlgThenOperation.h"
#include "KEPVALGenericCmd_OneSelThenOperation.h"

#include <gmock/gmock.h>

#include <functional>
#include <regex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {
/// What a run saw, each line with the live-object count and the next serial of that moment,
/// counted from where the run began.
class Seen final : public KEPSessionObserver {
 public:
  void Begin() {
    _live = KEPBaseUnknown::LiveObjects();
    _serial = KEPHostSession::NextSerial();
  }
  void Note(const std::string& what) {
    lines.push_back(what + " live+" + std::to_string(KEPBaseUnknown::LiveObjects() - _live) +
                    " serial+" + std::to_string(KEPHostSession::NextSerial() - _serial));
  }
  void OnCommandEnded(const KEPCommandEvent& e) override { Note("ended " + e.name); }
  void OnPickAccepted(const KEPPickEvent& e) override { Note("accepted " + e.path); }
  void OnPickRefused(const KEPPickEvent& e) override { Note("refused " + e.path); }
  void OnDialogShown(const KEPDialogEvent& e) override { Note("shown " + e.name); }
  void OnDialogHidden(const KEPDialogEvent& e) override { Note("hidden " + e.name); }
  void OnStateEntered(const KEPStateEvent& e) override { Note("state " + e.state); }

  std::vector<std::string> lines;

 private:
  long _live = 0;
  unsigned long _serial = 0;
};

Seen* g_seen = nullptr;  // the run's record, while it plays

/// `lines` with each serial ("Name#123") counted from `first`, the session's first serial, so
/// that runs in sessions of their own compare.
std::vector<std::string> FromFirst(std::vector<std::string> lines, unsigned long first) {
  static const std::regex serial("#([0-9]+)");
  for (std::string& line : lines) {
    std::string out;
    auto at = line.cbegin();
    for (std::sregex_iterator m(line.begin(), line.end(), serial), end; m != end; ++m) {
      out.append(at, (*m)[0].first);
      out += "#" + std::to_string(std::stol((*m)[1].str()) - static_cast<long>(first));
      at = (*m)[0].second;
    }
    out.append(at, line.cend());
    line = out;
  }
  return lines;
}

void Note(const std::string& what) {
  if (g_seen) g_seen->Note(what);
}

/// Run once by the next TreatASelection of a Picker, inside its event (empty: nothing).
std::function<void()> g_inHook;
/// While set, a Picker's guard refuses its picks.
bool g_refuse = false;

/// Picks while its dialog is open; OK ends it.
class Picker final : public KEPVALGenericCmd_OneSelAndDlgThenOperation {
 public:
  Picker()
      : KEPVALGenericCmd_OneSelAndDlgThenOperation("Picker", "Pick", "Part", 0, 0,
                                                   KEPCommandModeExclusive) {}

 protected:
  KEPDlgDialog* BuildDialog(KEPDialog* parent) override {
    Note("BuildDialog");
    return new KEPDlgDialog(parent, "PickerDlg");
  }
  unsigned char IsSelectionValid(void* /*data*/) override {
    Note("IsSelectionValid");
    return g_refuse ? 0 : 1;
  }
  HRESULT TreatASelection(KEPBaseUnknown* object) override {
    Note("TreatASelection " + Id(object));
    if (auto inHook = std::exchange(g_inHook, nullptr)) inHook();
    return S_OK;
  }
  HRESULT Finalize(KEPUnicodeString& /*message*/) override {
    Note("Finalize");
    return S_OK;
  }
};

/// One pick ends it; it takes the current selection at its start.
class OnePick final : public KEPVALGenericCmd_OneSelThenOperation {
 public:
  OnePick()
      : KEPVALGenericCmd_OneSelThenOperation("OnePick", "Pick", "Part", 0, 0,
                                             KEPCommandModeExclusive) {}

 protected:
  HRESULT TreatASelection(KEPBaseUnknown* object) override {
    Note("TreatASelection " + Id(object));
    return S_OK;
  }
  HRESULT Finalize(KEPUnicodeString& /*message*/) override {
    Note("Finalize");
    return S_OK;
  }
};

class Settings final : public KEPVALGenericCmd_DlgThenOperation {
 public:
  Settings() : KEPVALGenericCmd_DlgThenOperation("Settings", KEPCommandModeExclusive) {}
  using KEPVALGenericCmd_DlgThenOperation::Cancel;

 protected:
  KEPDlgDialog* BuildDialog(KEPDialog* parent) override {
    Note("BuildDialog");
    return new KEPDlgDialog(parent, "SettingsDlg");
  }
  HRESULT Finalize(KEPUnicodeString& /*message*/) override {
    Note("Finalize");
    return S_OK;
  }
  HRESULT Cancel(KEPUnicodeString& /*message*/) override {
    Note("Cancel");
    return S_OK;
  }
};

struct Route {
  const char* name;
  void (*play)(KEPHostSession&);
};

const Route kRoutes[] = {
    {"PicksWhileADialogIsOpen",
     [](KEPHostSession& s) {
       s.Start(new Picker);
       s.Picks().Pick("Bike/Frame");
       s.Picks().Pick("Bike/Frame/Face1");  // cut after the part
       s.Picks().Pick("Bike/Cockpit");      // refused: not a part
       s.Picks().Pick("Bike/Cockpit/Handlebar");
       s.Picks().PickNothing();
       s.Picks().Pick("Bike/Frame");
       s.Dialogs().PressOK();
     }},
    {"APickAfterASelectionAndAnExclusiveTakeOver",
     [](KEPHostSession& s) {
       s.Picks().Select({"Bike/Fork"});
       s.Start(new OnePick);  // valued from the selection: ends at once
       s.Start(new Picker);
       s.Picks().Pick("Bike/Wheel");
       s.Start(new OnePick);  // takes over: the picker is cancelled
       s.Picks().Pick("Bike/Saddle");
     }},
    // Each command made in the rooms the one before gave back (its graph's block, its agent's
    // set); then one whose agent the allocation switch refuses, and one given no initial state.
    {"OneSelectionCommandsInTurnThenOneWithoutAgentAndOneWithoutState",
     [](KEPHostSession& s) {
       for (const char* path : {"Bike/Frame", "Bike/Fork", "Bike/Saddle"}) {
         s.Picks().Select({});
         s.Start(new OnePick);
         s.Picks().Pick(path);
       }
       s.Picks().Select({});
       s.Faults().failAllocationAt = 2;  // 1: the command, 2: its agent
       s.Start(new OnePick);
       s.Picks().Pick("Bike/Frame");
       s.Faults().FailCall("KEPStateCommand::GetInitialState", 1);
       s.Start(new OnePick);  // takes over from the one without an agent
       s.Picks().Pick("Bike/Frame");
       s.CancelRunning();
     }},
    {"DialogsOkThenCancelThenClose",
     [](KEPHostSession& s) {
       for (int i = 0; i < 3; ++i) s.Start(new Settings);  // each takes over from the one before
       s.Dialogs().PressOK();
       s.Start(new Settings);
       s.Dialogs().PressCancel();
       s.Start(new Settings);
       s.Dialogs().CloseWindow();
     }},
    {"APickFromInsideAHook",
     [](KEPHostSession& s) {
       s.Start(new Picker);
       // Inside the pick's event, while its evaluation runs.
       g_inHook = [&s] { s.Picks().Pick("Bike/Saddle"); };
       s.Picks().Pick("Bike/Frame");
       s.Picks().Pick("Bike/Fork");
       s.Dialogs().PressOK();
     }},
    // Reads from inside the pick's event of what a kept pick stands for: the highlight, the
    // tracked objects; then a pick whose guard refuses it, cleared at the end of its event.
    {"ReadsOfTheHighlightAndTheTrackedObjectsFromAHook",
     [](KEPHostSession& s) {
       s.Start(new Picker);
       g_inHook = [] {
         Note("highlighted " + std::to_string(KEPFrmEditor::Installed()->HSO()->GetSize()));
       };
       s.Picks().Pick("Bike/Frame");
       g_inHook = [] {
         Note("tracked " + std::to_string(KEPHostSession::TrackedLiveObjects().size()));
       };
       s.Picks().Pick("Bike/Fork");
       g_refuse = true;
       s.Picks().Pick("Bike/Saddle");
       g_refuse = false;
       Note("highlighted " + std::to_string(KEPFrmEditor::Installed()->HSO()->GetSize()));
       s.Picks().Pick("Bike/Wheel");
       s.Dialogs().PressOK();
     }},
    {"ACommandStartedFromAHook",
     [](KEPHostSession& s) {
       s.Start(new Picker);
       g_inHook = [&s] { s.Start(new OnePick); };  // exclusive: takes over from inside the hook
       s.Picks().Pick("Bike/Frame");
       s.Picks().Pick("Bike/Wheel");
       s.Start(new Picker);
       s.Picks().Pick("Bike/Fork");
       s.Dialogs().PressOK();
     }},
};

enum class Watch { Nobody, Journal, Listing };

/// Plays `route` in a session of the fixture's, watched as `watch` says, then, with the journal
/// on, one more pick: its lines show the serials that the route left.
struct Outcome {
  std::vector<std::string> seen;
  std::vector<std::string> journalAfter;
  long liveAfter = 0;
  unsigned long serialAfter = 0;
  std::vector<std::string> failable;
};

Outcome Play(KEPHostSession& session, const Route& route, Watch watch) {
  Seen seen;
  session.Observers().Add(&seen);
  session.SetJournal(watch == Watch::Journal);
  session.Faults().ListFailableCalls(watch == Watch::Listing);
  seen.Begin();
  g_seen = &seen;
  route.play(session);
  Outcome run;
  run.liveAfter = KEPBaseUnknown::LiveObjects() - session.LiveAtStart();
  run.serialAfter = KEPHostSession::NextSerial() - session.FirstSerial();
  run.failable = session.Faults().FailableCalls();
  session.Faults().ListFailableCalls(false);
  session.SetJournal(true);
  session.ClearJournal();
  session.Start(new OnePick);
  session.Picks().Pick("Bike/Frame");
  run.journalAfter = FromFirst(session.Journal(), session.FirstSerial());
  g_seen = nullptr;
  run.seen = FromFirst(seen.lines, session.FirstSerial());
  session.Observers().Remove(&seen);
  return run;
}

class FastPath : public KEPBikeTest, public testing::WithParamInterface<Route> {
 protected:
  /// The route played in a fresh session of its own, so that each run starts alike.
  Outcome PlayFresh(Watch watch) {
    EndSession();
    KEPBikeTest::SetUp();
    return Play(Session(), GetParam(), watch);
  }
};

TEST_P(FastPath, ChangesNothingThatCanBeSeen) {
  const Outcome quiet = PlayFresh(Watch::Nobody);
  const Outcome journalled = PlayFresh(Watch::Journal);
  const Outcome listed = PlayFresh(Watch::Listing);
  EXPECT_THAT(quiet.seen, testing::Contains(testing::HasSubstr("Finalize")));
  EXPECT_EQ(quiet.seen, journalled.seen);
  EXPECT_EQ(quiet.seen, listed.seen);
  EXPECT_EQ(quiet.liveAfter, journalled.liveAfter);
  EXPECT_EQ(quiet.liveAfter, listed.liveAfter);
  EXPECT_EQ(quiet.serialAfter, journalled.serialAfter);
  EXPECT_EQ(quiet.serialAfter, listed.serialAfter);
  EXPECT_EQ(quiet.journalAfter, journalled.journalAfter);
  EXPECT_EQ(quiet.journalAfter, listed.journalAfter);
  // Listing watched every failable call the route made: the getters that the short routes skip
  // were counted.
  EXPECT_THAT(listed.failable, testing::Not(testing::IsEmpty()));
}

INSTANTIATE_TEST_SUITE_P(Routes, FastPath, testing::ValuesIn(kRoutes),
                         [](const auto& i) { return std::string(i.param.name); });

/// A watcher of the platform's bookkeeping: how a test turns it on and off, and what it has seen.
struct Watcher {
  const char* name;
  void (*watch)(KEPHostSession&, bool on);
  const std::vector<std::string>& (*seen)(KEPHostSession&);
};

/// Runs `act` when the command enters a state after its first pick: its action has let the pick
/// go by then, so that what the pick left is owed to the end of the event.
class AfterTheAction final : public KEPSessionObserver {
 public:
  void OnStateEntered(const KEPStateEvent& /*e*/) override {
    if (++_entered == 2 && act) act();
  }
  std::function<void()> act;

 private:
  int _entered = 0;  // the first is the command's start
};

/// Where in the first pick's event the watcher starts: in its hook, or once its action is over.
enum class Moment { InTheHook, AfterTheAction };

class WatcherFromAHook : public KEPBikeTest,
                         public testing::WithParamInterface<std::tuple<Watcher, Moment>> {
 protected:
  /// Plays picks in a fresh session; the watcher is on from the start, or switched on in the
  /// middle of the first pick's event (see Moment). What it saw from that moment on.
  std::vector<std::string> Play(bool fromTheStart) {
    EndSession();
    KEPBikeTest::SetUp();
    const auto& w = std::get<0>(GetParam());  // named, not bound: lambdas below capture it
    const auto moment = std::get<1>(GetParam());
    KEPHostSession& s = Session();
    w.watch(s, fromTheStart);
    std::size_t mark = 0;
    std::function<void()> inHook = [&] {
      if (!fromTheStart) w.watch(s, true);
      mark = w.seen(s).size();
    };
    AfterTheAction after;
    s.Observers().Add(&after);
    s.Start(new Picker);
    (moment == Moment::InTheHook ? g_inHook : after.act) = inHook;
    for (const char* path : {"Bike/Frame", "Bike/Cockpit", "Bike/Fork"}) s.Picks().Pick(path);
    s.Dialogs().PressOK();
    s.Observers().Remove(&after);
    std::vector<std::string> seen(w.seen(s).begin() + static_cast<std::ptrdiff_t>(mark),
                                  w.seen(s).end());
    w.watch(s, false);
    return FromFirst(seen, s.FirstSerial());
  }
};

// The short routes read the byte at each call: a watcher switched on by client code inside an
// event misses nothing of what follows in that event.
TEST_P(WatcherFromAHook, SeesWhatItSeesWatchingThroughout) {
  const std::vector<std::string> late = Play(false);
  const std::vector<std::string> throughout = Play(true);
  EXPECT_THAT(late, testing::Contains(testing::HasSubstr("GetValue")));
  EXPECT_EQ(late, throughout);
}

INSTANTIATE_TEST_SUITE_P(
    Watchers, WatcherFromAHook,
    testing::Combine(
        testing::Values(
            Watcher{
                "Journal", [](KEPHostSession& s, bool on) { s.SetJournal(on); },
                [](KEPHostSession& s) -> const std::vector<std::string>& { return s.Journal(); }},
            Watcher{"Listing", [](KEPHostSession& s, bool on) { s.Faults().ListFailableCalls(on); },
                    [](KEPHostSession& s) -> const std::vector<std::string>& {
                      return s.Faults().FailableCalls();
                    }}),
        testing::Values(Moment::InTheHook, Moment::AfterTheAction)),
    [](const auto& i) {
      return std::string(std::get<0>(i.param).name) +
             (std::get<1>(i.param) == Moment::InTheHook ? "InTheHook" : "AfterTheAction");
    });

class FastPathFault : public KEPBikeTest {};

// An armed call turns the short routes off: the getter counts and fails as it does with the journal
// on, and what follows from it is the same.
TEST_F(FastPathFault, AnArmedGetterFailsAsWithTheJournalOn) {
  std::vector<std::vector<std::string>> seen;
  for (const bool journal : {false, true}) {
    EndSession();
    KEPBikeTest::SetUp();
    Session().SetJournal(journal);
    Seen record;
    Session().Observers().Add(&record);
    record.Begin();
    g_seen = &record;
    Session().Faults().FailCall("KEPPathElementAgent::GetValue", 2);
    Session().Start(new Picker);
    for (const char* path : {"Bike/Frame", "Bike/Fork", "Bike/Saddle"})
      Session().Picks().Pick(path);
    Session().Dialogs().PressOK();
    g_seen = nullptr;
    EXPECT_EQ(Session().Faults().PendingFailures(), 0u);
    Session().Observers().Remove(&record);
    seen.push_back(FromFirst(record.lines, Session().FirstSerial()));
  }
  EXPECT_EQ(seen[0], seen[1]);
  // The second pick's value came back null: no TreatASelection for the fork.
  EXPECT_THAT(seen[0], testing::Contains(testing::HasSubstr("TreatASelection Frame#")));
  EXPECT_THAT(seen[0], testing::Not(testing::Contains(testing::HasSubstr("Fork#"))));
  EXPECT_THAT(seen[0], testing::Contains(testing::HasSubstr("TreatASelection Saddle#")));
}
}  // namespace
