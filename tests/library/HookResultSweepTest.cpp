// Every status-returning hook of every class, on every route that reaches it, answering S_OK,
// E_FAIL and E_NOTIMPL, with and without the end message written. The command's course is the
// same in each: the journal, once the message box's own lines are set aside and the objects are
// numbered in order of appearance, equals that of the same route with every hook answering S_OK.
// Only the message shown differs, and, where a status decides something, what the table below
// says:
// - the status of TreatASelection / TreatASecondSelection is the truth value of the action that
//   calls it (1 for a success, 0 for a failure), on the routes that name it in `truthHooks`;
// - a failing GetComponentInfo leaves the chooser without a type list (no SetComponentTypes).
#include "KEPBaseUnknown_var.h"
#include "SweepClients.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>

namespace {

struct Decision {
  const char* hook;
  const char* droppedOnFailure;  // a journal fragment whose lines are gone when the hook fails
};
const Decision kDecisions[] = {{"GetComponentInfo", "::SetComponentTypes("}};

struct Observed {
  std::vector<std::string> skeleton;
  std::vector<int> truths;                      // the last action's truth value after each step
  std::vector<std::vector<std::string>> steps;  // the journal lines of each step
  std::vector<std::string> boxes;               // texts of the message boxes shown
  bool ended = false;
};

/// Lines of the message box, and of the meta-object registry (whose lookups depend on what the
/// process looked up before, not on the command).
bool IsSetAside(const std::string& line) {
  for (const char* fragment :
       {"KEPApplicationFrame::GetFrame()", "::GetApplicationDocument()", "KEPDlgNotify", "Notif#",
        "::MetaObject()", "KEPMetaClass", "fct_RetrieveMetaObject("})
    if (line.find(fragment) != std::string::npos) return true;
  return false;
}

/// The journal without the lines set aside, objects renumbered in order of appearance, so
/// that two runs compare line for line whatever serials their objects took.
std::vector<std::string> Skeleton(const std::vector<std::string>& journal) {
  static const std::regex serial("#([0-9]+)");
  std::map<std::string, int> numbers;
  std::vector<std::string> lines;
  for (const std::string& line : journal) {
    if (IsSetAside(line)) continue;
    std::string out;
    auto last = line.cbegin();
    for (std::sregex_iterator it(line.begin(), line.end(), serial), end; it != end; ++it) {
      out.append(last, line.cbegin() + it->position());
      auto [entry, added] = numbers.try_emplace(it->str(), static_cast<int>(numbers.size()) + 1);
      out += "#" + std::to_string(entry->second);
      last = line.cbegin() + it->position() + it->length();
    }
    out.append(last, line.cend());
    // The truth value of an action is what a status decides: it is compared step by step below.
    if (out.find("::Action(Act") != std::string::npos) out = out.substr(0, out.rfind(" -> "));
    lines.push_back(std::move(out));
  }
  return lines;
}

sweep::HookPlan PlanOf(const char* hook, HRESULT status, bool message) {
  sweep::HookPlan plan;
  plan.hook = hook;
  plan.status = status;
  plan.writesMessage = message;
  return plan;
}

Observed Observe(const sweep::Route& route, const sweep::HookPlan& plan) {
  Observed seen;
  const auto owned = OpenSession();
  KEPHostSession& session = *owned;
  FurnishBike(session);
  session.SetJournal(true);
  session.ClearJournal();
  {
    KEPCommand* command = route.make(plan);
    KEPBaseUnknown_var hold(command);  // the truth values are read after the command has ended
    const auto* state = dynamic_cast<const KEPStateCommand*>(command);
    std::size_t from = 0;
    sweep::Run(session, route, command, [&] {
      seen.truths.push_back(state != nullptr ? state->LastActionResult() : -1);
      const auto& journal = session.Journal();
      seen.steps.emplace_back(journal.begin() + static_cast<long>(from), journal.end());
      from = journal.size();
    });
    seen.ended = session.Running() == nullptr;
  }
  seen.skeleton = Skeleton(session.Journal());
  for (const KEPMessageBoxRecord& box : session.Observers().MessageBoxes())
    seen.boxes.push_back(box.text);
  return seen;
}

::testing::AssertionResult SameLines(const std::vector<std::string>& seen,
                                     const std::vector<std::string>& expected) {
  std::size_t i = 0;
  while (i < seen.size() && i < expected.size() && seen[i] == expected[i]) ++i;
  if (i == seen.size() && i == expected.size()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "journals part at line " << i
         << ":\n  seen:     " << (i < seen.size() ? seen[i] : "(end)")
         << "\n  expected: " << (i < expected.size() ? expected[i] : "(end)");
}

struct Case {
  std::size_t route;
  const char* hook;
  HRESULT status;
  bool message;
};

std::string StatusName(HRESULT status) {
  return status == S_OK ? "S_OK" : status == E_FAIL ? "E_FAIL" : "E_NOTIMPL";
}

std::string CaseName(const Case& c) {
  return std::string(sweep::Routes()[c.route].name) + "_" + c.hook + "_" + StatusName(c.status) +
         (c.message ? "_Message" : "_Silent");
}
void PrintTo(const Case& c, std::ostream* os) { *os << CaseName(c); }

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (std::size_t r = 0; r < sweep::Routes().size(); ++r)
    for (const char* hook : sweep::Routes()[r].hooks)
      for (HRESULT status : {S_OK, E_FAIL, E_NOTIMPL})
        for (bool message : {true, false}) cases.push_back({r, hook, status, message});
  return cases;
}

bool Names(const std::vector<const char*>& hooks, const char* hook) {
  for (const char* h : hooks)
    if (std::string(h) == hook) return true;
  return false;
}

class HookResultSweep : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override { _liveBefore = KEPBaseUnknown::LiveObjects(); }
  void TearDown() override { EXPECT_EQ(KEPBaseUnknown::LiveObjects(), _liveBefore); }

