// The scene of rays: through the hierarchy (when the build has one) a ray meets what the scan of
// every box meets, ties and hidden objects included, however far its origin; show and hide need
// no rebuild, a change of shapes does; a ray that is not finite, or has no direction, meets
// nothing.
#include "KEPProductServices.h"
#include "KEPRayScene.h"
#include "KEPSessionTest.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

using RayScene = KEPSessionTest;

/// Assemblies of parts on a coarse integer grid, so that many boxes share faces and distances
/// tie exactly; faces laid on their parts' sides; placements at every level; a few hidden.
void BuildRandom(KEPHostSession& s, std::mt19937& random, int assemblies, int parts) {
  std::uniform_int_distribution<int> cell(0, 6);
  std::uniform_int_distribution<int> extent(1, 3);
  std::uniform_int_distribution<int> chance(0, 9);
  s.Model().AddObject("P", "Product");
  for (int a = 0; a < assemblies; ++a) {
    const std::string assembly = "P/A" + std::to_string(a);
    s.Model().AddObject(assembly, "Assembly");
    s.Model().SetShape(assembly, {}, {double(cell(random) - 3), 0, double(cell(random) - 3)});
    for (int p = 0; p < parts; ++p) {
      const std::string part = assembly + "/Part" + std::to_string(p);
      s.Model().AddObject(part, "Part");
      const KEPVector3 at{double(cell(random)), double(cell(random)), double(cell(random))};
      const KEPVector3 size{double(extent(random)), double(extent(random)), double(extent(random))};
      s.Model().SetShape(part, {{at, size}}, {0, double(cell(random) - 3), 0});
      if (chance(random) < 3) {
        s.Model().AddObject(part + "/Top", "Face");
        s.Model().SetShape(part + "/Top",
                           {{{at[0], at[1], at[2] + size[2] - 0.5}, {size[0], size[1], 0.5}}}, {});
      }
      if (chance(random) == 0)
        (void)KEPProductServices::SetVisible(s.Model().FindObject(part), false);
    }
    if (chance(random) == 0)
      (void)KEPProductServices::SetVisible(s.Model().FindObject(assembly), false);
  }
}

TEST_F(RayScene, MeetsWhatTheScanMeetsTiesAndHiddenObjectsIncluded) {
  std::mt19937 random(25);
  BuildRandom(Session(), random, 12, 25);
  KEPRayScene scene;
  scene.Build(Session().Model().Products());
  std::uniform_real_distribution<double> place(-12, 20);
  std::uniform_int_distribution<int> grid(-4, 12);
  std::uniform_int_distribution<int> axis(0, 5);
  int hits = 0;
  for (int i = 0; i < 3000; ++i) {
    KEPVector3 origin{};
    KEPVector3 direction{};
    if (i % 2 == 0) {  // along an axis, through grid lines: edges, faces and exact ties
      const int a = axis(random);
      for (int k = 0; k < 3; ++k) origin[k] = grid(random) + (i % 4 == 0 ? 0.0 : 0.5);
      origin[a % 3] = a < 3 ? -30 : 30;
      direction[a % 3] = a < 3 ? 1 : -1;
    } else {  // anywhere, inside boxes too
      for (int k = 0; k < 3; ++k) origin[k] = place(random);
      for (int k = 0; k < 3; ++k) direction[k] = place(random) - 4;
    }
    const KEPProductObject* scanned =
        KEPRayScene::Scan(Session().Model().Products(), origin, direction);
    ASSERT_EQ(scene.Hit(origin, direction), scanned)
        << "ray " << i << " from " << origin[0] << " " << origin[1] << " " << origin[2] << " along "
        << direction[0] << " " << direction[1] << " " << direction[2];
    hits += scanned != nullptr;
  }
  EXPECT_GT(hits, 1000) << "the rays meet the scene";
}

TEST_F(RayScene, AFarOriginOrALongDirectionMeetsWhatANearOneMeets) {
  Session().Model().AddObject("P", "Product");
  Session().Model().AddObject("P/A", "Part");
  Session().Model().SetShape("P/A", {{{0, 0, 0}, {10, 10, 10}}}, {});
  Session().Model().AddObject("P/A/Edge", "Face");
  Session().Model().SetShape("P/A/Edge", {{{0, 0, 9.5}, {10, 10, 0.5}}}, {});
  KEPRayScene scene;
  scene.Build(Session().Model().Products());
  const KEPProductObject* edge = Session().Model().FindObject("P/A/Edge");
  for (const double far : {-50.0, -1e7, -1e12})
    for (const double length : {1e-20, 1.0, 1e20})
      EXPECT_EQ(scene.Hit({10, far, 10}, {0, length, 0}), edge) << far << " " << length;
}

TEST_F(RayScene, ARayNotFiniteOrWithoutDirectionMeetsNothing) {
  Session().Model().AddObject("P", "Product");
  Session().Model().AddObject("P/A", "Part");
  Session().Model().SetShape("P/A", {{{0, 0, 0}, {10, 10, 10}}}, {});
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    KEPVector3 origin, direction;
  } rays[] = {{{5, -50, 5}, {0, 0, 0}},
              {{5, -50, 5}, {0, nan, 0}},
              {{5, -50, 5}, {0, inf, 0}},
              {{nan, -50, 5}, {0, 1, 0}},
              {{5, -inf, 5}, {0, 1, 0}}};
  EXPECT_EQ(Session().Picks().HitAt({5, -50, 5}, {0, 1, 0}), "P/A");
  for (const auto& ray : rays) EXPECT_EQ(Session().Picks().HitAt(ray.origin, ray.direction), "");
}

TEST_F(RayScene, ShowAndHideNeedNoRebuildAChangeOfShapesDoes) {
  Session().Model().AddObject("P", "Product");
  Session().Model().AddObject("P/Near", "Part");
  Session().Model().SetShape("P/Near", {{{0, 0, 0}, {10, 10, 10}}}, {});
  Session().Model().AddObject("P/Far", "Part");
  Session().Model().SetShape("P/Far", {{{0, 20, 0}, {10, 10, 10}}}, {});
  const KEPVector3 origin{5, -50, 5};
  const KEPVector3 along{0, 1, 0};
  EXPECT_EQ(Session().Picks().HitAt(origin, along), "P/Near");
  KEPProductObject* nearer = Session().Model().FindObject("P/Near");
  ASSERT_EQ(KEPProductServices::SetVisible(nearer, false), S_OK);
  EXPECT_EQ(Session().Picks().HitAt(origin, along), "P/Far");
  ASSERT_EQ(KEPProductServices::SetVisible(nearer, true), S_OK);
  EXPECT_EQ(Session().Picks().HitAt(origin, along), "P/Near");
  // Added after the first ray, and nearer still.
  Session().Model().AddObject("P/Nearest", "Part");
  Session().Model().SetShape("P/Nearest", {{{0, -20, 0}, {10, 10, 10}}}, {});
  EXPECT_EQ(Session().Picks().HitAt(origin, along), "P/Nearest");
}

}  // namespace
