// Compare's differences: the parts only in the context, only in a compared product, or in both
// with another placement or property value, matched by the product id a file gives or else by the
// path under the root; a branch missing whole is listed once, at its top.
#include "KEPBikeTest.h"
#include "KEPHostSession.h"
#include "KEPProductObject.h"
#include "KEPProductServices.h"
#include "ProductDifferences.h"

#include <gtest/gtest.h>

namespace {

using kepnav::Difference;

/// "kind path [other: what]" a line, listed ones only.
std::vector<std::string> Listed(const KEPHostSession& session) {
  std::vector<std::string> lines;
  for (const kepnav::ProductDifference& d : kepnav::ProductDifferences(session)) {
    if (!d.listed) continue;
    const char* kind = d.kind == Difference::OnlyInContext    ? "context"
                       : d.kind == Difference::OnlyInCompared ? "compared"
                                                              : "changed";
    lines.push_back(std::string(kind) + " " + d.path +
                    (d.other.empty() ? "" : " " + d.other + ": " + d.what));
  }
  return lines;
}

class ProductDifferences : public KEPBikeTest {
 protected:
  KEPProductObject* At(const char* path) { return Session().Model().FindObject(path); }
  void Set(const char* path, const char* key, const char* value) {
    Session().RunEvent(
        [&] { ASSERT_EQ(KEPProductServices::SetProperty(At(path), key, value), S_OK); });
  }
};

TEST_F(ProductDifferences, ListsWhatIsOnlyOnOneSideAndWhatChanged) {
  // Bike: Frame (Face1), Fork, Saddle, Wheel (Rim), Cockpit (Handlebar, Stem); Rival: Wheel,
  // Saddle, and a Bell of its own.
  Session().Model().AddObject("Rival/Bell", "Part");
  Set("Bike/Saddle", "Material", "Leather");
  Set("Rival/Saddle", "Material", "Foam");
  EXPECT_EQ(Listed(Session()),
            (std::vector<std::string>{
                "context Bike/Frame", "context Bike/Fork",
                "changed Bike/Saddle Rival/Saddle: property Material: \"Leather\" -> \"Foam\"",
                "context Bike/Wheel/Rim", "context Bike/Cockpit", "compared Rival/Bell"}));
  // The branch under a missing assembly is tinted, not listed.
  std::size_t cockpit = 0;
  for (const auto& d : kepnav::ProductDifferences(Session()))
    if (d.path.starts_with("Bike/Cockpit")) ++cockpit;
  EXPECT_EQ(cockpit, 3u);
}

TEST_F(ProductDifferences, MatchesByTheProductIdBeforeThePath) {
  // The same part under another name and place in the compared product, by its id.
  Set("Bike/Fork", "ProductId", "FK-100");
  Set("Rival/Wheel", "ProductId", "FK-100");
  Set("Bike/Wheel", "ProductId", "WH-200");
  const std::vector<std::string> listed = Listed(Session());
  EXPECT_EQ(std::count(listed.begin(), listed.end(), "context Bike/Fork"), 0);
  EXPECT_EQ(std::count(listed.begin(), listed.end(), "context Bike/Wheel"), 1);
  EXPECT_EQ(std::count(listed.begin(), listed.end(), "compared Rival/Wheel"), 0);
}

TEST_F(ProductDifferences, APlacementMovedIsAChangeAProductSetBesideIsNot) {
  Session().Model().SetShape("Bike/Saddle", {{{0, 0, 900}, {200, 100, 40}}}, {0, 0, 0});
  Session().Model().SetShape("Rival", {}, {0, 1500, 0});
  Session().Model().SetShape("Rival/Saddle", {{{0, 0, 900}, {200, 100, 40}}}, {0, 0, 0});
  const std::vector<std::string> beside = Listed(Session());
  EXPECT_EQ(std::count(beside.begin(), beside.end(), "changed Bike/Saddle Rival/Saddle: placement"),
            0);
  Session().Model().SetShape("Rival/Saddle", {{{0, 0, 910}, {200, 100, 40}}}, {0, 0, 0});
  const std::vector<std::string> listed = Listed(Session());
  EXPECT_EQ(std::count(listed.begin(), listed.end(), "changed Bike/Saddle Rival/Saddle: placement"),
            1);
}

TEST_F(ProductDifferences, NoneWithOneProduct) {
  EndSession();
  auto alone = KEPHostSession::Open();
  ASSERT_TRUE(alone);
  alone->Model().AddObject("Bike", "Product");
  alone->Model().AddObject("Bike/Frame", "Part");
  EXPECT_TRUE(kepnav::ProductDifferences(*alone).empty());
}

}  // namespace