 private:
  long _liveBefore = 0;
};

TEST_P(HookResultSweep, TheCourseIsTheSameOnlyTheMessageAndTheDecidedStepsDiffer) {
  const Case& c = GetParam();
  const sweep::Route& route = sweep::Routes()[c.route];
  const Observed reference = Observe(route, PlanOf(nullptr, S_OK, c.message));
  const Observed seen = Observe(route, PlanOf(c.hook, c.status, c.message));
  const bool fails = c.status < 0;

  ASSERT_GT(CountLines(seen.skeleton, std::string("::") + c.hook + "("), 0)
      << "the route reaches " << c.hook;
  EXPECT_TRUE(reference.ended && seen.ended) << "every route ends its command";

  std::vector<std::string> expected = reference.skeleton;
  for (const Decision& decision : kDecisions)
    if (fails && std::string(decision.hook) == c.hook) {
      EXPECT_GT(CountLines(expected, decision.droppedOnFailure), 0);
      std::erase_if(expected, [&](const std::string& line) {
        return line.find(decision.droppedOnFailure) != std::string::npos;
      });
    }
  EXPECT_TRUE(SameLines(seen.skeleton, expected));
  EXPECT_EQ(seen.boxes, reference.boxes) << "the message is the hook's text, whatever its status";
  const bool closes = Names(route.hooks, "Finalize") || Names(route.hooks, "Cancel");
  EXPECT_EQ(seen.boxes.size(), c.message && closes ? 1u : 0u);

  std::vector<int> truths = reference.truths;
  if (Names(route.truthHooks, c.hook))
    for (std::size_t i = 0; i < truths.size(); ++i)
      if (CountLines(seen.steps[i], std::string("::") + c.hook + "(") > 0)
        truths[i] = fails ? 0 : 1;
  EXPECT_EQ(seen.truths, truths) << "the action's truth value after each step";
}

INSTANTIATE_TEST_SUITE_P(Hooks, HookResultSweep, testing::ValuesIn(Cases()),
                         [](const auto& i) { return CaseName(i.param); });

// The sweep above would pass vacuously if no run reached a deciding status: show each one once.
TEST(HookResultDecisions, AFailingTreatASelectionMakesItsActionFalse) {
  const long liveBefore = KEPBaseUnknown::LiveObjects();
  for (const sweep::Route& route : sweep::Routes()) {
    if (std::string(route.name) != "OnePick") continue;
    EXPECT_EQ(Observe(route, PlanOf("TreatASelection", E_FAIL, true)).truths.back(), 0);
    EXPECT_EQ(Observe(route, PlanOf("TreatASelection", S_OK, true)).truths.back(), 1);
  }
  EXPECT_EQ(KEPBaseUnknown::LiveObjects(), liveBefore);
}

}  // namespace
