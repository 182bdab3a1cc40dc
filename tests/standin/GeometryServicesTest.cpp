// The geometry services against figures known by hand: a unit box, two boxes at a known distance,
// a part with a face, an assembly placed with its parts; null and objects made of nothing give
// empty answers. On triangles: pairs of triangles in each relative position, the tree's pruning
// against every pair tried, a solid inside a solid, open and inward-facing surfaces.
#include "KEPGeometryServices.h"
#include "KEPSessionLoader.h"
#include "KEPSessionTest.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

using testing::DoubleEq;
using testing::ElementsAre;
using Point = KEPGeometryServices::Point;
using Triangle = KEPGeometryServices::Triangle;
using Triangles = std::vector<Triangle>;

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

// Triangles given by the caller. The session only holds the live-object count to account.
class TriangleFigures : public KEPSessionTest {};

/// The surface of the box from `low` to `high` as the services give a box, facing out.
Triangles BoxSurface(KEPHostSession& session, const std::string& path, Point low, Point high) {
  session.Model().AddObject(path, "Part");
  session.Model().SetShape(path, {{low, {high[0] - low[0], high[1] - low[1], high[2] - low[2]}}},
                           KEPVector3{});
  return KEPGeometryServices::Triangles(session.Model().FindObject(path));
}

struct TrianglePair {
  const char* name;
  Triangle a;
  Triangle b;
  double distance;
  Point onFirst;
  Point onSecond;
};
void PrintTo(const TrianglePair& c, std::ostream* os) { *os << c.name; }

class TrianglePairs : public KEPSessionTest, public testing::WithParamInterface<TrianglePair> {};

TEST_P(TrianglePairs, GiveTheNearestPoints) {
  const TrianglePair& c = GetParam();
  const auto nearest = KEPGeometryServices::MinimumDistance(Triangles{c.a}, Triangles{c.b});
  ASSERT_TRUE(nearest);
  EXPECT_NEAR(nearest->distance, c.distance, 1e-12);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(nearest->onFirst[k], c.onFirst[k], 1e-12) << k;
    EXPECT_NEAR(nearest->onSecond[k], c.onSecond[k], 1e-12) << k;
  }
}

