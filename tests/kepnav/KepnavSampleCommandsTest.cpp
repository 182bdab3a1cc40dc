// The sample commands tested as a client tests its own commands: in a headless session, through
// the session API, without kepnav. The walkthrough in the user guide follows this file.
#include "CountPartsCmd.h"
#include "HideSelectionCmd.h"
#include "KEPBikeTest.h"
#include "KEPDialogField.h"
#include "KEPProductObject.h"
#include "KEPSessionLoader.h"
#include "KepnavNoted.h"
#include "MassPropertiesCmd.h"
#include "MeasureDistanceCmd.h"
#include "RenamePartsCmd.h"
#include "ReviewPartCmd.h"
#include "SettingsCmd.h"
#include "ShowPropertiesCmd.h"

#include <gtest/gtest.h>

namespace {

// Fixture for driving one sample command per Start(). A test feeds the running command through
// Picks() and Dialogs(), then reads what it reported with LastBox(). Running() being null tells
// that the command has ended.
class SampleCommands : public KEPBikeTest {
 protected:
  void SetUp() override {
    // The base goes first: the headset below is hung under Bike/Cockpit, which this class does not
    // build itself.
    KEPBikeTest::SetUp();
    // A bearing, for the settings that show and hide parts by type.
    Session().Model().DefineType("Bearing", "Part");
    // Adding the headset also makes it one of the seven parts that the count test expects, so
    // another part added here changes that number too.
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
  // The headset is a Bearing and the tubes are of type Tube, so the count takes in types derived
  // from Part, not just objects typed exactly "Part".
  EXPECT_EQ(LastBox(), "7 parts in Bike")
      << "Frame, Fork, Saddle, Wheel, the two tubes and the headset";
  EXPECT_EQ(Session().Running(), nullptr);
}

TEST_F(SampleCommands, ShowPropertiesWaitsForAPartAndTellsWhatItIs) {
  // Started through KepnavNoted because the test counts the hook's lines in Journal() further
  // down.
  Session().Start(new KepnavNoted<ShowPropertiesCmd>);
  // A refused pick returns false and must leave the command running, or the valid pick after it
  // would have nobody to take it.
  EXPECT_FALSE(Session().Picks().Pick("Bike/Cockpit")) << "an assembly is no part";
  EXPECT_NE(Session().Running(), nullptr);
  EXPECT_TRUE(Session().Picks().Pick("Bike/Cockpit/Handlebar"));
  EXPECT_EQ(LastBox(), "Handlebar: Tube, in Cockpit");
  EXPECT_EQ(CountLines(Journal(), "::TreatASelection(Handlebar)"), 1)
      << "the hook ran once, with the part";
  EXPECT_EQ(Session().Running(), nullptr);
}

/// Shop, in millimetres: Cube, a closed mesh from 0 to 10 on each axis; Sheet, an open square
/// of 10 by 10 at z = 30; Block, a box from 20 to 30 on each axis; Lid, a box on the cube's top.
KEPModelData Shop() {
  KEPModelData data;
  data.unit = "mm";
  auto cube = std::make_shared<KEPMesh>();
  // The three bits of the index choose x, y and z: index 5 is binary 101, which gives (10, 0, 10).
  // The triangles below rely on this numbering.
  for (int bits = 0; bits < 8; ++bits)
    cube->points.push_back(
        {10.0f * (bits & 1), 10.0f * ((bits >> 1) & 1), 10.0f * ((bits >> 2) & 1)});
  // Two triangles per face, wound so that their normals point outwards: {0, 2, 3} lies at z = 0
  // and faces down. Keep the winding when editing, since a signed volume depends on it.
  cube->triangles = {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}, {0, 1, 5}, {0, 5, 4},
                     {2, 6, 7}, {2, 7, 3}, {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
  auto sheet = std::make_shared<KEPMesh>();
  sheet->points = {{0, 0, 30}, {10, 0, 30}, {10, 10, 30}, {0, 10, 30}};
  // The two triangles share one edge, 0-2. The four outer edges belong to one triangle each, which
  // is what makes the sheet open.
  sheet->triangles = {{0, 1, 2}, {0, 2, 3}};
  data.meshes = {cube, sheet};
  // Shop must be pushed first: the 0 in the objects after it is its index, naming it as their
  // parent.
  data.objects.push_back({"Shop", "Product"});
  for (std::uint32_t mesh = 0; mesh < 2; ++mesh) {
    data.objects.push_back({mesh == 0 ? "Cube" : "Sheet", "Part", 0});
    // An index into data.meshes, so the names chosen above must follow the order {cube, sheet}.
    data.objects.back().mesh = mesh;
  }
  // A box is a lower corner and a size: Block starts at 20 and is 10 long, so it ends at 30. Lid
  // runs from (2, 2, 10) to (8, 8, 11), its underside lying in the cube's top face.
  data.objects.push_back({"Block", "Part", 0, {{{20, 20, 20}, {10, 10, 10}}}});
  data.objects.push_back({"Lid", "Part", 0, {{{2, 2, 10}, {6, 6, 1}}}});
  return data;
}

TEST_F(SampleCommands, MeasureDistanceKeepsTheFirstPartUntilTheSecondComes) {
  // Add returns nullopt on success. Shop then stands beside Bike in the same session, which the
  // case of two products needs.
  ASSERT_EQ(KEPSessionLoader::Add(Shop(), Session()), std::nullopt);
  Session().Start(new MeasureDistanceCmd);
  ASSERT_TRUE(Session().Picks().Pick("Shop/Cube"));
  EXPECT_TRUE(Session().Observers().MessageBoxes().empty());
  ASSERT_TRUE(Session().Picks().Pick("Shop/Block"));
  // The gap is 10 on each axis, so the distance is sqrt(3 * 10 * 10) = 17.3205.
  EXPECT_EQ(LastBox(), "Cube to Block: 17.3205 mm apart, from (10, 10, 10) mm to (20, 20, 20) mm")
      << "corner to corner, the mesh to the box";

  Session().Start(new MeasureDistanceCmd);
  ASSERT_TRUE(Session().Picks().Pick("Shop/Lid"));
  ASSERT_TRUE(Session().Picks().Pick("Shop/Cube"));
  const std::string touching = LastBox();
  // Lid and Cube touch over a whole square, so x and y of the reported point are left open. The
  // start of the text and z = 10 are what is checked.
  EXPECT_EQ(touching.rfind("Lid to Cube: touching, at (", 0), 0u) << touching;
  EXPECT_NE(touching.find(", 10) mm"), std::string::npos) << "on the cube's top: " << touching;

  Session().Start(new MeasureDistanceCmd);
  ASSERT_TRUE(Session().Picks().Pick("Bike/Cockpit/Handlebar"));
  ASSERT_TRUE(Session().Picks().Pick("Shop/Cube"));
  EXPECT_EQ(LastBox(), "Handlebar and Cube are in different products");
  Session().Start(new MeasureDistanceCmd);
  ASSERT_TRUE(Session().Picks().Pick("Bike/Cockpit/Handlebar"));
  ASSERT_TRUE(Session().Picks().Pick("Bike/Saddle"));
  EXPECT_EQ(LastBox(), "Handlebar to Saddle: nothing to measure (a part without a shape)");
}

TEST_F(SampleCommands, MassPropertiesAddsUpTheSelectedPartsAndNamesAnOpenOne) {
  ASSERT_EQ(KEPSessionLoader::Add(Shop(), Session()), std::nullopt);
  ASSERT_TRUE(Session().Picks().Select({"Shop/Cube", "Shop/Sheet"}));
  Session().Start(new MassPropertiesCmd);
  // Area is 6 * 100 for the cube plus 100 for the sheet. Summing signed tetrahedra from the origin
  // would give the sheet a volume of 100 * 30 / 3 = 1000, so the total of 1000 shows that it is
  // left out. The centre stays the cube's own.
  EXPECT_EQ(LastBox(),
            "2 parts (Cube, Sheet): volume 1000 mm3, area 700 mm2, centre of mass (5, 5, 5) mm; "
            "open, so not a solid's volume: Sheet");
  ASSERT_TRUE(Session().Picks().Select({"Shop/Block"}));
  Session().Start(new MassPropertiesCmd);
  // Block has no mesh, so these figures come from its box: 10 * 10 * 10, 6 * 100, and the middle
  // of 20 to 30.
  EXPECT_EQ(LastBox(), "Block: volume 1000 mm3, area 600 mm2, centre of mass (25, 25, 25) mm");
  ASSERT_TRUE(Session().Picks().Select({}));
  Session().Start(new MassPropertiesCmd);
  EXPECT_EQ(LastBox(), "Nothing selected: no mass properties");
  EXPECT_EQ(Session().Running(), nullptr);
}

TEST_F(SampleCommands, RenamePartsRenamesWithTheTypedSuffixOnOkAndNothingOnCancel) {
  ASSERT_TRUE(Session().Picks().Select({"Bike/Cockpit/Handlebar", "Bike/Cockpit/Stem"}));
  Session().Start(new RenamePartsCmd);
  // SetField returns something that tests true on failure, hence ASSERT_FALSE, while ClickButton
  // returns true on success.
  ASSERT_FALSE(Session().Dialogs().SetField("Suffix", "-C"));
  ASSERT_TRUE(Session().Dialogs().ClickButton("Ok"));
  EXPECT_EQ(LastBox(), "Renamed 2: Handlebar -> Handlebar-C, Stem -> Stem-C");
  EXPECT_NE(Session().Model().FindObject("Bike/Cockpit/Handlebar-C"), nullptr);
  EXPECT_EQ(Session().Model().FindObject("Bike/Cockpit/Handlebar"), nullptr);
  // One change per renamed part, in the order of the selection, so index 0 is the handlebar.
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
  // With a single part selected the test fills NewName, the whole name, instead of Suffix. Stem is
  // already a sibling in Cockpit.
  ASSERT_FALSE(Session().Dialogs().SetField("NewName", "Stem"));
  ASSERT_TRUE(Session().Dialogs().ClickButton("Ok"));
  EXPECT_EQ(LastBox(), "Nothing renamed; refused (name taken or invalid): Stem");
  EXPECT_NE(Session().Model().FindObject("Bike/Cockpit/Handlebar"), nullptr);
  // A refused name must leave no entry behind in the list of changes.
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
  // Fork was not selected; it guards against a command that hides more than the selection.
  EXPECT_TRUE(Session().Model().FindObject("Bike/Fork")->IsVisible());
  // Clears the selection, so that the part comes from the pick that follows. The pick also shows
  // that a hidden part can still be picked.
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
  // The cancelled dialog had both fields edited, so an empty list proves that edits wait for OK.
  EXPECT_TRUE(Session().Model().Changes().empty());

  Session().Start(new SettingsCmd);
  ASSERT_FALSE(Session().Dialogs().SetField("Units", "in"));
  ASSERT_FALSE(Session().Dialogs().SetField("ShowBearings", "off"));
  ASSERT_TRUE(Session().Dialogs().PressOK());
  EXPECT_EQ(LastBox(),
            "Settings saved: units in, highlight on, fasteners shown, bearings hidden "
            "(1 changed)");
  // The headset from SetUp is the bearing that the switch hides, while the units are stored as a
  // property on the product itself.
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
  // The same pick as before, on the same running command: the compare mode is what has changed.
  Session().Picks().Pick("Rival/Saddle");
  ASSERT_FALSE(Session().Dialogs().SetField("Note", "scuffed"));
  ASSERT_TRUE(Session().Dialogs().PressOK());
  EXPECT_EQ(LastBox(), "On the review list: Saddle of Rival, noted \"scuffed\"");
  // The note has to reach the part itself, not just the text of the box.
  EXPECT_EQ(Session().Model().FindObject("Rival/Saddle")->Notes(),
            std::vector<std::string>{"scuffed"});
  Session().Compare().Set(false);
}

}  // namespace
