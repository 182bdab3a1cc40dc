// Plugins that give up halfway through their registration: whether by a failing status or by an
// exception, the program stops with an error naming the plugin and what went wrong, and the
// session gives back the header and the starter already registered.
#include "KEPHostSession.h"
#include "PluginLoader.h"
#include "ProductData.h"
#include "Programs.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

struct PartialCase {
  const char* name;
  const char* plugin;
  const char* error;
};

void PrintTo(const PartialCase& c, std::ostream* os) { *os << c.name; }

class KepnavPartialRegistration : public testing::TestWithParam<PartialCase> {};

TEST_P(KepnavPartialRegistration, IsAnErrorAndLeavesNothingBehind) {
  const long liveBefore = KEPHostSession::LiveObjects();
  auto loaded = kepnav::LoadPlugin(GetParam().plugin);
  ASSERT_TRUE(loaded.plugin) << *loaded.error;
  kepnav::ProgramOptions options;
  options.plugin = *loaded.plugin;
  options.data = &kepnav::DefaultProductData();
  std::ostringstream out, err;
  EXPECT_EQ(kepnav::PrintMenu(options, out, err), 2);
  EXPECT_NE(err.str().find(GetParam().error), std::string::npos) << err.str();
  EXPECT_NE(err.str().find(GetParam().plugin), std::string::npos) << "names the plugin";
  EXPECT_EQ(out.str(), "") << "no menu of a half-registered plugin";
  EXPECT_EQ(KEPHostSession::LiveObjects(), liveBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, KepnavPartialRegistration,
    testing::Values(
        PartialCase{"FailingStatus", KEPNAV_PARTIAL_FAIL_PLUGIN, "failed with status 0x80004005"},
        PartialCase{"Exception", KEPNAV_PARTIAL_THROW_PLUGIN,
                    "KepnavRegisterCommands failed: the command catalogue cannot be reached"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(KepnavPluginPath, ADirectoryIsNoPlugin) {
  auto loaded = kepnav::LoadPlugin(".");
  ASSERT_TRUE(loaded.error);
  EXPECT_NE(loaded.error->find("no such plugin file"), std::string::npos) << *loaded.error;
}

}  // namespace
