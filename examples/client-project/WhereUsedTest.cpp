#include "KEPSessionTest.h"
#include "KepnavNoted.h"
#include "WhereUsedCmd.h"

#include <gtest/gtest.h>

// Each test runs in a fresh session with the journal on; the fixture fails the test if any
// platform object is still alive when the session ends.
class WhereUsed : public KEPSessionTest {
 protected:
  void SetUp() override {
    KEPSessionTest::SetUp();
    Session().Model().AddObject("Shelf", "Product");
    for (const char* side : {"Shelf/LeftSide", "Shelf/RightSide"}) {
      Session().Model().AddObject(side, "Assembly");
      Session().Model().AddObject(std::string(side) + "/CamBolt", "Part");
    }
    Session().Model().AddObject("Shelf/Back", "Part");
  }
};

TEST_F(WhereUsed, NamesEveryAssemblyThatHoldsThePickedPart) {
  // As kepnav registers it, so that the journal has its hooks; the session takes it over.
  Session().Start(new KepnavNoted<WhereUsedCmd>);
  ASSERT_NE(Session().Running(), nullptr);
  ASSERT_TRUE(Session().Picks().Pick("Shelf/RightSide/CamBolt"));
  ASSERT_FALSE(Session().Observers().MessageBoxes().empty());
  EXPECT_EQ(Session().Observers().MessageBoxes().back().text,
            "CamBolt is used in LeftSide, RightSide");
  EXPECT_EQ(Session().Running(), nullptr);
  // The hooks ran in this order, whatever else the journal holds between them.
  EXPECT_TRUE(FragmentsInOrder(Journal(), {"::TreatASelection(CamBolt)", "::Finalize()"}));
}

TEST_F(WhereUsed, AnAssemblyIsNoPart) {
  Session().Start(new WhereUsedCmd);
  Session().Picks().Pick("Shelf/LeftSide");  // not a part: the command goes on waiting
  EXPECT_NE(Session().Running(), nullptr);
  EXPECT_TRUE(Session().Observers().MessageBoxes().empty());
}
