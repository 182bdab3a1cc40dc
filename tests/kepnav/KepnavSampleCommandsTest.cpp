// The sample commands tested as a client tests its own commands: in a headless session, through
// the session API, without kepnav. The walkthrough in the user guide follows this file.
#include "CountPartsCmd.h"
#include "HideSelectionCmd.h"
#include "KEPBikeTest.h"
#include "KEPDialogField.h"
#include "KEPProductObject.h"
#include "KepnavNoted.h"
#include "MeasureDistanceCmd.h"
#include "RenamePartsCmd.h"
#include "ReviewPartCmd.h"
#include "SettingsCmd.h"
#include "ShowPropertiesCmd.h"

#include <gtest/gtest.h>

namespace {

class SampleCommands : public KEPBikeTest {
 protected:
  void SetUp() override {
    KEPBikeTest::SetUp();
    // A bearing, for the settings that show and hide parts by type.
    Session().Model().DefineType("Bearing", "Part");
    Session().Model().AddObject("Bike/Cockpit/Headset", "Bearing");
  }
  /// The text of the box shown last, as the user read it.
  std::string LastBox() {
    const auto& boxes = Session().Observers().MessageBoxes();
    return boxes.empty() ? std::string("<none>") : boxes.back().text;
  }
};

TEST_F(SampleCommands, CountPartsCountsTheKindsOfPartOfTheContext) {
  Session().Start(new CountPartsCmd);
  EXPECT_EQ(LastBox(), "7 parts in Bike")
      << "Frame, Fork, Saddle, Wheel, the two tubes and the headset";
  EXPECT_EQ(Session().Running(), nullptr);
}

TEST_F(SampleCommands, ShowPropertiesWaitsForAPartAndTellsWhatItIs) {
  Session().Start(new KepnavNoted<ShowPropertiesCmd>);
  EXPECT_FALSE(Session().Picks().Pick("Bike/Cockpit")) << "an assembly is no part";
  EXPECT_NE(Session().Running(), nullptr);
  EXPECT_TRUE(Session().Picks().Pick("Bike/Cockpit/Handlebar"));
  EXPECT_EQ(LastBox(), "Handlebar: Tube, in Cockpit");
  EXPECT_EQ(CountLines(Journal(), "::TreatASelection(Handlebar)"), 1)
      << "the hook ran once, with the part";
  EXPECT_EQ(Session().Running(), nullptr);
}

TEST_F(SampleCommands, MeasureDistanceKeepsTheFirstPartUntilTheSecondComes) {
  Session().Start(new MeasureDistanceCmd);
  ASSERT_TRUE(Session().Picks().Pick("Bike/Cockpit/Handlebar"));
  EXPECT_TRUE(Session().Observers().MessageBoxes().empty());
  ASSERT_TRUE(Session().Picks().Pick("Bike/Saddle"));
  EXPECT_EQ(LastBox(), "Handlebar to Saddle: 3 links, both in Bike");
}

TEST_F(SampleCommands, RenamePartsRenamesWithTheTypedSuffixOnOkAndNothingOnCancel) {
  ASSERT_TRUE(Session().Picks().Select({"Bike/Cockpit/Handlebar", "Bike/Cockpit/Stem"}));
  Session().Start(new RenamePartsCmd);
  ASSERT_FALSE(Session().Dialogs().SetField("Suffix", "-C"));
  ASSERT_TRUE(Session().Dialogs().ClickButton("Ok"));
  EXPECT_EQ(LastBox(), "Renamed 2: Handlebar -> Handlebar-C, Stem -> Stem-C");
  EXPECT_NE(Session().Model().FindObject("Bike/Cockpit/Handlebar-C"), nullptr);
  EXPECT_EQ(Session().Model().FindObject("Bike/Cockpit/Handlebar"), nullptr);
  ASSERT_EQ(Session().Model().Changes().size(), 2u);
  EXPECT_EQ(Session().Model().Changes()[0].before, "Handlebar")
      << "the change keeps what it replaced";

  Session().Start(new RenamePartsCmd);
  ASSERT_FALSE(Session().Dialogs().SetField("Suffix", "-D"));
  ASSERT_TRUE(Session().Dialogs().ClickButton("Cancel"));
  EXPECT_EQ(LastBox(), "Nothing renamed");
  EXPECT_NE(Session().Model().FindObject("Bike/Cockpit/Handlebar-C"), nullptr);
  EXPECT_EQ(Session().Running(), nullptr);
}

TEST_F(SampleCommands, RenamePartsGivesOnePartTheTypedNameAndRefusesASiblingsName) {
  ASSERT_TRUE(Session().Picks().Select({"Bike/Cockpit/Handlebar"}));
  Session().Start(new RenamePartsCmd);
  ASSERT_FALSE(Session().Dialogs().SetField("NewName", "Stem"));
  ASSERT_TRUE(Session().Dialogs().ClickButton("Ok"));
  EXPECT_EQ(LastBox(), "Nothing renamed; refused (name taken or invalid): Stem");
  EXPECT_NE(Session().Model().FindObject("Bike/Cockpit/Handlebar"), nullptr);
  EXPECT_TRUE(Session().Model().Changes().empty());

  Session().Start(new RenamePartsCmd);
  ASSERT_FALSE(Session().Dialogs().SetField("NewName", "Bar"));
  ASSERT_TRUE(Session().Dialogs().ClickButton("Ok"));
  EXPECT_EQ(LastBox(), "Renamed 1: Handlebar -> Bar");
  EXPECT_NE(Session().Model().FindObject("Bike/Cockpit/Bar"), nullptr);
}

TEST_F(SampleCommands, HideSelectionHidesThePartsAndShowPropertiesTellsIt) {
  ASSERT_TRUE(Session().Picks().Select({"Bike/Saddle"}));
  Session().Start(new HideSelectionCmd);
  EXPECT_FALSE(Session().Model().FindObject("Bike/Saddle")->IsVisible());
  EXPECT_TRUE(Session().Model().FindObject("Bike/Fork")->IsVisible());
  ASSERT_TRUE(Session().Picks().Select({}));
  Session().Start(new ShowPropertiesCmd);
  ASSERT_TRUE(Session().Picks().Pick("Bike/Saddle"));
  EXPECT_EQ(LastBox(), "Saddle: Part, in Bike (hidden)");
}

TEST_F(SampleCommands, SettingsAppliesItsFieldsOnOkOnly) {
  Session().Start(new SettingsCmd);
  ASSERT_FALSE(Session().Dialogs().SetField("Units", "in"));
  ASSERT_FALSE(Session().Dialogs().SetField("ShowBearings", "off"));
  ASSERT_TRUE(Session().Dialogs().PressCancel());
  EXPECT_EQ(LastBox(), "Settings left unchanged");
  EXPECT_TRUE(Session().Model().Changes().empty());

  Session().Start(new SettingsCmd);
  ASSERT_FALSE(Session().Dialogs().SetField("Units", "in"));
  ASSERT_FALSE(Session().Dialogs().SetField("ShowBearings", "off"));
  ASSERT_TRUE(Session().Dialogs().PressOK());
  EXPECT_EQ(LastBox(),
            "Settings saved: units in, highlight on, fasteners shown, bearings hidden "
            "(1 changed)");
  EXPECT_FALSE(Session().Model().FindObject("Bike/Cockpit/Headset")->IsVisible());
  EXPECT_EQ(*Session().Model().FindObject("Bike")->FindProperty("Units"), "in");

  // The dialog opens on the settings in force.
  Session().Start(new SettingsCmd);
  EXPECT_EQ(Session().Dialogs().ShownField("Units")->Value(), "in");
  ASSERT_TRUE(Session().Dialogs().PressCancel());
}

TEST_F(SampleCommands, ReviewPartTakesOtherProductsOnlyWhileComparing) {
  Session().Start(new ReviewPartCmd);
  Session().Picks().Pick("Rival/Saddle");
  EXPECT_EQ(CountLines(Journal(), "::TreatASelection("), 0) << "refused outside a compare";
  Session().Compare().Set(true);
  Session().Picks().Pick("Rival/Saddle");
  ASSERT_FALSE(Session().Dialogs().SetField("Note", "scuffed"));
  ASSERT_TRUE(Session().Dialogs().PressOK());
  EXPECT_EQ(LastBox(), "On the review list: Saddle of Rival, noted \"scuffed\"");
  EXPECT_EQ(Session().Model().FindObject("Rival/Saddle")->Notes(),
            std::vector<std::string>{"scuffed"});
  Session().Compare().Set(false);
}

}  // namespace
