// The sample sessions of kepnav with the sample commands, each run once to count the platform
// allocations its steps make, then once for every k with the k-th failing. Expectations of the
// script may then fail (a missing dialog shows no box); what must hold is that no run crashes or
// trips a sanitizer, that every step gives an outcome, and that the live-object count is back to
// its start once the session is over. The same for every call of a failable platform operation,
// listed in a first run and failed in turn with E_FAIL and no result. The plugin's registration is
// swept the same way: a failed allocation there must give a failing status or a smaller menu,
// never a crash.
#include "KEPBaseUnknown.h"
#include "KEPFaults.h"
#include "KEPHostSession.h"
#include "PluginLoader.h"
#include "ProductData.h"
#include "SessionHost.h"
#include "SessionRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const fs::path kSessions =
    fs::path(__FILE__).parent_path().parent_path().parent_path() / "examples/sessions";

kepnav::SessionScript Script(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  kepnav::InputResult<kepnav::SessionScript> parsed =
      kepnav::ParseSession(text.str(), file.string());
  return parsed.value ? std::move(*parsed.value) : kepnav::SessionScript{};
}

/// Runs the script in a fresh session, with the faults that `arm` sets after the registration;
/// the allocations made meanwhile. `after` looks at the faults once the script has run.
long RunArmed(const kepnav::Plugin& plugin, const kepnav::SessionScript& script,
              const std::function<void(KEPFaults&)>& arm,
              const std::function<void(KEPFaults&)>& after = {}) {
  kepnav::SessionHost host({plugin});
  if (host.Open(&kepnav::DefaultProductData())) return -1;
  host.Session().SetJournal(false);  // transcripts are not looked at
  kepnav::SessionRunner runner(
      host, [](const kepnav::SessionStep&, std::string_view) { return kepnav::DataResult{}; },
      false);
  arm(host.Session().Faults());
  const long from = KEPAllocationCounter::Count();
  std::vector<kepnav::Event> events;
  for (const kepnav::SessionStep& step : script.steps) {
    events.clear();
    runner.Run(step, script.file, events);
  }
  if (after) after(host.Session().Faults());
  return KEPAllocationCounter::Count() - from;
}

/// The same with the `failAt`-th allocation failing (0: none).
long RunWithFault(const kepnav::Plugin& plugin, const kepnav::SessionScript& script, long failAt) {
  return RunArmed(plugin, script,
                  [failAt](KEPFaults& faults) { faults.failAllocationAt = failAt; });
}

class KepnavSessionAllocationSweep : public testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    auto loaded = kepnav::LoadPlugin(KEPNAV_SAMPLES_PLUGIN);
    ASSERT_TRUE(loaded.plugin) << *loaded.error;
    _plugin = *loaded.plugin;
    _liveBefore = KEPBaseUnknown::LiveObjects();
  }
  void TearDown() override { EXPECT_EQ(KEPBaseUnknown::LiveObjects(), _liveBefore); }

  kepnav::Plugin _plugin;
  long _liveBefore = 0;
};

TEST_P(KepnavSessionAllocationSweep, EveryFailurePointEndsCleanly) {
  const kepnav::SessionScript script = Script(kSessions / GetParam());
  ASSERT_FALSE(script.steps.empty());
  const long allocations = RunWithFault(_plugin, script, 0);
  ASSERT_GT(allocations, 0);
  ASSERT_EQ(KEPBaseUnknown::LiveObjects(), _liveBefore);
  for (long k = 1; k <= allocations; ++k) {
    SCOPED_TRACE(GetParam() + ": allocation " + std::to_string(k) + " of " +
                 std::to_string(allocations) + " fails");
    RunWithFault(_plugin, script, k);
    ASSERT_EQ(KEPBaseUnknown::LiveObjects(), _liveBefore);
  }
  std::cout << "[ sweep    ] " << GetParam() << ": " << allocations + 1 << " runs, " << allocations
            << " failure points" << std::endl;
}

TEST_P(KepnavSessionAllocationSweep, EveryFailingOperationEndsCleanly) {
  const kepnav::SessionScript script = Script(kSessions / GetParam());
  ASSERT_FALSE(script.steps.empty());
  std::vector<std::string> calls;
  RunArmed(
      _plugin, script, [](KEPFaults& faults) { faults.ListFailableCalls(true); },
      [&](KEPFaults& faults) { calls = faults.FailableCalls(); });
  ASSERT_FALSE(calls.empty());
  ASSERT_EQ(KEPBaseUnknown::LiveObjects(), _liveBefore);
  std::map<std::string, long> seen;
  for (const std::string& operation : calls) {
    const long k = ++seen[operation];
    SCOPED_TRACE(GetParam() + ": call " + std::to_string(k) + " of " + operation + " fails");
    RunArmed(
        _plugin, script,
        [&](KEPFaults& faults) {
          faults.FailCall(operation, k, {E_FAIL, KEPFailure::Result::Null});
        },
        [](KEPFaults& faults) { EXPECT_EQ(faults.PendingFailures(), 0u) << "it was reached"; });
    ASSERT_EQ(KEPBaseUnknown::LiveObjects(), _liveBefore);
  }
  std::cout << "[ sweep    ] " << GetParam() << ": " << calls.size() << " failing operation calls"
            << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Samples, KepnavSessionAllocationSweep,
                         testing::Values("tour.kepsession", "cancel.kepsession",
                                         "guard-refuses.kepsession", "nothing-chosen.kepsession",
                                         "edit-product.kepsession", "pick-by-ray.kepsession",
                                         "undo.kepsession", "mass-properties.kepsession"),
                         [](const auto& i) {
                           std::string name = i.param.substr(0, i.param.find('.'));
                           std::erase(name, '-');
                           return name;
                         });

TEST_F(KepnavSessionAllocationSweep, EveryFailurePointOfTheRegistrationEndsCleanly) {
  long allocations = 0;
  {
    kepnav::SessionHost host({_plugin});
    const long from = KEPAllocationCounter::Count();
    ASSERT_FALSE(host.Open(&kepnav::DefaultProductData()));
    allocations = KEPAllocationCounter::Count() - from;
  }
  ASSERT_GT(allocations, 0) << "the starters and separators of the menu";
  for (long k = 1; k <= allocations; ++k) {
    SCOPED_TRACE("registration allocation " + std::to_string(k) + " fails");
    {
      kepnav::SessionHost host({_plugin});
      host.Session().Faults().failAllocationAt = k;
      (void)host.Open(&kepnav::DefaultProductData());  // a status or a smaller menu
      (void)host.Menu();
    }
    ASSERT_EQ(KEPBaseUnknown::LiveObjects(), _liveBefore);
  }
  std::cout << "[ sweep    ] registration: " << allocations + 1 << " runs, " << allocations
            << " failure points" << std::endl;
}

}  // namespace
