// Exceptions from client code. Every hook call that a route makes throws in turn (each occurrence
// of each hook, a standard exception and, once per route, one of another type): the engine catches
// it at the boundary of the event, ends the command as a cancellation would and reports it once
// (journal line and ClientExceptions), nothing leaks, nothing is destroyed twice, and the session
// takes the next command. Then the cases that the routes do not reach: a command factory, the
// engine's cancellation throwing while it ends a command that threw, and a guard hook.
#include "KEPAcquisitionFilter.h"
#include "KEPCmdStarter.h"
#include "KEPCommandEngine.h"
#include "KEPDialogState.h"
#include "KEPPathElementAgent.h"
#include "KEPStateCommand.h"
#include "KEPVALGenericCmdServices.h"
#include "SweepClients.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>

namespace {

const std::set<std::string>& ClientHooks() {
  static const std::set<std::string> hooks = {
      "TreatASelection", "TreatASecondSelection", "Finalize", "Cancel", "BuildDialog",
      "GetTitle",        "GetComponentInfo"};
  return hooks;
}

/// The hook calls that the client `subject` noted, in order (the engine's own Cancel(null, null)
/// is not one of them).
std::vector<std::string> HookCalls(const std::vector<std::string>& journal,
                                   const std::string& subject) {
  std::vector<std::string> calls;
  const std::string prefix = subject + "::";
  for (const std::string& line : journal) {
    if (line.rfind(prefix, 0) != 0 || line.find("(null, null)") != std::string::npos) continue;
    const std::string hook = line.substr(prefix.size(), line.find('(') - prefix.size());
    if (ClientHooks().count(hook) != 0) calls.push_back(hook);
  }
  return calls;
}

struct Outcome {
  std::vector<std::string> hooks;  // the hook calls noted
  std::vector<KEPClientException> thrown;
  std::vector<std::string> journal;
  std::string command;  // the command's journal name
  bool ended = false;
  bool nextCommandRuns = false;
  long leaked = 0;
};

/// Plays the route in a session of its own; `hook`, when given, throws at its `occurrence`-th call.
Outcome Play(const sweep::Route& route, const std::string& hook = "", int occurrence = 1,
             bool standard = true) {
  Outcome seen;
  const long before = KEPBaseUnknown::LiveObjects();
  {
    const auto owned = OpenSession();
    KEPHostSession& session = *owned;
    FurnishBike(session);
    session.SetJournal(true);
    ThrowInHook(hook, occurrence, standard);
    KEPCommand* command = route.make({});
    seen.command = Id(command);
    sweep::Run(session, route, command);
    ThrowInHook("");
    seen.ended = session.Running() == nullptr;
    seen.journal = session.Journal();
    seen.hooks = HookCalls(seen.journal, seen.command);
    seen.thrown = session.Engine().TakeClientExceptions();
    // The session goes on: a further command starts and waits for its pick.
    session.Picks().Select({});
    session.Start(new sweep::ReviewPart({}));
    seen.nextCommandRuns = session.Running() != nullptr;
    session.CancelRunning();
  }
  seen.leaked = KEPBaseUnknown::LiveObjects() - before;
  return seen;
}

class ExceptionSweep : public testing::TestWithParam<std::size_t> {};

TEST_P(ExceptionSweep, EveryHookCallThrowsInTurnAndTheCommandEndsCleanly) {
  const sweep::Route& route = sweep::Routes()[GetParam()];
  const Outcome clean = Play(route);
  ASSERT_TRUE(clean.thrown.empty());
  ASSERT_EQ(clean.leaked, 0);
  ASSERT_GE(clean.hooks.size(), route.hooks.size())
      << "the sweep sees every hook the route reaches";
  std::map<std::string, int> occurrences;
  for (const std::string& hook : clean.hooks) {
    const int occurrence = ++occurrences[hook];
    SCOPED_TRACE(hook + " #" + std::to_string(occurrence));
    const Outcome seen = Play(route, hook, occurrence);
    ASSERT_EQ(seen.thrown.size(), 1U);
    EXPECT_EQ(seen.thrown[0].what, hook + " threw");
    EXPECT_TRUE(seen.thrown[0].ended);
    EXPECT_EQ(seen.thrown[0].command, seen.command.substr(0, seen.command.find('#')));
    EXPECT_EQ(CountLines(seen.journal, "KEPCommandEngine::ClientException(" + seen.command +
                                           ", \"" + hook + " threw\")"),
              1);
    EXPECT_EQ(CountLines(seen.journal, "KEPCommandEngine::End(" + seen.command + ")"), 1);
    EXPECT_TRUE(seen.ended) << "the command is ended";
    EXPECT_TRUE(seen.nextCommandRuns) << "the session takes the next command";
    EXPECT_EQ(seen.leaked, 0) << "platform objects leaked (positive) or destroyed twice (negative)";
    // The route's later steps reach no hook of the ended command.
    EXPECT_EQ(static_cast<std::size_t>(std::count(seen.hooks.begin(), seen.hooks.end(), hook)),
              static_cast<std::size_t>(occurrence));
  }
  RecordProperty("throwing_runs", static_cast<int>(clean.hooks.size()) + 1);
  if (clean.hooks.empty()) return;
  // An exception that is no std::exception is caught and reported all the same.
  const Outcome other = Play(route, clean.hooks.front(), 1, false);
  ASSERT_EQ(other.thrown.size(), 1U);
  EXPECT_EQ(other.thrown[0].what, "unknown exception");
  EXPECT_TRUE(other.ended);
  EXPECT_EQ(other.leaked, 0);
}

INSTANTIATE_TEST_SUITE_P(Routes, ExceptionSweep,
                         testing::Range<std::size_t>(0, sweep::Routes().size()),
                         [](const testing::TestParamInfo<std::size_t>& param) {
                           return std::string(sweep::Routes()[param.param].name);
                         });

class ClientExceptions : public KEPBikeTest {};

TEST_F(ClientExceptions, AThrowingFactoryStartsNothingAndIsReportedUnderItsHeader) {
  Session().Menu().RegisterHeader("BrokenHdr",
                                  []() -> KEPCommand* { throw std::runtime_error("no licence"); });
  KEPCmdAccess* first = nullptr;
  KEPCmdAccess* last = nullptr;
  ASSERT_EQ(KEPVALGenericCmdServices::AddFirstStarter("BrokenHdr", first, last), S_OK);
  ASSERT_EQ(Session().Menu().Root()->AddChild(first, nullptr), S_OK);
  Session().Start(new sweep::ReviewPart({}));
  KEPCommand* running = Session().Running();

  EXPECT_FALSE(Session().Menu().ClickStarter("BrokenStr"));
  const auto thrown = Session().Engine().TakeClientExceptions();
  ASSERT_EQ(thrown.size(), 1U);
  EXPECT_EQ(thrown[0].command, "BrokenHdr");
  EXPECT_EQ(thrown[0].what, "no licence");
  EXPECT_FALSE(thrown[0].ended);
  EXPECT_EQ(Session().Running(), running) << "the command that was running is left alone";
  EXPECT_EQ(CountLines(Journal(), "KEPCommandEngine::ClientException(null, \"no licence\")"), 1);
  Session().CancelRunning();
}

// A client whose engine-side cancellation throws as well: the engine ends the command all the same,
// whether the first exception came from a hook or from that cancellation itself.
class StubbornSettings : public sweep::EditSettings {
 public:
  StubbornSettings() : sweep::EditSettings({}) {}
  using sweep::EditSettings::Cancel;
  KEPStatusChangeRC Cancel(KEPCommand* /*from*/, KEPNotification* /*notification*/) override {
    NoteHook(this, "EngineCancel");
    throw std::runtime_error("cannot cancel");
  }
};

TEST_F(ClientExceptions, ACancellationThatThrowsStillEndsTheCommand) {
  for (const bool fromHook : {true, false}) {
    SCOPED_TRACE(fromHook ? "Finalize threw" : "the engine's cancellation threw");
    auto* command = new StubbornSettings;
    const std::string cmd = Id(command);
    Session().Start(command);
    ASSERT_EQ(Session().Running(), command);
    if (fromHook) {
      ThrowInHook("Finalize");
      Session().Dialogs().PressOK();
    } else {
      Session().CancelRunning();
    }
    EXPECT_EQ(Session().Running(), nullptr);
    EXPECT_EQ(CountLines(Journal(), "KEPCommandEngine::End(" + cmd + ")"), 1);
    EXPECT_EQ(Session().Engine().TakeClientExceptions().size(), 1U)
        << "the exception from the cancellation made by the engine itself is not reported again";
  }
}

// A guard hook that throws: the evaluation stops, the command ends, and the agent's value and the
// picked path are given back (the fixture's count).
class ThrowingGuard : public sweep::ReviewPart {
 public:
  ThrowingGuard() : sweep::ReviewPart({}) {}

