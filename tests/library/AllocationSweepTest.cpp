// Every platform allocation of every route made to fail in turn. A route is first run as it is, to
// count the allocations it makes from the command's own on; then once for each k, with the k-th
// failing. Each run must end without a crash or a sanitizer report, with the command either ended
// or waiting (and then ended by the engine's cancellation, with no closing hook run), and with the
// live-object count back where it began once its session is over.
#include "KEPFaults.h"
#include "SweepClients.h"

#include <gtest/gtest.h>

#include <iostream>

namespace {

struct Totals {
  long routes = 0;
  long runs = 0;
  long failurePoints = 0;
  long waited = 0;  // failing runs after which the command still waited
};
Totals g_totals;

class SweepReport : public testing::Environment {
 public:
  void TearDown() override {
    std::cout << "[ sweep    ] allocation failures: " << g_totals.routes << " routes, "
              << g_totals.runs << " runs, " << g_totals.failurePoints << " failure points, "
              << g_totals.waited << " runs left waiting and cancelled" << std::endl;
  }
};
const testing::Environment* const g_report = testing::AddGlobalTestEnvironment(new SweepReport);

/// The allocations a route makes when none fails, and whether it ends.
long CountAllocations(const sweep::Route& route, bool& ended) {
  const auto owned = OpenSession();
  KEPHostSession& session = *owned;
  FurnishBike(session);
  const long from = KEPAllocationCounter::Count();
  sweep::Run(session, route, route.make({}));
  ended = session.Running() == nullptr;
  return KEPAllocationCounter::Count() - from;
}

bool ClosingHookRan(const std::vector<std::string>& journal) {
  return CountLines(journal, "::Finalize(") + CountLines(journal, "::Cancel()") > 0;
}

class AllocationSweep : public testing::TestWithParam<sweep::Route> {};

TEST_P(AllocationSweep, EveryFailurePointEndsOrWaitsAndLeavesNothingBehind) {
  const sweep::Route& route = GetParam();
  const long liveBefore = KEPBaseUnknown::LiveObjects();
  bool ended = false;
  const long allocations = CountAllocations(route, ended);
  EXPECT_TRUE(ended) << "without a fault the route ends its command";
  ASSERT_GT(allocations, 0) << "at least the command itself is allocated";
  ASSERT_EQ(KEPBaseUnknown::LiveObjects(), liveBefore);
  ++g_totals.routes;
  g_totals.failurePoints += allocations;

  for (long k = 1; k <= allocations; ++k) {
    SCOPED_TRACE("allocation " + std::to_string(k) + " of " + std::to_string(allocations) +
                 " fails");
    {
      const auto owned = OpenSession();
      KEPHostSession& session = *owned;
      session.SetJournal(true);
      FurnishBike(session);
      session.Faults().failAllocationAt = k;
      sweep::Run(session, route, route.make({}));
      EXPECT_EQ(session.Faults().failAllocationAt, 0) << "the failing allocation was reached";
      if (session.Running() != nullptr) {
        ++g_totals.waited;
        EXPECT_FALSE(ClosingHookRan(session.Journal()))
            << "a command whose closing hook ran has ended";
        session.CancelRunning();
        EXPECT_EQ(session.Running(), nullptr) << "the engine's cancellation ends a waiting command";
      }
    }
    ++g_totals.runs;
    ASSERT_EQ(KEPBaseUnknown::LiveObjects(), liveBefore)
        << "platform objects leaked (positive) or destroyed twice (negative)";
  }
}

INSTANTIATE_TEST_SUITE_P(Routes, AllocationSweep, testing::ValuesIn(sweep::Routes()),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
