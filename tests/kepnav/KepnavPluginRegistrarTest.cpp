// What a plugin's registration function can do through kepnav's registrar: the headers it may
// register and what kepnav records of them and of the plugin.
#include "KEPCommandHeader.h"
#include "KEPSessionTest.h"
#include "KEPUnicodeString.h"
#include "KEPVALGenericCmd_OnlyOperation.h"
#include "PluginRegistrar.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Drives kepnav::PluginRegistrar directly, with no plugin file loaded. Each test passes a vector
// of one PluginRecord to a registrar on the session's menu, calls it as a plugin would, and reads
// the outcome from that record. The parameterised test registers TakenHdr before the header of its
// case, so a clash has something to hit, and also compares the record with
// KEPCommandHeader::Names(). NothingCmd only gives the factories a command to make.
class NothingCmd : public KEPVALGenericCmd_OnlyOperation {
 public:
  NothingCmd() : KEPVALGenericCmd_OnlyOperation("Nothing", KEPCommandModeExclusive) {}
};

struct HeaderCase {
  const char* name;
  const char* header;
  // The nullptr of the NoFactory case becomes an empty function, and calling one throws
  // std::bad_function_call; hence the refusal at registration.
  std::function<KEPCommand*()> factory;
  HRESULT status;
  bool clash;  // kepnav refuses the plugin for it
};
void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.name; }

const std::function<KEPCommand*()> kMakes = [] { return new NothingCmd; };

class KepnavRegistrarHeader : public KEPSessionTest,
                              public testing::WithParamInterface<HeaderCase> {};

TEST_P(KepnavRegistrarHeader, IsTakenOrRefusedWithItsStatus) {
  const HeaderCase& c = GetParam();
  std::vector<kepnav::PluginRecord> plugins(1);
  plugins[0].path = "first.so";
  kepnav::PluginRegistrar registrar(Session().Menu(), plugins, 0);
  ASSERT_EQ(registrar.RegisterHeader("TakenHdr", kMakes), S_OK);
  EXPECT_EQ(registrar.RegisterHeader(c.header, c.factory), c.status);
  EXPECT_EQ(registrar.Clash().has_value(), c.clash);
  // Only the chosen branch is evaluated, which matters for NoName: its null header must not reach
  // the std::string constructor. ANewName gives TakenHdr, FreeHdr, which is the order of
  // registration and not of the alphabet.
  const std::vector<std::string> recorded = SUCCEEDED(c.status)
                                                ? std::vector<std::string>{"TakenHdr", c.header}
                                                : std::vector<std::string>{"TakenHdr"};
  EXPECT_EQ(plugins[0].headers, recorded);
  EXPECT_EQ(KEPCommandHeader::Names(), recorded) << "nothing registered that was refused";
}

INSTANTIATE_TEST_SUITE_P(
    Headers, KepnavRegistrarHeader,
    testing::Values(HeaderCase{"ANewName", "FreeHdr", kMakes, S_OK, false},
                    HeaderCase{"NoName", nullptr, kMakes, E_INVALIDARG, false},
                    HeaderCase{"AnEmptyName", "", kMakes, E_INVALIDARG, false},
                    HeaderCase{"NoFactory", "FreeHdr", nullptr, E_INVALIDARG, false},
                    HeaderCase{"ANameTaken", "TakenHdr", kMakes, E_FAIL, true}),
    [](const auto& i) { return std::string(i.param.name); });

// Shares the fixture but is no TEST_P, so GetParam() must not be called here.
TEST_F(KepnavRegistrarHeader, KeepsWhatThePluginToldLastAndNotGivenAsEmpty) {
  std::vector<kepnav::PluginRecord> plugins(1);
  kepnav::PluginRegistrar registrar(Session().Menu(), plugins, 0);
  registrar.Describe({"Old", "0.9", "Someone", "Before"});
  // Replaces the whole description: the null vendor does not leave "Someone" standing from the
  // first call.
  registrar.Describe({"Tools", "1.2", nullptr, "Shelf tools"});
  EXPECT_EQ(plugins[0].name, "Tools");
  EXPECT_EQ(plugins[0].version, "1.2");
  EXPECT_EQ(plugins[0].vendor, "") << "not given";
  EXPECT_EQ(plugins[0].description, "Shelf tools");
}

}  // namespace