// A flat triangle on z = 0 under the point (0.25, 0.25), and others placed against it.
constexpr Triangle kFloor{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}};
INSTANTIATE_TEST_SUITE_P(
    Table, TrianglePairs,
    testing::Values(
        // A corner of the second above the inside of the first.
        TrianglePair{"CornerOverInside",
                     kFloor,
                     {{{0.25, 0.25, 2}, {0.5, 0.25, 3}, {0.25, 0.5, 3}}},
                     2,
                     {0.25, 0.25, 0},
                     {0.25, 0.25, 2}},
        // Side to side: the first's side along x, and a side of the second upright beside it.
        TrianglePair{"SideToSide",
                     kFloor,
                     {{{0.5, -1, 1}, {0.5, -1, -1}, {0.5, -3, 0}}},
                     1,
                     {0.5, 0, 0},
                     {0.5, -1, 0}},
        // Corners on a line: the second is a segment, 3 along x from the first's corner.
        TrianglePair{
            "FlatSecond", kFloor, {{{4, 0, 0}, {5, 0, 0}, {6, 0, 0}}}, 3, {1, 0, 0}, {4, 0, 0}}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(TriangleFigures, TrianglesThatMeetGiveAPointOfBoth) {
  const Triangle meeting[] = {
      {{{0.25, 0.25, -1}, {0.25, 0.25, 1}, {3, 3, 1}}},  // through the floor's inside
      {{{0.5, -1, 0}, {0.5, 0.2, 0}, {3, -1, 0}}},       // over its corner, in its plane
      {{{1, 0, 0}, {2, 0, 5}, {2, 0, -5}}},              // touching it at a corner
  };
  for (const Triangle& other : meeting) {
    const auto nearest = KEPGeometryServices::MinimumDistance(Triangles{kFloor}, Triangles{other});
    ASSERT_TRUE(nearest);
    EXPECT_EQ(nearest->distance, 0);
    EXPECT_EQ(nearest->onFirst, nearest->onSecond);
    const Triangle point{nearest->onFirst, nearest->onFirst, nearest->onFirst};
    for (const Triangle& t : {kFloor, other})
      EXPECT_NEAR(KEPGeometryServices::MinimumDistance(Triangles{point}, Triangles{t})->distance, 0,
                  1e-12);
  }
}

/// Triangles scattered in a cube of side 10 at `centre`, each of side about 1: a soup whose
/// nearest pair could lie anywhere.
Triangles Soup(std::mt19937& random, Point centre, int count) {
  std::uniform_real_distribution<double> place(-5, 5);
  std::uniform_real_distribution<double> side(-1, 1);
  Triangles soup;
  for (int i = 0; i < count; ++i) {
    const Point at{centre[0] + place(random), centre[1] + place(random), centre[2] + place(random)};
    Triangle t;
    for (Point& corner : t)
      for (int k = 0; k < 3; ++k) corner[k] = at[k] + side(random);
    soup.push_back(t);
  }
  return soup;
}

TEST_F(TriangleFigures, TheTreeFindsThePairThatEveryPairTriedFinds) {
  std::mt19937 random(7);
  for (const double apart : {4.0, 9.0, 30.0}) {
    const Triangles first = Soup(random, {0, 0, 0}, 150);
    const Triangles second = Soup(random, {apart, 3, 0}, 100);
    double every = std::numeric_limits<double>::infinity();
    for (const Triangle& a : first)
      for (const Triangle& b : second)
        every = std::min(
            every, KEPGeometryServices::MinimumDistance(Triangles{a}, Triangles{b})->distance);
    const auto nearest = KEPGeometryServices::MinimumDistance(first, second);
    ASSERT_TRUE(nearest);
    EXPECT_DOUBLE_EQ(nearest->distance, every) << apart;
    const Point gap{nearest->onSecond[0] - nearest->onFirst[0],
                    nearest->onSecond[1] - nearest->onFirst[1],
                    nearest->onSecond[2] - nearest->onFirst[2]};
    EXPECT_NEAR(std::hypot(gap[0], gap[1], gap[2]), nearest->distance, 1e-12) << apart;
  }
}

TEST_F(TriangleFigures, ASolidInsideASolidMeetsItUnlessTheOuterIsOpen) {
  Triangles outer = BoxSurface(Session(), "P", {0, 0, 0}, {10, 10, 10});
  const Triangles inner = BoxSurface(Session(), "Q", {4, 4, 4}, {5, 5, 5});
  EXPECT_THAT(KEPGeometryServices::MinimumDistance(inner, outer),
              testing::Optional(testing::Field(&KEPGeometryServices::Nearest::distance, 0.0)));
  EXPECT_THAT(KEPGeometryServices::MinimumDistance(outer, inner),
              testing::Optional(testing::Field(&KEPGeometryServices::Nearest::distance, 0.0)));
  outer.pop_back();  // a hole in the outer box: two surfaces 4 apart, nothing holds anything
  EXPECT_FALSE(KEPGeometryServices::IsClosed(outer));
  EXPECT_THAT(KEPGeometryServices::MinimumDistance(inner, outer),
              testing::Optional(testing::Field(&KEPGeometryServices::Nearest::distance, 4.0)));
}

TEST_F(TriangleFigures, ClosedFacingOutFacingInAndOpen) {
  const Triangles box = BoxSurface(Session(), "P", {100, 200, 300}, {102, 203, 304});
  EXPECT_TRUE(KEPGeometryServices::IsClosed(box));
  EXPECT_DOUBLE_EQ(KEPGeometryServices::Volume(box), 24);
  EXPECT_DOUBLE_EQ(KEPGeometryServices::Area(box), 2 * (6 + 12 + 8));
  const auto centre = KEPGeometryServices::CentreOfMass(box);
  ASSERT_TRUE(centre);
  EXPECT_NEAR((*centre)[0], 101, 1e-12);
  EXPECT_NEAR((*centre)[1], 201.5, 1e-12);
  EXPECT_NEAR((*centre)[2], 302, 1e-12);

  Triangles inward = box;
  for (Triangle& t : inward) std::swap(t[1], t[2]);
  EXPECT_TRUE(KEPGeometryServices::IsClosed(inward));
  EXPECT_DOUBLE_EQ(KEPGeometryServices::Volume(inward), -24);
  EXPECT_THAT(KEPGeometryServices::CentreOfMass(inward), testing::Optional(testing::Eq(*centre)));

  // Open: the same figures wherever it is put (the cones start at its own box's centre).
  const Triangles side(box.end() - 2, box.end());  // x high, 3 by 4
  Triangles moved = side;
  for (Triangle& t : moved)
    for (Point& corner : t) corner[0] += 1000;
  EXPECT_FALSE(KEPGeometryServices::IsClosed(side));
  EXPECT_DOUBLE_EQ(KEPGeometryServices::Area(side), 12);
  EXPECT_DOUBLE_EQ(KEPGeometryServices::Volume(side), KEPGeometryServices::Volume(moved));
  EXPECT_FALSE(KEPGeometryServices::MinimumDistance(side, Triangles{}));
}

/// P holds Turned, an assembly turned a quarter about z and moved 10 along x, with Cube, a part
/// whose mesh is the unit cube (a face per side), and Floor, a box 2 under it.
KEPModelData TurnedCube() {
  KEPModelData data;
  auto cube = std::make_shared<KEPMesh>();
  for (int bits = 0; bits < 8; ++bits)
    cube->points.push_back({float(bits & 1), float((bits >> 1) & 1), float((bits >> 2) & 1)});
  cube->triangles = {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}, {0, 1, 5}, {0, 5, 4},
                     {2, 6, 7}, {2, 7, 3}, {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
  cube->faceStarts = {0, 2, 4, 6, 8, 10};
  data.meshes.push_back(cube);
  data.rotations.push_back({0, -1, 0, 1, 0, 0, 0, 0, 1});
  const auto add = [&](std::string name, std::string type, std::size_t parent) {
    KEPObjectSpec o;
    o.name = std::move(name);
    o.type = std::move(type);
    o.parent = parent;
    data.objects.push_back(std::move(o));
    return data.objects.size() - 1;
  };
  const std::size_t p = add("P", "Product", KEPObjectSpec::kNoParent);
  const std::size_t turned = add("Turned", "Assembly", p);
  data.objects[turned].rotation = 0;
  data.objects[turned].placement = {10, 0, 0};
  const std::size_t part = add("Cube", "Part", turned);
  data.objects[part].mesh = 0;
  const std::size_t face = add("Face1", "Face", part);
  data.objects[face].mesh = 0;
  data.objects[face].face = 0;
  const std::size_t floor = add("Floor", "Part", p);
  data.objects[floor].boxes = {{{-50, -50, -3}, {100, 100, 1}}};
  return data;
}

TEST_F(TriangleFigures, AMeshedPartIsMeasuredOnItsTrianglesWherePlaced) {
  ASSERT_EQ(KEPSessionLoader::Add(TurnedCube(), Session()), std::nullopt);
  const KEPProductObject* cube = Session().Model().FindObject("P/Turned/Cube");
  const KEPProductObject* floor = Session().Model().FindObject("P/Floor");
  ASSERT_TRUE(cube && floor);

  const auto nearest = KEPGeometryServices::MinimumDistance(cube, floor);
  ASSERT_TRUE(nearest);
  EXPECT_NEAR(nearest->distance, 2, 1e-6);
  EXPECT_NEAR(nearest->onFirst[2], 0, 1e-6);
  EXPECT_NEAR(nearest->onSecond[2], -2, 1e-6);
  EXPECT_NEAR(std::abs(nearest->onFirst[0] - 10), 0.5, 0.5 + 1e-6) << "on the cube as placed";

  EXPECT_TRUE(KEPGeometryServices::IsClosed(cube));
  EXPECT_NEAR(KEPGeometryServices::Volume(cube), 1, 1e-6);
  EXPECT_NEAR(KEPGeometryServices::Area(cube), 6, 1e-6);
  const auto centre = KEPGeometryServices::CentreOfMass(cube);
  const auto box = KEPGeometryServices::Box(cube);
  ASSERT_TRUE(centre && box);
  for (int k = 0; k < 3; ++k)
    EXPECT_NEAR((*centre)[k], (box->low[k] + box->high[k]) / 2, 1e-6) << "turned with the cube";

  const KEPProductObject* face = Session().Model().FindObject("P/Turned/Cube/Face1");
  EXPECT_FALSE(KEPGeometryServices::IsClosed(face));
  EXPECT_NEAR(KEPGeometryServices::Area(face), 1, 1e-6);
}

}  // namespace
