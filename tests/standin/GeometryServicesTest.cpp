// The geometry services against figures known by hand: a unit box, two boxes at a known distance,
// a part with a face, an assembly placed with its parts; null and objects made of nothing give
// empty answers.
#include "KEPGeometryServices.h"
#include "KEPSessionTest.h"

#include <gmock/gmock.h>

namespace {

using testing::DoubleEq;
using testing::ElementsAre;
using Point = KEPGeometryServices::Point;

class GeometryServices : public KEPSessionTest {
 protected:
  /// P/Unit, the unit box; P/Plate, a part of 4 x 2 x 1 with its top face; P/Far, a unit box 3
  /// along x and 4 along y from P/Unit; P/Sub, an assembly
  /// placed 10 up holding C and D (D overlapping C).
  void SetUp() override {
    KEPSessionTest::SetUp();
    Session().Model().AddObject("P", "Product");
    Add("P/Unit", "Part", {{{0, 0, 0}, {1, 1, 1}}});
    Add("P/Plate", "Part", {{{3, 0, 0}, {4, 2, 1}}});
    Add("P/Far", "Part", {{{4, 5, 0}, {1, 1, 1}}});
    Add("P/Plate/Top", "Face", {{{3, 0, 0.9}, {4, 2, 0.1}}});
    Add("P/Sub", "Assembly", {}, {0, 0, 10});
    Add("P/Sub/C", "Part", {{{0, 0, 0}, {2, 2, 2}}});
    Add("P/Sub/D", "Part", {{{1, 1, 1}, {2, 2, 2}}});
    Session().Model().AddObject("P/Empty", "Assembly");
  }
  void Add(const std::string& path, const std::string& type, std::vector<KEPBox> boxes,
           KEPVector3 placement = {}) {
    ASSERT_TRUE(Session().Model().AddObject(path, type)) << path;
    Session().Model().SetShape(path, std::move(boxes), placement);
  }
  const KEPProductObject* At(const std::string& path) { return Session().Model().FindObject(path); }
};

TEST_F(GeometryServices, AUnitBox) {
  const KEPProductObject* unit = At("P/Unit");
  const auto box = KEPGeometryServices::Box(unit);
  ASSERT_TRUE(box);
  EXPECT_EQ(box->low, (Point{0, 0, 0}));
  EXPECT_EQ(box->high, (Point{1, 1, 1}));
  EXPECT_DOUBLE_EQ(KEPGeometryServices::Volume(unit), 1);
  EXPECT_DOUBLE_EQ(KEPGeometryServices::Area(unit), 6);
  EXPECT_THAT(KEPGeometryServices::CentreOfMass(unit),
              testing::Optional(ElementsAre(DoubleEq(0.5), DoubleEq(0.5), DoubleEq(0.5))));
}

TEST_F(GeometryServices, TrianglesCoverEachSideOnceFacingOut) {
  const std::vector<KEPGeometryServices::Triangle> triangles =
      KEPGeometryServices::Triangles(At("P/Plate"));
  ASSERT_EQ(triangles.size(), 12u) << "one box, the face not again";
  double area = 0;
  for (const auto& t : triangles) {
    const Point u{t[1][0] - t[0][0], t[1][1] - t[0][1], t[1][2] - t[0][2]};
    const Point v{t[2][0] - t[0][0], t[2][1] - t[0][1], t[2][2] - t[0][2]};
    const Point normal{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                       u[0] * v[1] - u[1] * v[0]};
    area += std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]) / 2;
    // From the box's centre to the triangle's: the normal points the same way.
    const Point centre{5, 1, 0.5};
    double outward = 0;
    for (int k = 0; k < 3; ++k)
      outward += normal[k] * ((t[0][k] + t[1][k] + t[2][k]) / 3 - centre[k]);
    EXPECT_GT(outward, 0);
  }
  EXPECT_DOUBLE_EQ(area, KEPGeometryServices::Area(At("P/Plate")));
}

