// Every failing platform call of every route made to fail in turn. A route is first run as it is,
// listing the calls of failable platform operations it makes from the command's own creation on;
// then, for each listed call, once with that call failing with E_FAIL and no result, and once with
// E_FAIL together with its object (an operation without a status then runs as usual). Each must end
// without a crash or a sanitizer report, with the command either ended or waiting (and then ended
// by the engine's cancellation), and with the live-object count back where it began once its
// session is over.
#include "KEPFaults.h"
#include "SweepClients.h"

#include <gtest/gtest.h>

#include <iostream>
#include <map>

namespace {

struct Totals {
  long routes = 0;
  long failurePoints = 0;
  long waited = 0;                         // failing runs after which the command still waited
  std::map<std::string, long> operations;  // failure points per operation
};
Totals g_totals;

class SweepReport : public testing::Environment {
 public:
  void TearDown() override {
    std::cout << "[ sweep    ] operation failures: " << g_totals.routes << " routes, "
              << g_totals.failurePoints << " failure points, " << g_totals.waited
              << " runs left waiting and cancelled" << std::endl;
    for (const auto& [operation, points] : g_totals.operations)
      std::cout << "[ sweep    ]   " << operation << ": " << points << std::endl;
  }
};
const testing::Environment* const g_report = testing::AddGlobalTestEnvironment(new SweepReport);

/// The failable calls a route makes when none fails, in order, and whether it ends.
std::vector<std::string> ListCalls(const sweep::Route& route, bool& ended) {
  const auto owned = OpenSession();
  KEPHostSession& session = *owned;
  FurnishBike(session);
  session.Faults().ListFailableCalls(true);
  sweep::Run(session, route, route.make({}));
  ended = session.Running() == nullptr;
  return session.Faults().FailableCalls();
}

class OperationFailureSweep : public testing::TestWithParam<sweep::Route> {};

TEST_P(OperationFailureSweep, EveryFailingCallEndsOrWaitsAndLeavesNothingBehind) {
  const sweep::Route& route = GetParam();
  const long liveBefore = KEPBaseUnknown::LiveObjects();
  bool ended = false;
  const std::vector<std::string> calls = ListCalls(route, ended);
  EXPECT_TRUE(ended) << "without a fault the route ends its command";
  ASSERT_FALSE(calls.empty()) << "every route asks the platform for something that may fail";
  ASSERT_EQ(KEPBaseUnknown::LiveObjects(), liveBefore);
  ++g_totals.routes;

  std::map<std::string, long> seen;  // calls of each operation so far
  for (const std::string& operation : calls) {
    const long k = ++seen[operation];
    for (const KEPFailure::Result result : {KEPFailure::Result::Null, KEPFailure::Result::Object}) {
      SCOPED_TRACE("call " + std::to_string(k) + " of " + operation + " fails, " +
                   (result == KEPFailure::Result::Null ? "no result" : "with its object"));
      {
        const auto owned = OpenSession();
        KEPHostSession& session = *owned;
        FurnishBike(session);
        session.Faults().FailCall(operation, k, {E_FAIL, result});
        sweep::Run(session, route, route.make({}));
        EXPECT_EQ(session.Faults().PendingFailures(), 0u) << "the failing call was reached";
        if (session.Running() != nullptr) {
          ++g_totals.waited;
          session.CancelRunning();
          EXPECT_EQ(session.Running(), nullptr)
              << "the engine's cancellation ends a waiting command";
        }
      }
      ASSERT_EQ(KEPBaseUnknown::LiveObjects(), liveBefore)
          << "platform objects leaked (positive) or destroyed twice (negative)";
    }
    ++g_totals.failurePoints;
    ++g_totals.operations[operation];
  }
}

INSTANTIATE_TEST_SUITE_P(Routes, OperationFailureSweep, testing::ValuesIn(sweep::Routes()),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
