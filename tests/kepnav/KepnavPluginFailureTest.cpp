// Plugins that give up halfway through their registration: whether by a failing status, by an
// exception or by asking for a header name already taken, the program stops with an error naming
// the plugin and what went wrong, and the session gives back the header and the starter already
// registered.
#include "KEPCommandHeader.h"
#include "KEPHostSession.h"
#include "PluginLoader.h"
#include "ProductData.h"
#include "Programs.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

// Runs kepnav::PrintMenu over plugins whose registration breaks off, and expects exit code 2, an
// error text on err and nothing on out. One parameterised suite takes a single plugin that fails
// by status or exception; the other takes a list whose last plugin asks for a header name already
// in use. LoadPlugin has to succeed for each plugin first, so the failure under test is that of
// registering, not of loading. The live object count is read before loading and compared at the
// end.
struct PartialCase {
  const char* name;
  const char* plugin;
  const char* error;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PartialCase; without it a failing case is printed as raw bytes.
void PrintTo(const PartialCase& c, std::ostream* os) { *os << c.name; }

class KepnavPartialRegistration : public testing::TestWithParam<PartialCase> {};

TEST_P(KepnavPartialRegistration, IsAnErrorAndLeavesNothingBehind) {
  // Only the difference counts, so objects that already live in the process do not disturb the
  // result.
  const long liveBefore = KEPHostSession::LiveObjects();
  auto loaded = kepnav::LoadPlugin(GetParam().plugin);
  ASSERT_TRUE(loaded.plugin) << *loaded.error;
  kepnav::ProgramOptions options;
  options.plugins = {*loaded.plugin};
  options.data = &kepnav::DefaultProductData();
  std::ostringstream out, err;
  EXPECT_EQ(kepnav::PrintMenu(options, out, err), 2);
  EXPECT_NE(err.str().find(GetParam().error), std::string::npos) << err.str();
  // Looked for apart from the error text, because this test does not fix where in the message the
  // path stands.
  EXPECT_NE(err.str().find(GetParam().plugin), std::string::npos) << "names the plugin";
  EXPECT_EQ(out.str(), "") << "no menu of a half-registered plugin";
  EXPECT_EQ(KEPHostSession::LiveObjects(), liveBefore);
}

// GoogleTest takes only letters, digits and underscores in the names made by the lambda, and each
// must be unique in the suite.
INSTANTIATE_TEST_SUITE_P(
    Ways, KepnavPartialRegistration,
    testing::Values(
        PartialCase{"FailingStatus", KEPNAV_PARTIAL_FAIL_PLUGIN, "failed with status 0x80004005"},
        PartialCase{"Exception", KEPNAV_PARTIAL_THROW_PLUGIN,
                    "KepnavRegisterCommands failed: the command catalogue cannot be reached"}),
    [](const auto& i) { return std::string(i.param.name); });

struct ClashCase {
  const char* name;
  std::vector<const char*> plugins;  // loaded in this order; the last one clashes
  const char* error;                 // after the last plugin's path
  const char* first;                 // the plugin that has the header, named too; null: the last
};

void PrintTo(const ClashCase& c, std::ostream* os) { *os << c.name; }

class KepnavHeaderClash : public testing::TestWithParam<ClashCase> {};

TEST_P(KepnavHeaderClash, RefusesThePluginNamingBoth) {
  const ClashCase& c = GetParam();
  const long liveBefore = KEPHostSession::LiveObjects();
  kepnav::ProgramOptions options;
  for (const char* path : c.plugins) {
    auto loaded = kepnav::LoadPlugin(path);
    ASSERT_TRUE(loaded.plugin) << *loaded.error;
    options.plugins.push_back(*loaded.plugin);
  }
  options.data = &kepnav::DefaultProductData();
  std::ostringstream out, err;
  EXPECT_EQ(kepnav::PrintMenu(options, out, err), 2);
  const std::string expected = std::string(c.plugins.back()) + ": " + c.error;
  EXPECT_NE(err.str().find(expected), std::string::npos) << err.str();
  // Null in OnePluginTwice, where the plugin clashes with itself and there is no other to name.
  if (c.first) {
    EXPECT_NE(err.str().find(std::string("the plugin ") + c.first + " registered it first"),
              std::string::npos)
        << err.str();
  }
  EXPECT_EQ(out.str(), "") << "no menu of a half-registered plugin";
  // Names() takes no session, so a header left registered would still be listed here after
  // PrintMenu has returned.
  EXPECT_TRUE(KEPCommandHeader::Names().empty()) << "every header given back";
  EXPECT_EQ(KEPHostSession::LiveObjects(), liveBefore);
}

// In TheSamplesHeader a plugin without part in the clash is loaded between the two, so the error
// must name the real holder of the header, not simply the plugin loaded before.
INSTANTIATE_TEST_SUITE_P(
    Ways, KepnavHeaderClash,
    testing::Values(ClashCase{"TwoPluginsOneHeader",
                              {KEPNAV_EXTRA_PLUGIN, KEPNAV_CLASH_ECHO_PLUGIN},
                              "the command header \"EchoHdr\" is taken",
                              KEPNAV_EXTRA_PLUGIN},
                    ClashCase{
                        "TheSamplesHeader",
                        {KEPNAV_SAMPLES_PLUGIN, KEPNAV_SECOND_PLUGIN, KEPNAV_CLASH_SAMPLE_PLUGIN},
                        "the command header \"CountPartsHdr\" is taken",
                        KEPNAV_SAMPLES_PLUGIN},
                    ClashCase{"OnePluginTwice",
                              {KEPNAV_CLASH_TWICE_PLUGIN},
                              "the plugin registers the command header \"ClashOwnHdr\" twice",
                              nullptr}),
    [](const auto& i) { return std::string(i.param.name); });

// The path "." exists, so a mere check for existence would let it through.
TEST(KepnavPluginPath, ADirectoryIsNoPlugin) {
  auto loaded = kepnav::LoadPlugin(".");
  ASSERT_TRUE(loaded.error);
  EXPECT_NE(loaded.error->find("no such plugin file"), std::string::npos) << *loaded.error;
}

}  // namespace
