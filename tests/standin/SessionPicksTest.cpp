// Picks and selections by path: each tells a path that does not exist from a pick that no agent
// took, and an action on a missing path is no event at all (no journal line, the command still
// waiting, the selection as it was).
#include "KEPBikeTest.h"
#include "KEPFrmEditor.h"
#include "KEPSO.h"
#include "KEPVALGenericCmd_OneSelThenOperation.h"

#include <gmock/gmock.h>

namespace {

/// Waits for one part.
class OnePart : public KEPVALGenericCmd_OneSelThenOperation {
 public:
  OnePart()
      : KEPVALGenericCmd_OneSelThenOperation("OnePart", "Pick", "Part", 0, 0,
                                             KEPCommandModeExclusive) {}
};

struct PickCase {
  const char* name;
  const char* path;
  bool found;
  bool taken;
};
void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }

class SessionPick : public KEPBikeTest, public testing::WithParamInterface<PickCase> {};

TEST_P(SessionPick, TellsAMissingPathFromARefusal) {
  const PickCase& c = GetParam();
  Session().Start(new OnePart);
  Session().ClearJournal();
  bool found = !c.found;
  EXPECT_EQ(Session().Picks().Pick(c.path, &found), c.taken);
  EXPECT_EQ(found, c.found);
  EXPECT_EQ(CountLines(Journal(), "KEPHostSession::Pick("), c.found ? 1 : 0)
      << "a missing path is no event";
  EXPECT_EQ(Session().Running() == nullptr, c.taken);
}

INSTANTIATE_TEST_SUITE_P(Table, SessionPick,
                         testing::Values(PickCase{"Taken", "Bike/Frame", true, true},
                                         PickCase{"Refused", "Bike/Cockpit", true, false},
                                         PickCase{"Missing", "Bike/Nothing", false, false},
                                         PickCase{"MissingRoot", "Nothing/Frame", false, false},
                                         PickCase{"Nothing", "", true, true}),
                         [](const auto& i) { return std::string(i.param.name); });

using SessionSelect = KEPBikeTest;

TEST_F(SessionSelect, AMissingPathIsNamedAndTheSelectionKept) {
  ASSERT_TRUE(Session().Picks().Select({"Bike/Fork"}));
  Session().ClearJournal();
  std::string unknown;
  EXPECT_FALSE(Session().Picks().Select({"Bike/Frame", "Bike/Nothing", "Nowhere"}, &unknown));
  EXPECT_EQ(unknown, "Bike/Nothing") << "the first missing one";
  EXPECT_EQ(CountLines(Journal(), "KEPHostSession::Select("), 0) << "no event";
  EXPECT_EQ(Session().Editor()->CSO()->GetSize(), 1) << "the selection as it was";
}

}  // namespace
