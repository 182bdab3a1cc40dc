// A hook that starts another exclusive command, or cancels the running one, gets its own command
// cancelled by the engine in the middle of the hook: what the command changed is taken back and
// the command ends there. Once its hook has returned, the library runs no further hook of it,
// shows no message and no window for it, and the product services refuse what the rest of the
// hook would change, so that no history step is left for it. Every hook of every route, played
// with each way of interrupting it, is checked on the journal.
#include "KEPProductServices.h"
#include "SweepClients.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

/// A plain command that does nothing and waits to be cancelled: the exclusive command a hook
/// starts.
class Waiter final : public KEPCommand {
 public:
  Waiter() : KEPCommand("Waiter", KEPCommandModeExclusive) {}
};

/// An exclusive command that changes the product as it starts, and ends: its change is its own,
/// though the hook that started it belongs to a command cancelled by that start.
class Renamer final : public KEPVALGenericCmd_OnlyOperation {
 public:
  Renamer() : KEPVALGenericCmd_OnlyOperation("Renamer", KEPCommandModeExclusive) {}

 protected:
  HRESULT Finalize(KEPUnicodeString& /*message*/) override {
    return KEPProductServices::Rename(KEPProductServices::Find("Bike/Wheel"), "Roller");
  }
};

struct Interruption {
  const char* name;
  void (*act)(KEPHostSession&);
  const char* runningAfter;  // the command the user's actions reach afterwards, or null
  const char* stepLeft;      // the one step of the history afterwards, or null
};
const Interruption kInterruptions[] = {
    {"StartsAnExclusiveCommand", [](KEPHostSession& s) { s.Start(new Waiter); }, "Waiter", nullptr},
    {"CancelsTheRunningCommand", [](KEPHostSession& s) { s.CancelRunning(); }, nullptr, nullptr},
    {"StartsACommandThatChangesTheProduct", [](KEPHostSession& s) { s.Start(new Renamer); },
     nullptr, "Renamer: 1 change"},
};

struct Case {
  sweep::Route route;
  const char* hook;
  Interruption interruption;
};
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.route.name << "/" << c.hook << "/" << c.interruption.name;
}

/// Journal lines that would be the cancelled command's work after its hook: a hook of it noted, a
/// message box, a window or the chooser shown.
bool IsWorkOf(const std::string& line, const std::string& subject) {
  for (const char* hook : {"::TreatASelection(", "::TreatASecondSelection(", "::Finalize(",
                           "::GetTitle(", "::GetComponentInfo(", "::BuildDialog(", "::Cancel()"})
    if (line.rfind(subject + hook, 0) == 0) return true;
  for (const char* shown : {"::DisplayBlocked(", "::SetVisibility(2)", "::SetVisibleFlag(1)",
                            "::SetChooserVisibility(2)"})
    if (line.find(shown) != std::string::npos) return true;
  return false;
}

class CancelledFromAHook : public testing::TestWithParam<Case> {};

TEST_P(CancelledFromAHook, NothingOfTheCommandRunsOrIsKeptAfterTheHook) {
  const Case& c = GetParam();
  const long live = KEPHostSession::LiveObjects();
  {
    const auto owned = OpenSession();
    KEPHostSession& session = *owned;
    FurnishBike(session);
    session.SetJournal(true);
    std::string subject;
    std::size_t interruptedAt = 0;
    HRESULT renamedBefore = S_OK, renamedAfter = S_OK;
    sweep::HookPlan plan;
    plan.interruptAt = c.hook;
    plan.interrupt = [&](KEPCommand* self) {
      if (!subject.empty()) return;  // once
      subject = kep_journal::Subject(self);
      interruptedAt = session.Journal().size();
      renamedBefore = KEPProductServices::Rename(KEPProductServices::Find("Bike/Fork"), "Spoon");
      c.interruption.act(session);
      renamedAfter = KEPProductServices::Rename(KEPProductServices::Find("Bike/Saddle"), "Seat");
    };
    sweep::Run(session, c.route, c.route.make(plan));

    ASSERT_FALSE(subject.empty()) << "the route reaches the hook";
    EXPECT_EQ(renamedBefore, S_OK);
    EXPECT_EQ(renamedAfter, E_ACCESSDENIED) << "the cancelled command changes nothing more";
    EXPECT_NE(KEPProductServices::Find("Bike/Fork"), nullptr) << "its change was taken back";
    EXPECT_NE(KEPProductServices::Find("Bike/Saddle"), nullptr);
    if (c.interruption.stepLeft == nullptr) {
      EXPECT_FALSE(session.History().Steps().CanUndo()) << "no step is left of it";
    } else {
      ASSERT_EQ(session.History().Steps().UndoSteps().size(), 1u) << "only the started command's";
      EXPECT_EQ(session.History().Steps().UndoName(), c.interruption.stepLeft);
    }

    const std::vector<std::string>& journal = session.Journal();
    const std::vector<std::string> after(journal.begin() + static_cast<long>(interruptedAt),
                                         journal.end());
    EXPECT_THAT(after, testing::Contains(testing::StartsWith("KEPCommandEngine::End(" + subject)))
        << "the engine ended it from inside the hook";
    for (const std::string& line : after) EXPECT_FALSE(IsWorkOf(line, subject)) << line;
    EXPECT_THAT(session.Observers().MessageBoxes(), testing::IsEmpty());

    const KEPCommand* running = session.Running();
    if (c.interruption.runningAfter == nullptr)
      EXPECT_EQ(running, nullptr);
    else
      EXPECT_EQ(running != nullptr ? running->Name().Text() : "", c.interruption.runningAfter);
  }
  EXPECT_EQ(KEPHostSession::LiveObjects(), live);
}

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (const sweep::Route& route : sweep::Routes())
    for (const char* hook : route.hooks)
      for (const Interruption& interruption : kInterruptions)
        cases.push_back({route, hook, interruption});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryHook, CancelledFromAHook, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Case>& i) {
                           return std::string(i.param.route.name) + "_" + i.param.hook + "_" +
                                  i.param.interruption.name;
                         });

}  // namespace