TEST_F(GeometryServices, APartIsItsBoxesAFaceItsOwn) {
  EXPECT_DOUBLE_EQ(KEPGeometryServices::Volume(At("P/Plate")), 8) << "the face is on its side";
  EXPECT_DOUBLE_EQ(KEPGeometryServices::Area(At("P/Plate")), 2 * (8 + 2 + 4));
  const auto face = KEPGeometryServices::Box(At("P/Plate/Top"));
  ASSERT_TRUE(face);
  EXPECT_EQ(face->low, (Point{3, 0, 0.9}));
  EXPECT_EQ(face->high, (Point{7, 2, 1}));
}

TEST_F(GeometryServices, AnAssemblyIsItsPartsPlacedWithIt) {
  const KEPProductObject* sub = At("P/Sub");
  const auto box = KEPGeometryServices::Box(sub);
  ASSERT_TRUE(box);
  EXPECT_EQ(box->low, (Point{0, 0, 10}));
  EXPECT_EQ(box->high, (Point{3, 3, 13}));
  EXPECT_DOUBLE_EQ(KEPGeometryServices::Volume(sub), 16) << "the overlap counted in each part";
  EXPECT_THAT(KEPGeometryServices::CentreOfMass(sub),
              testing::Optional(ElementsAre(DoubleEq(1.5), DoubleEq(1.5), DoubleEq(11.5))));
}

struct Apart {
  const char* name;
  const char* first;
  const char* second;
  double distance;
  Point onFirst;
  Point onSecond;
};
void PrintTo(const Apart& c, std::ostream* os) { *os << c.name; }

class MinimumDistance : public GeometryServices, public testing::WithParamInterface<Apart> {};

TEST_P(MinimumDistance, IsExactForBoxesWithTheNearestPoints) {
  const Apart& c = GetParam();
  const auto nearest = KEPGeometryServices::MinimumDistance(At(c.first), At(c.second));
  ASSERT_TRUE(nearest);
  EXPECT_DOUBLE_EQ(nearest->distance, c.distance);
  EXPECT_EQ(nearest->onFirst, c.onFirst);
  EXPECT_EQ(nearest->onSecond, c.onSecond);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MinimumDistance,
    testing::Values(
        // Along x only: 2 between the unit box and the plate, their y and z overlapping.
        Apart{"AlongOneAxis", "P/Unit", "P/Plate", 2, {1, 0.5, 0.5}, {3, 0.5, 0.5}},
        Apart{"EitherWay", "P/Plate", "P/Unit", 2, {3, 0.5, 0.5}, {1, 0.5, 0.5}},
        Apart{"ToAPlacedPart", "P/Unit", "P/Sub/C", 9, {0.5, 0.5, 1}, {0.5, 0.5, 10}},
        // Edge to edge: 3 along x and 4 along y make 5.
        Apart{"EdgeToEdge", "P/Unit", "P/Far", 5, {1, 1, 0.5}, {4, 5, 0.5}},
        Apart{"Overlapping", "P/Sub/C", "P/Sub/D", 0, {1.5, 1.5, 11.5}, {1.5, 1.5, 11.5}},
        Apart{"OneHoldingTheOther", "P/Plate", "P/Plate/Top", 0, {5, 1, 0.95}, {5, 1, 0.95}}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(GeometryServices, NothingToMeasureGivesEmptyAnswers) {
  for (const KEPProductObject* none :
       {static_cast<const KEPProductObject*>(nullptr), At("P/Empty")}) {
    EXPECT_FALSE(KEPGeometryServices::Box(none));
    EXPECT_TRUE(KEPGeometryServices::Triangles(none).empty());
    EXPECT_FALSE(KEPGeometryServices::MinimumDistance(none, At("P/Unit")));
    EXPECT_FALSE(KEPGeometryServices::MinimumDistance(At("P/Unit"), none));
    EXPECT_EQ(KEPGeometryServices::Area(none), 0);
    EXPECT_EQ(KEPGeometryServices::Volume(none), 0);
    EXPECT_FALSE(KEPGeometryServices::CentreOfMass(none));
  }
}

}  // namespace
