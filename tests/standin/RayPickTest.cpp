// Picking by a ray: the nearest visible box hit gives the path, a face over the part it is drawn
// on, the first in tree order between equals; hidden objects and what they hold are not hit; a
// miss is a pick in the void. PickAt is one event and hands the agent the path Pick would.
#include "KEPProductServices.h"
#include "KEPSessionTest.h"
#include "KEPVALGenericCmd_OneSelThenOperation.h"

#include <gmock/gmock.h>

namespace {

using RayPickSession = KEPSessionTest;

/// Two parts side by side along x, each 10 wide, the first with a top face; a twin of the second
/// (the same box, later in the tree); a third placed 100 up with its assembly; a hidden one beside
/// the first along y.
void Build(KEPHostSession& s) {
  s.Model().AddObject("P", "Product");
  s.Model().AddObject("P/A", "Part");
  s.Model().SetShape("P/A", {{{0, 0, 0}, {10, 10, 10}}}, {});
  s.Model().AddObject("P/A/Top", "Face");
  s.Model().SetShape("P/A/Top", {{{0, 0, 9.5}, {10, 10, 0.5}}}, {});
  s.Model().AddObject("P/B", "Part");
  s.Model().SetShape("P/B", {{{20, 0, 0}, {10, 10, 10}}}, {});
  s.Model().AddObject("P/Sub", "Assembly");
  s.Model().SetShape("P/Sub", {}, {0, 0, 100});
  s.Model().AddObject("P/Sub/C", "Part");
  s.Model().SetShape("P/Sub/C", {{{0, 0, 0}, {10, 10, 10}}}, {});
  s.Model().AddObject("P/Twin", "Part");
  s.Model().SetShape("P/Twin", {{{20, 0, 0}, {10, 10, 10}}}, {});
  s.Model().AddObject("P/Hidden", "Part");
  s.Model().SetShape("P/Hidden", {{{0, 20, 0}, {10, 10, 10}}}, {});
  KEPProductServices::SetVisible(s.Model().FindObject("P/Hidden"), false);
}

struct Ray {
  const char* name;
  KEPVector3 origin;
  KEPVector3 direction;
  const char* hit;
};
/// By name: the table's padding is no value to print (memcheck reads it as uninitialised).
void PrintTo(const Ray& c, std::ostream* os) { *os << c.name; }

class RayPick : public KEPSessionTest, public testing::WithParamInterface<Ray> {};

TEST_P(RayPick, HitsTheNearestVisibleBox) {
  Build(Session());
  EXPECT_EQ(Session().Picks().HitAt(GetParam().origin, GetParam().direction), GetParam().hit);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RayPick,
    testing::Values(Ray{"FromTheLeft", {5, -50, 5}, {0, 1, 0}, "P/A"},
                    Ray{"NearerOfTwoAlongTheRay", {-50, 5, 5}, {1, 0, 0}, "P/A"},
                    Ray{"FromTheOtherEnd", {80, 5, 5}, {-1, 0, 0}, "P/B"},
                    Ray{"FromAboveTheFaceOverItsPart", {5, 5, 50}, {0, 0, -1}, "P/A/Top"},
                    Ray{"BesideTheFaceThePart", {5, -50, 5}, {0, 1, 0.01}, "P/A"},
                    Ray{"PlacedWithItsAssembly", {5, -50, 105}, {0, 1, 0}, "P/Sub/C"},
                    Ray{"NotWhereItWouldBeUnplaced", {5, 5, 50}, {0, 0, 1}, "P/Sub/C"},
                    Ray{"EqualBoxesTheFirstInTreeOrder", {25, -50, 5}, {0, 1, 0}, "P/B"},
                    Ray{"HiddenIsNotHit", {5, 50, 5}, {0, -1, 0}, "P/A"},
                    Ray{"OnlyHiddenInTheWay", {5, 25, -50}, {0, 0, 1}, ""},
                    Ray{"Miss", {5, -50, 50}, {0, 1, 0}, ""},
                    Ray{"BoxBehindTheOrigin", {5, 50, 5}, {0, 1, 0}, ""},
                    Ray{"OriginInsideABox", {5, 5, 5}, {1, 0, 0}, "P/A"},
                    Ray{"GrazingAnEdge", {10, -50, 10}, {0, 1, 0}, "P/A/Top"},
                    Ray{"ZeroDirection", {5, -50, 5}, {0, 0, 0}, ""}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(RayPickSession, AHiddenAssemblyHidesWhatItHolds) {
  Build(Session());
  KEPProductServices::SetVisible(Session().Model().FindObject("P/Sub"), false);
  EXPECT_EQ(Session().Picks().HitAt({5, -50, 105}, {0, 1, 0}), "");
}

/// Waits for one part and keeps the name of what it was given.
class PickOnePart : public KEPVALGenericCmd_OneSelThenOperation {
 public:
  explicit PickOnePart(std::string& picked)
      : KEPVALGenericCmd_OneSelThenOperation("PickOnePart", "Pick", "Part", 0, 0,
                                             KEPCommandModeExclusive),
        _picked(picked) {}

 protected:
  HRESULT TreatASelection(KEPBaseUnknown* object) override {
    _picked = object ? object->JournalName() : "null";
    return S_OK;
  }

 private:
  std::string& _picked;
};

TEST_F(RayPickSession, PickAtIsOneEventGivingTheCommandThePathAPickWould) {
  Build(Session());
  std::string picked;
  Session().Start(new PickOnePart(picked));
  Session().ClearJournal();
  std::string hit;
  EXPECT_TRUE(Session().Picks().PickAt({5, 5, 50}, {0, 0, -1}, &hit));
  EXPECT_EQ(hit, "P/A/Top");
  EXPECT_EQ(picked, "A") << "a pick on a face gives the part to a command that waits for one";
  EXPECT_EQ(CountLines(Journal(), "KEPHostSession::PickAt(\"5 5 50\", \"0 0 -1\") -> \"P/A/Top\""),
            1);
  EXPECT_EQ(Session().Running(), nullptr);
}

TEST_F(RayPickSession, ARayThatMeetsNothingPicksInTheVoid) {
  Build(Session());
  std::string picked = "untouched";
  Session().Start(new PickOnePart(picked));
  std::string hit = "untouched";
  Session().Picks().PickAt({5, -50, 50}, {0, 1, 0}, &hit);
  EXPECT_EQ(hit, "");
  EXPECT_EQ(picked, "untouched") << "the void holds no object to treat";
  EXPECT_EQ(Session().Running(), nullptr) << "as pick-nothing: the command ends";
}

}  // namespace
