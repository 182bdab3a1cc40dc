// What a one-selection command shows does not depend on the journal: with it off, the objects made
// take the same serials (a journal turned on later names them as it would have), as many are alive
// at each step, the hooks run in the same order with the same arguments and the session's
// observers are told the same; the same with a fault armed. Each route runs twice in a row, so that
// the second command is made in the rooms the first gave back.
#include "KEPBaseUnknown.h"
#include "KEPBikeTest.h"
#include "KEPFaults.h"
#include "KEPSessionObserver.h"
#include "KEPUnicodeString.h"
#include "KEPVALGenericCmd_OneSelThenOperation.h"

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

namespace {
class Client final : public KEPVALGenericCmd_OneSelThenOperation {
 public:
  Client()
      : KEPVALGenericCmd_OneSelThenOperation("Observed", "Pick", "Part", 0, 0,
                                             KEPCommandModeExclusive) {}

 protected:
  unsigned char IsSelectionValid(void* /*data*/) override {
    NoteHook(this, "IsSelectionValid");
    return 1;
  }
  HRESULT TreatASelection(KEPBaseUnknown* object) override {
    NoteHook(this, "TreatASelection", Id(object));
    return S_OK;
  }
  HRESULT Finalize(KEPUnicodeString& message) override {
    NoteHook(this, "Finalize");
    message = KEPUnicodeString("done");
    return S_OK;
  }
};

/// The events, one line each, with the serials of the objects they name.
class Events final : public KEPSessionObserver {
 public:
  void OnCommandStarted(const KEPCommandEvent& e) override { Add("started", e.command); }
  void OnCommandEnded(const KEPCommandEvent& e) override { Add("ended", e.command); }
  void OnHookNoted(const KEPHookEvent& e) override {
    std::string line = "hook " + e.hook;
    for (const std::string& arg : e.args) line += " " + arg;
    lines.push_back(line);
  }
  void OnPickAccepted(const KEPPickEvent& e) override {
    lines.push_back("accepted " + e.path + " by " + e.agent);
  }
  void OnPickRefused(const KEPPickEvent& e) override { lines.push_back("refused " + e.path); }
  void OnMessageBox(const KEPMessageBoxEvent& e) override { lines.push_back("box " + e.text); }
  std::vector<std::string> lines;

 private:
  void Add(const char* what, const KEPCommand* command) {
    lines.push_back(std::string(what) + " " + std::to_string(command->Serial()));
  }
};

/// What a route shows, relative to where it began.
struct Shown {
  unsigned long serials = 0;  // objects made
  long liveWaiting = 0;       // alive once the command waits
  long liveAfter = 0;         // alive once the route is over
  std::vector<std::string> events;
  bool operator==(const Shown&) const = default;
};
void PrintTo(const Shown& s, std::ostream* os) {
  *os << s.serials << " made, " << s.liveWaiting << " then " << s.liveAfter << " alive, events:";
  for (const std::string& e : s.events) *os << " [" << e << "]";
}

struct Route {
  const char* name;
  std::function<void(KEPHostSession&)> arm;  // before the start
  std::function<void(KEPHostSession&)> play;
};
void PrintTo(const Route& r, std::ostream* os) { *os << r.name; }

class JournalIndependence : public KEPBikeTest, public ::testing::WithParamInterface<Route> {
 protected:
  Shown Play(bool journal) {
    KEPHostSession& session = Session();
    // Each run from an empty selection: an earlier pick would value the new command's agent.
    EXPECT_TRUE(session.Select({}));
    session.SetJournal(journal);
    Events events;
    session.AddObserver(&events);
    const unsigned long firstSerial = KEPHostSession::NextSerial();
    const long liveBefore = KEPBaseUnknown::LiveObjects();
    if (GetParam().arm) GetParam().arm(session);
    session.Start(new Client);
    Shown shown;
    shown.liveWaiting = KEPBaseUnknown::LiveObjects() - liveBefore;
    GetParam().play(session);
    if (session.Running() != nullptr) session.CancelRunning();
    session.Faults().Reset();
    shown.liveAfter = KEPBaseUnknown::LiveObjects() - liveBefore;
    shown.serials = KEPHostSession::NextSerial() - firstSerial;
    // Serials differ between runs; the events are compared by their offset from the first.
    for (std::string& line : events.lines) {
      const auto at = line.find_last_of(' ');
      if (line.rfind("started ", 0) == 0 || line.rfind("ended ", 0) == 0)
        line =
            line.substr(0, at + 1) + std::to_string(std::stoul(line.substr(at + 1)) - firstSerial);
    }
    shown.events = events.lines;
    session.RemoveObserver(&events);
    return shown;
  }
};

TEST_P(JournalIndependence, ShowsTheSameWithTheJournalOffAndOn) {
  const Shown on = Play(true);
  const Shown off = Play(false);
  const Shown onAgain = Play(true);
  EXPECT_EQ(off, on);
  EXPECT_EQ(onAgain, on);
  EXPECT_FALSE(on.events.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Routes, JournalIndependence,
    ::testing::Values(
        Route{"Pick", nullptr, [](KEPHostSession& s) { s.Pick("Bike/Frame"); }},
        Route{"RefusedThenPicked", nullptr,
              [](KEPHostSession& s) {
                s.Pick("Bike");
                s.Pick("Bike/Fork");
              }},
        Route{"Cancelled", nullptr, [](KEPHostSession& s) { s.CancelRunning(); }},
        Route{"AgentNotAllocated",
              [](KEPHostSession& s) { s.Faults().failAllocationAt = 2; },  // 1: the command
              [](KEPHostSession& s) { s.Pick("Bike/Frame"); }},
        Route{"NoInitialState",
              [](KEPHostSession& s) { s.Faults().FailCall("KEPStateCommand::GetInitialState", 1); },
              [](KEPHostSession& s) { s.Pick("Bike/Frame"); }},
        Route{"NoValueGiven",
              [](KEPHostSession& s) { s.Faults().FailCall("KEPPathElementAgent::GetValue", 1); },
              [](KEPHostSession& s) { s.Pick("Bike/Frame"); }}),
    [](const auto& i) { return std::string(i.param.name); });
}  // namespace