 protected:
  unsigned char IsSelectionValid(void* /*data*/) override {
    NoteHook(this, "IsSelectionValid");
    throw std::runtime_error("guard failed");
  }
};

TEST_F(ClientExceptions, AThrowingGuardEndsTheCommandWithoutItsAction) {
  auto* command = new ThrowingGuard;
  const std::string cmd = Id(command);
  Session().Start(command);
  EXPECT_TRUE(Session().Picks().Pick("Bike/Frame"))
      << "the agent took the pick before the guard threw";
  EXPECT_EQ(Session().Running(), nullptr);
  EXPECT_EQ(CountLines(Journal(), cmd + "::TreatASelection("), 0);
  EXPECT_TRUE(
      InOrder(Journal(), {cmd + "::IsSelectionValid()",
                          "KEPCommandEngine::ClientException(" + cmd + ", \"guard failed\")",
                          cmd + "::Cancel(null, null)", "KEPCommandEngine::End(" + cmd + ")"}));
}

// An agent's filter runs client code too: when it throws, the candidate is given back, the agent
// keeps its earlier value, and the command of the agent is ended.
class PickyAgent : public KEPPathElementAgent {
 public:
  PickyAgent() : KEPPathElementAgent("PickyAgent", "Part") {}
  unsigned char Refuse(KEPDialogAgent* /*agent*/, void* /*data*/) {
    throw std::runtime_error("filter failed");
  }
};

class FilteredPick : public KEPStateCommand {
 public:
  FilteredPick() : KEPStateCommand("FilteredPick") {}
  ~FilteredPick() override {
    if (_pAgent != nullptr) _pAgent->RequestDelayedDestruction();
  }
  void BuildGraph() override {
    _pAgent = new PickyAgent;
    _filter = std::make_unique<KEPAcquisitionFilter>(
        _pAgent, static_cast<KEPAcquisitionFilterMethod>(&PickyAgent::Refuse), nullptr);
    _pAgent->SetFilter(_filter.get());
    KEPDialogState* state = GetInitialState("Pick");
    state->AddDialogAgent(_pAgent);
    AddTransition(state, nullptr, IsOutputSetCondition(_pAgent), nullptr);
  }

 private:
  PickyAgent* _pAgent = nullptr;                  // owned
  std::unique_ptr<KEPAcquisitionFilter> _filter;  // ends with the command, before its agent
};

TEST_F(ClientExceptions, AThrowingFilterGivesBackTheCandidateAndEndsTheAgentsCommand) {
  auto* command = new FilteredPick;
  const std::string cmd = Id(command);
  Session().Start(command);
  EXPECT_FALSE(Session().Picks().Pick("Bike/Frame"));
  EXPECT_EQ(Session().Running(), nullptr);
  const auto thrown = Session().Engine().TakeClientExceptions();
  ASSERT_EQ(thrown.size(), 1U);
  EXPECT_EQ(thrown[0].command, "FilteredPick") << "the agent's command, found through its graph";
  EXPECT_EQ(thrown[0].what, "filter failed");
}

}  // namespace
