// The sample commands tested as a client tests its own commands: in a headless session, through
// the session API, without kepnav. The walkthrough in the user guide follows this file.
#include "CountPartsCmd.h"
#include "KEPBikeTest.h"
#include "MeasureDistanceCmd.h"
#include "RenamePartsCmd.h"
#include "ReviewPartCmd.h"
#include "ShowPropertiesCmd.h"

#include <gtest/gtest.h>

namespace {

class SampleCommands : public KEPBikeTest {
 protected:
  /// The text of the box shown last, as the user read it.
  std::string LastBox() {
    const auto& boxes = Session().MessageBoxes();
    return boxes.empty() ? std::string("<none>") : boxes.back().text;
  }
};

TEST_F(SampleCommands, CountPartsCountsTheKindsOfPartOfTheContext) {
  Session().Start(new CountPartsCmd);
  EXPECT_EQ(LastBox(), "6 parts in Bike") << "Frame, Fork, Saddle, Wheel and the two tubes";
  EXPECT_EQ(Session().Running(), nullptr);
}

TEST_F(SampleCommands, ShowPropertiesWaitsForAPartAndTellsWhatItIs) {
  Session().Start(new ShowPropertiesCmd);
  EXPECT_FALSE(Session().Pick("Bike/Cockpit")) << "an assembly is no part";
  EXPECT_NE(Session().Running(), nullptr);
  EXPECT_TRUE(Session().Pick("Bike/Cockpit/Handlebar"));
  EXPECT_EQ(LastBox(), "Handlebar: Tube, in Cockpit");
  EXPECT_EQ(CountLines(Journal(), "::TreatASelection(Handlebar)"), 1)
      << "the hook ran once, with the part";
  EXPECT_EQ(Session().Running(), nullptr);
}

TEST_F(SampleCommands, MeasureDistanceKeepsTheFirstPartUntilTheSecondComes) {
  Session().Start(new MeasureDistanceCmd);
  ASSERT_TRUE(Session().Pick("Bike/Cockpit/Handlebar"));
  EXPECT_TRUE(Session().MessageBoxes().empty());
  ASSERT_TRUE(Session().Pick("Bike/Saddle"));
  EXPECT_EQ(LastBox(), "Handlebar to Saddle: 3 links, both in Bike");
}

TEST_F(SampleCommands, RenamePartsRenamesOnOkAndNothingOnCancel) {
  ASSERT_TRUE(Session().Select({"Bike/Cockpit/Handlebar", "Bike/Cockpit/Stem"}));
  Session().Start(new RenamePartsCmd);
  ASSERT_TRUE(Session().ClickButton("Ok"));
  EXPECT_EQ(LastBox(), "Renamed 2: Handlebar -> Handlebar-RevB, Stem -> Stem-RevB");

  Session().Start(new RenamePartsCmd);
  ASSERT_TRUE(Session().ClickButton("Cancel"));
  EXPECT_EQ(LastBox(), "Nothing renamed");
  EXPECT_EQ(Session().Running(), nullptr);
}

TEST_F(SampleCommands, ReviewPartTakesOtherProductsOnlyWhileComparing) {
  Session().Start(new ReviewPartCmd);
  Session().Pick("Rival/Saddle");
  EXPECT_NE(Session().Running(), nullptr) << "refused outside a compare";
  Session().SetCompare(true);
  Session().Pick("Rival/Saddle");
  EXPECT_EQ(LastBox(), "On the review list: Saddle of Rival");
  Session().SetCompare(false);
}

}  // namespace
