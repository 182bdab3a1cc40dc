// The sample commands tested as a client tests its own commands: in a headless session, through
// the session API, without kepnav. The walkthrough in the user guide follows this file.
#include "CountPartsCmd.h"
#include "KEPSessionTest.h"
#include "MeasureDistanceCmd.h"
#include "RenamePartsCmd.h"
#include "ReviewPartCmd.h"
#include "ShowPropertiesCmd.h"

#include <gtest/gtest.h>

namespace {

class SampleCommands : public KEPSessionTest {
 protected:
  void SetUp() override {
    KEPSessionTest::SetUp();
    Session().DefineType("Tube", "Part");
    Session().AddObject("Bike", "Product");
    Session().AddObject("Bike/Frame", "Assembly");
    Session().AddObject("Bike/Frame/TopTube", "Tube");
    Session().AddObject("Bike/Frame/DownTube", "Tube");
    Session().AddObject("Bike/Saddle", "Part");
    Session().AddObject("Other", "Product");
    Session().AddObject("Other/Saddle", "Part");
  }
  /// The text of the box shown last, as the user read it.
  std::string LastBox() {
    const auto& boxes = Session().MessageBoxes();
    return boxes.empty() ? std::string("<none>") : boxes.back().text;
  }
};

TEST_F(SampleCommands, CountPartsCountsTheKindsOfPartOfTheContext) {
  Session().Start(new CountPartsCmd);
  EXPECT_EQ(LastBox(), "3 parts in Bike");
  EXPECT_EQ(Session().Running(), nullptr);
}

TEST_F(SampleCommands, ShowPropertiesWaitsForAPartAndTellsWhatItIs) {
  Session().Start(new ShowPropertiesCmd);
  EXPECT_FALSE(Session().Pick("Bike/Frame")) << "an assembly is no part";
  EXPECT_NE(Session().Running(), nullptr);
  EXPECT_TRUE(Session().Pick("Bike/Frame/TopTube"));
  EXPECT_EQ(LastBox(), "TopTube: Tube, in Frame");
  EXPECT_EQ(CountLines(Journal(), "::TreatASelection(TopTube)"), 1)
      << "the hook ran once, with the part";
  EXPECT_EQ(Session().Running(), nullptr);
}

TEST_F(SampleCommands, MeasureDistanceKeepsTheFirstPartUntilTheSecondComes) {
  Session().Start(new MeasureDistanceCmd);
  ASSERT_TRUE(Session().Pick("Bike/Frame/TopTube"));
  EXPECT_TRUE(Session().MessageBoxes().empty());
  ASSERT_TRUE(Session().Pick("Bike/Saddle"));
  EXPECT_EQ(LastBox(), "TopTube to Saddle: 3 links, both in Bike");
}

TEST_F(SampleCommands, RenamePartsRenamesOnOkAndNothingOnCancel) {
  ASSERT_TRUE(Session().Select({"Bike/Frame/TopTube", "Bike/Frame/DownTube"}));
  Session().Start(new RenamePartsCmd);
  ASSERT_TRUE(Session().ClickButton("Ok"));
  EXPECT_EQ(LastBox(), "Renamed 2: TopTube -> TopTube-RevB, DownTube -> DownTube-RevB");

  Session().Start(new RenamePartsCmd);
  ASSERT_TRUE(Session().ClickButton("Cancel"));
  EXPECT_EQ(LastBox(), "Nothing renamed");
  EXPECT_EQ(Session().Running(), nullptr);
}

TEST_F(SampleCommands, ReviewPartTakesOtherProductsOnlyWhileComparing) {
  Session().Start(new ReviewPartCmd);
  Session().Pick("Other/Saddle");
  EXPECT_NE(Session().Running(), nullptr) << "refused outside a compare";
  Session().SetCompare(true);
  Session().Pick("Other/Saddle");
  EXPECT_EQ(LastBox(), "On the review list: Saddle of Other");
  Session().SetCompare(false);
}

}  // namespace
