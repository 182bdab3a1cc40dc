// Meshes, rotations, colours, units and faces as a model brings them: an assembly used twice holds
// one mesh twice, placed twice; rays name the face they meet, skip what is hidden and agree with
// the scan; the geometry services answer from the mesh; a model whose geometry cannot be used is
// refused whole.
#include "KEPGeometryServices.h"
#include "KEPProductServices.h"
#include "KEPRayScene.h"
#include "KEPSessionLoader.h"
#include "KEPSessionTest.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

using Point = KEPGeometryServices::Point;

/// Two squares of one unit, a face each: Face1 at z = 1 (its normal up), Face2 at z = 0 (down).
std::shared_ptr<KEPMesh> TwoSquares() {
  // Points 0 to 3 are the upper square and 4 to 7 the lower, over the same x and y, so a vertical
  // ray inside one crosses both.
  auto mesh = std::make_shared<KEPMesh>();
  mesh->points = {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1},
                  {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  // Corner order sets the normal. 0, 1, 2 runs counterclockwise seen from above and faces up,
  // while 4, 6, 5 runs clockwise and faces down.
  mesh->triangles = {{0, 1, 2}, {0, 2, 3}, {4, 6, 5}, {4, 7, 6}};
  // Each entry is the first triangle of a face, so Face1 has triangles 0 and 1, and Face2 has 2
  // and 3, up to the end of the list.
  mesh->faceStarts = {0, 2};
  return mesh;
}

/// P (unit "mm") holds Wheel1 at the origin and Wheel2 turned a quarter about z and moved 10 along
/// x, each with a Rim of the one mesh and its two faces, and Floor, a box under them both.
KEPModelData Wheels() {
  // The order of adding matters, as the refusal cases pick objects by index: P 0, Wheel1 1, its
  // Rim 2 and faces 3 and 4, Wheel2 5, its Rim 6 and faces 7 and 8, Floor 9.
  KEPModelData data;
  data.unit = "mm";
  data.meshes.push_back(TwoSquares());
  // The nine numbers go row by row: x' = -y and y' = x, with z kept.
  data.rotations.push_back({0, -1, 0, 1, 0, 0, 0, 0, 1});
  // Gives back an index and not a reference, because a later push_back may move the objects. A
  // parent has to be added before its children, since they name it by that index.
  const auto add = [&](std::string name, std::string type, std::size_t parent) {
    KEPObjectSpec o;
    o.name = std::move(name);
    o.type = std::move(type);
    o.parent = parent;
    data.objects.push_back(std::move(o));
    return data.objects.size() - 1;
  };
  const std::size_t p = add("P", "Product", KEPObjectSpec::kNoParent);
  for (int wheel = 0; wheel < 2; ++wheel) {
    const std::size_t w = add("Wheel" + std::to_string(wheel + 1), "Assembly", p);
    if (wheel == 1) {
      data.objects[w].rotation = 0;
      data.objects[w].placement = {10, 0, 0};
    }
    const std::size_t rim = add("Rim", "Part", w);
    data.objects[rim].mesh = 0;
    data.objects[rim].colour = std::array<float, 3>{0.8f, 0.1f, 0.1f};
    for (std::uint32_t face = 0; face < 2; ++face) {
      // Names count from 1 but the mesh's faces from 0, so Face2 carries face 1.
      const std::size_t f = add("Face" + std::to_string(face + 1), "Face", rim);
      data.objects[f].mesh = 0;
      data.objects[f].face = face;
    }
  }
  // The last object at this point is Wheel2's Face2, so this has to come before Floor is added.
  data.objects[data.objects.size() - 1].colour = std::array<float, 3>{0, 0, 1};
  const std::size_t floor = add("Floor", "Part", p);
  // A corner and a size: the box spans x from -5 to 15, y from -5 to 5 and z from -2 to -1. The
  // upward ray from z = -0.5 needs the top to be that low.
  data.objects[floor].boxes = {{{-5, -5, -2}, {20, 10, 1}}};
  return data;
}

class ModelGeometry : public KEPSessionTest {
 protected:
  void SetUp() override {
    KEPSessionTest::SetUp();
    // Add answers with the problem as text, or nothing when it took the model. A fatal failure
    // here keeps the test body from running on an empty session.
    ASSERT_EQ(KEPSessionLoader::Add(Wheels(), Session()), std::nullopt);
  }
  KEPProductObject* At(const std::string& path) { return Session().Model().FindObject(path); }
  // Starts above everything in the model and looks straight down, so over a wheel the first
  // surface is Face1 at z = 1.
  std::string Down(double x, double y) { return Session().Picks().HitAt({x, y, 10}, {0, 0, -1}); }
};

TEST_F(ModelGeometry, AnAssemblyUsedTwiceSharesItsMeshPlacedTwice) {
  const KEPProductObject* first = At("P/Wheel1/Rim");
  const KEPProductObject* second = At("P/Wheel2/Rim");
  // Without this, two missing meshes would pass the comparison below as equal.
  ASSERT_NE(first->Mesh(), nullptr);
  EXPECT_EQ(first->Mesh(), second->Mesh()) << "one mesh in memory";
  EXPECT_EQ(At("P/Wheel2/Rim/Face2")->Mesh(), second->Mesh());
  // Two faces of two triangles make 4. Counting the Face children as well as their part would give
  // 8.
  EXPECT_EQ(KEPGeometryServices::Triangles(first).size(), 4u) << "the part, not its faces again";
  EXPECT_EQ(KEPGeometryServices::Triangles(At("P/Wheel1")).size(), 4u);
  // The unit square turns to x from -1 to 0, then moves to 9 to 10. Moving before turning would
  // put it at y from 10 to 11 instead.
  const auto box = KEPGeometryServices::Box(second);
  ASSERT_TRUE(box);
  EXPECT_EQ(box->low, (Point{9, 0, 0})) << "turned a quarter about z, then moved";
  EXPECT_EQ(box->high, (Point{10, 1, 1}));
  const auto face = KEPGeometryServices::Triangles(At("P/Wheel2/Rim/Face1"));
  ASSERT_EQ(face.size(), 2u);
  EXPECT_EQ(face[0][1], (Point{10, 1, 1})) << "(1, 0, 1) turned to (0, 1, 1), moved 10";
  // A ray without direction meets nothing, even though it starts on a corner of Wheel1's Face2.
  EXPECT_EQ(Session().Picks().HitAt({0, 0, 0}, {0, 0, 0}), "");
}

TEST_F(ModelGeometry, RaysNameTheFaceTheyMeet) {
  struct Ray {
    KEPVector3 origin;
    KEPVector3 direction;
    const char* hit;
  };
  // The first ray meets z = 1 after 9 units, z = 0 after 10 and Floor after 11, so the nearest
  // wins. The last one points away from the model: what lies behind the origin does not count.
  const Ray rays[] = {
      {{0.5, 0.5, 10}, {0, 0, -1}, "P/Wheel1/Rim/Face1"},
      {{0.5, 0.5, -0.5}, {0, 0, 1}, "P/Wheel1/Rim/Face2"},  // from under the squares
      {{9.5, 0.5, 10}, {0, 0, -1}, "P/Wheel2/Rim/Face1"},
      {{10.5, 0.5, 10}, {0, 0, -1}, "P/Floor"},  // where Wheel2 would be, unturned
      {{-10, 0.5, 0.5}, {1, 0, 0}, ""},          // along the squares' planes, between them
      {{0.5, 0.5, 10}, {0, 0, 1}, ""},
  };
  for (const Ray& ray : rays) {
    EXPECT_EQ(Session().Picks().HitAt(ray.origin, ray.direction), ray.hit) << ray.hit;
    // The scan gives an object, or null for a miss, where HitAt gives a path or an empty string.
    // Null is turned into an empty string below to compare them.
    const KEPProductObject* scanned =
        KEPRayScene::Scan(Session().Model().Products(), ray.origin, ray.direction);
    EXPECT_EQ(scanned ? scanned->Path() : "", ray.hit) << "scan: " << ray.hit;
  }
}

TEST_F(ModelGeometry, HiddenPartsAreSkippedAndAHiddenFaceLeavesItsPart) {
  // The face's triangles are still part of the visible Rim, so the ray stops at the same place and
  // names the Rim.
  KEPProductServices::SetVisible(At("P/Wheel1/Rim/Face1"), false);
  EXPECT_EQ(Down(0.5, 0.5), "P/Wheel1/Rim");
  KEPProductServices::SetVisible(At("P/Wheel1"), false);
  EXPECT_EQ(Down(0.5, 0.5), "P/Floor");
  EXPECT_EQ(Down(9.5, 0.5), "P/Wheel2/Rim/Face1") << "the other occurrence of the mesh is shown";
  // Showing the wheel again leaves Face1's own flag hidden, which is why the answer is the Rim and
  // not the face.
  KEPProductServices::SetVisible(At("P/Wheel1"), true);
  EXPECT_EQ(Down(0.5, 0.5), "P/Wheel1/Rim");
}

TEST_F(ModelGeometry, ColoursComeDownFromTheNearestFatherAndTheUnitFromTheRoot) {
  using Colour = std::array<float, 3>;
  EXPECT_EQ(KEPGeometryServices::Colour(At("P/Wheel1/Rim")), (Colour{0.8f, 0.1f, 0.1f}));
  EXPECT_EQ(KEPGeometryServices::Colour(At("P/Wheel1/Rim/Face1")), (Colour{0.8f, 0.1f, 0.1f}));
  // The face's own blue wins over the red of its Rim.
  EXPECT_EQ(KEPGeometryServices::Colour(At("P/Wheel2/Rim/Face2")), (Colour{0, 0, 1}));
  // Neither Floor nor P has a colour, so the climb ends with none and no default is made up.
  EXPECT_EQ(KEPGeometryServices::Colour(At("P/Floor")), std::nullopt);
  EXPECT_EQ(KEPGeometryServices::Colour(nullptr), std::nullopt);
  EXPECT_EQ(KEPGeometryServices::Unit(At("P/Wheel2/Rim/Face2")), "mm");
  EXPECT_EQ(KEPGeometryServices::Unit(nullptr), "");
}

// The hierarchy's instances against the scan, over rays aimed at a crowd of turned occurrences.
TEST_F(ModelGeometry, TheHierarchyAgreesWithTheScan) {
  // Q joins the wheels already loaded by SetUp, and both searches run over the two products
  // together.
  KEPModelData data;
  data.meshes.push_back(TwoSquares());
  // The fixed seed repeats the same crowd and rays on each run, so a failing ray number can be
  // looked at again.
  std::mt19937 random(7);
  std::uniform_real_distribution<double> unit(-1, 1);
  data.objects.push_back({.name = "Q", .type = "Product"});
  for (int i = 0; i < 40; ++i) {
    const double a = unit(random) * 3.14159;
    // A turn by a about z followed by a fixed tilt about x with cosine 0.6 and sine 0.8. As 0.36 +
    // 0.64 = 1, lengths are kept, and the squares end up oblique to the axes.
    data.rotations.push_back({std::cos(a), -std::sin(a), 0, std::sin(a) * 0.6, std::cos(a) * 0.6,
                              -0.8, std::sin(a) * 0.8, std::cos(a) * 0.8, 0.6});
    KEPObjectSpec o{.name = "N" + std::to_string(i), .type = "Part", .parent = 0};
    o.placement = {unit(random) * 4, unit(random) * 4, unit(random) * 4};
    // One rotation is pushed per part, so part i uses rotation i, while the 40 parts share mesh 0.
    o.rotation = static_cast<std::uint32_t>(i);
    o.mesh = 0;
    data.objects.push_back(o);
  }
  ASSERT_EQ(KEPSessionLoader::Add(data, Session()), std::nullopt);
  int hits = 0;
  for (int i = 0; i < 2000; ++i) {
    const KEPVector3 origin{unit(random) * 8, unit(random) * 8, unit(random) * 8};
    // Aims at a random point within 1 of the centre on each axis: from x = 6 with a draw of 0.5
    // the step is -5.5, which lands on 0.5. The length is not brought to 1.
    const KEPVector3 direction{-origin[0] + unit(random), -origin[1] + unit(random),
                               -origin[2] + unit(random)};
    const std::string hit = Session().Picks().HitAt(origin, direction);
    const KEPProductObject* scanned =
        KEPRayScene::Scan(Session().Model().Products(), origin, direction);
    ASSERT_EQ(hit, scanned ? scanned->Path() : "") << "ray " << i;
    hits += !hit.empty();
  }
  // Two searches that found nothing would agree too, so at least one ray in ten has to hit.
  EXPECT_GT(hits, 200) << "the rays meet the crowd";
}

// Does not load the wheels, so the session has no products and anything left by a refused model
// shows.
class ModelGeometryRefused : public KEPSessionTest {};

TEST_F(ModelGeometryRefused, AModelWhoseGeometryCannotBeUsedAddsNothing) {
  struct Case {
    const char* problem;
    // Breaks a sound model in one place, so that the problem reported can come from that change
    // alone.
    void (*spoil)(KEPModelData&);
  };
  const Case cases[] = {
      {"mesh 0: triangle 1 names point 9 of 8",
       [](KEPModelData& d) {
         auto mesh = TwoSquares();
         // Eight points allow 0 to 7.
         mesh->triangles[1][2] = 9;
         d.meshes[0] = mesh;
       }},
      {"mesh 0: point 2 is not finite",
       [](KEPModelData& d) {
         auto mesh = TwoSquares();
         mesh->points[2][1] = std::numeric_limits<float>::quiet_NaN();
         d.meshes[0] = mesh;
       }},
      {"mesh 0: face 1 starts at triangle 7, out of order",
       [](KEPModelData& d) {
         auto mesh = TwoSquares();
         // The mesh has 4 triangles, so a face cannot start at 7.
         mesh->faceStarts[1] = 7;
         d.meshes[0] = mesh;
       }},
      {"object \"P/Wheel1/Rim\": it names mesh 3 of 1",
       [](KEPModelData& d) { d.objects[2].mesh = 3; }},
      {"object \"P/Wheel1/Rim/Face2\": it names face 5 of a mesh with 2",
       [](KEPModelData& d) { d.objects[4].face = 5; }},
      {"object \"P/Wheel2\": it names rotation 1 of 1",
       [](KEPModelData& d) { d.objects[5].rotation = 1; }},
      {"rotation 0 is not finite",
       [](KEPModelData& d) { d.rotations[0][4] = std::numeric_limits<double>::infinity(); }},
      {"object \"P/Floor\": its colour is not within 0 to 1",
       [](KEPModelData& d) {
         // The last object is Floor. One component above 1 is enough to refuse the colour.
         d.objects.back().colour = std::array<float, 3>{0, 2, 0};
       }},
  };
  for (const Case& c : cases) {
    // Built anew for each case, or the damage of one would carry over into the next.
    KEPModelData data = Wheels();
    c.spoil(data);
    EXPECT_EQ(KEPSessionLoader::Add(data, Session()), c.problem);
    // A fault in Floor, the last of ten objects, must not leave the nine sound ones before it
    // behind.
    EXPECT_TRUE(Session().Model().Products().empty()) << c.problem;
  }
}

}  // namespace
