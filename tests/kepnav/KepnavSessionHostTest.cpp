// What the host tells when a name given to start or click a command does not lead to one: the
// error names what was asked, and nothing was clicked or started for it.
#include "KEPHostSession.h"
#include "PluginLoader.h"
#include "ProductData.h"
#include "SessionHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// One way to ask the host for a command. The lambdas capture nothing, so they convert to a plain
// function pointer; start gives back an empty optional on success, else the error text.
struct StartCase {
  const char* name;
  std::optional<std::string> (*start)(kepnav::SessionHost&);
  const char* error;  // null: the command starts
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class HostStart : public testing::TestWithParam<StartCase> {
 protected:
  void SetUp() override {
    // Counted before the plugin is loaded and the host built, so that TearDown compares against a
    // state without either.
    _liveBefore = KEPHostSession::LiveObjects();
    auto samples = kepnav::LoadPlugin(KEPNAV_SAMPLES_PLUGIN);
    ASSERT_TRUE(samples.plugin) << *samples.error;
    _host = std::make_unique<kepnav::SessionHost>(std::vector{*samples.plugin}, true);
    ASSERT_FALSE(_host->Open(&kepnav::DefaultProductData()));
  }
  void TearDown() override {
    // The host has to go before the count, as the objects its session still holds would be counted
    // as left over.
    _host.reset();
    EXPECT_EQ(KEPHostSession::LiveObjects(), _liveBefore);
  }

  std::unique_ptr<kepnav::SessionHost> _host;
  long _liveBefore = 0;
};

TEST_P(HostStart, NamesWhatWasAskedAndStartsNothingForIt) {
  KEPHostSession& session = _host->Session();
  // Drops what was journalled up to here, so that an entry found at the end can only come from the
  // start under test.
  session.ClearJournal();
  const std::optional<std::string> problem = GetParam().start(*_host);
  if (GetParam().error == nullptr) {
    // The streamed part is evaluated only when the check fails, so the empty optional is not
    // dereferenced on success; the same holds for front() on the empty journal below.
    EXPECT_FALSE(problem) << *problem;
    EXPECT_NE(session.Running(), nullptr);
    session.CancelRunning();
    return;
  }
  ASSERT_TRUE(problem);
  // Only a part of the message is compared: the expected text stops at "(known: ", before the
  // names that depend on the plugin.
  EXPECT_NE(problem->find(GetParam().error), std::string::npos) << *problem;
  EXPECT_EQ(session.Running(), nullptr);
  EXPECT_TRUE(session.Journal().empty()) << "no event ran: " << session.Journal().front();
}

INSTANTIATE_TEST_SUITE_P(
    Names, HostStart,
    testing::Values(StartCase{"Starter",
                              [](kepnav::SessionHost& h) { return h.ClickStarter("SettingsStr"); },
                              nullptr},
                    StartCase{"UnknownStarter",
                              [](kepnav::SessionHost& h) { return h.ClickStarter("NoSuchStr"); },
                              "no starter \"NoSuchStr\" in the menu and toolbar tree (known: "},
                    StartCase{"Header",
                              [](kepnav::SessionHost& h) { return h.StartHeader("SettingsHdr"); },
                              nullptr},
                    StartCase{"UnknownHeader",
                              [](kepnav::SessionHost& h) { return h.StartHeader("NoSuchHdr"); },
                              "no command header \"NoSuchHdr\" is registered (known: "}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
