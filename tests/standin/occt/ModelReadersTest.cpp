// The readers of the model-format library, on models Open CASCADE's own writers make here (an
// assembly "Rig" using the assembly "Pair" twice, Left and Right, each of a red Block and a Pin
// turned a quarter about x) and on small bad files written by hand (models/): each format gives
// the same tree, faces, placements, colours and unit, with one mesh per part; a bad file is
// refused with the file, what is wrong and where, and nothing is added to the session.
#include "KEPGeometryServices.h"
#include "KEPModelExport.h"
#include "KEPModelFormats.h"
#include "KEPModelRigWriter.h"
#include "KEPScratchFolder.h"
#include "KEPSessionLoader.h"
#include "KEPSessionTest.h"

#include <gmock/gmock.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>

namespace {

using testing::HasSubstr;
using Point = KEPGeometryServices::Point;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ModelReaders : public KEPSessionTest {
 protected:
  static void SetUpTestSuite() {
    // One rig for the suite: the writers are slow to start.
    folder = new KEPScratchFolder("kep-model-readers");
    if (const std::string failed = KEPWriteModelRig((folder->Path() / "rig").string());
        !failed.empty())
      FAIL() << failed;
  }
  static void TearDownTestSuite() {
    delete folder;
    folder = nullptr;
  }
  static std::string Rig(const char* extension) {
    return (folder->Path() / (std::string("rig") + extension)).string();
  }
  ::testing::AssertionResult Load(const std::string& path) {
    return LoadModel(ReadAll(path), path);
  }
  const KEPProductObject* At(const std::string& path) { return Session().Model().FindObject(path); }
  static KEPScratchFolder* folder;
};
KEPScratchFolder* ModelReaders::folder = nullptr;

struct RigFormat {
  const char* extension;
  const char* unit;
  double scale;  // of the model's coordinates to the millimetres the rig was made in
};

// Named by gtest by its fields: the padding of the struct is not printed as bytes.
void PrintTo(const RigFormat& format, std::ostream* out) { *out << format.extension; }

class RigFormats : public ModelReaders, public testing::WithParamInterface<RigFormat> {};

TEST_P(RigFormats, GiveTheTreeFacesPlacementsColoursAndUnit) {
  const RigFormat& format = GetParam();
  ASSERT_TRUE(Load(Rig(format.extension)));
  for (const char* path : {"Rig", "Rig/Left", "Rig/Right"}) EXPECT_EQ(At(path)->Type(), "Assembly");
  for (const char* path : {"Rig/Left/Block", "Rig/Right/Block", "Rig/Left/Pin", "Rig/Right/Pin"})
    ASSERT_TRUE(At(path)) << path;
  const KEPProductObject* block = At("Rig/Right/Block");
  EXPECT_EQ(block->Type(), "Part");
  ASSERT_EQ(block->Children().size(), 6u) << "a box has six faces";
  EXPECT_EQ(block->Children()[0]->Name(), "Face1");
  EXPECT_EQ(block->Children()[5]->Type(), "Face");
  EXPECT_EQ(KEPGeometryServices::Unit(block), format.unit);
  EXPECT_EQ(KEPGeometryServices::Colour(block->Children()[2]), (std::array<float, 3>{1, 0, 0}))
      << "the faces show their part's red";

  const double s = format.scale;
  const auto box = KEPGeometryServices::Box(block);
  ASSERT_TRUE(box);
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(box->low[axis], (Point{100, 0, 0}[axis]) * s, 1e-4 * s) << axis;
    EXPECT_NEAR(box->high[axis], (Point{110, 20, 30}[axis]) * s, 1e-4 * s) << axis;
  }
  // The pin, 40 long along z, turned onto -y, then moved: Z up whatever the file's convention.
  const auto pin = KEPGeometryServices::Box(At("Rig/Left/Pin"));
  ASSERT_TRUE(pin);
  EXPECT_NEAR(pin->low[1], -30 * s, 0.2 * s);
  EXPECT_NEAR(pin->high[1], 10 * s, 0.2 * s);
  EXPECT_NEAR(pin->high[2], 35 * s, 0.2 * s);

  // The block's top is its sixth face; the pin lies over the block's middle.
  EXPECT_EQ(Session().Picks().HitAt({102 * s, 18 * s, 100 * s}, {0, 0, -1}),
            "Rig/Right/Block/Face6");
  EXPECT_THAT(Session().Picks().HitAt({5 * s, 0, 100 * s}, {0, 0, -1}), HasSubstr("Rig/Left/Pin/"));
}

INSTANTIATE_TEST_SUITE_P(Formats, RigFormats,
                         testing::Values(RigFormat{".step", "mm", 1},
                                         RigFormat{".gltf", "m", 0.001},
                                         RigFormat{".glb", "m", 0.001}),
                         [](const auto& test) { return std::string(test.param.extension + 1); });

TEST_F(ModelReaders, AStepPartUsedTwiceIsMeshedOnce) {
  ASSERT_TRUE(Load(Rig(".step")));
  EXPECT_EQ(At("Rig/Left/Block")->Mesh(), At("Rig/Right/Block")->Mesh());
  EXPECT_EQ(At("Rig/Left/Block/Face3")->Mesh(), At("Rig/Left/Block")->Mesh());
  EXPECT_NE(At("Rig/Left/Block")->Mesh(), At("Rig/Left/Pin")->Mesh());
}

TEST_F(ModelReaders, LimitsOnTrianglesAndNestingAreSettable) {
  const std::string rig = Rig(".step");
  KEPModelReadOptions few;
  few.maxTriangles = 20;
  const KEPModelResult tooMany = KEPModelFormats::Read(ReadAll(rig), rig, few);
  ASSERT_TRUE(tooMany.error);
  EXPECT_THAT(tooMany.error->message, HasSubstr("more than 20 triangles (the limit)"));
  KEPModelReadOptions shallow;
  shallow.maxDepth = 2;
  const KEPModelResult tooDeep = KEPModelFormats::Read(ReadAll(rig), rig, shallow);
  ASSERT_TRUE(tooDeep.error);
  EXPECT_THAT(tooDeep.error->message, HasSubstr("deeper than 2 levels (the limit) at \"Block\""));
  KEPModelReadOptions coarse;
  coarse.deflection = 5;
  const KEPModelResult meshed = KEPModelFormats::Read(ReadAll(rig), rig, coarse);
  ASSERT_TRUE(meshed.value);
  std::size_t triangles = 0;
  for (const auto& mesh : meshed.value->meshes) triangles += mesh->triangles.size();
  const KEPModelResult fine = KEPModelFormats::Read(ReadAll(rig), rig);
  ASSERT_TRUE(fine.value);
  std::size_t fineTriangles = 0;
  for (const auto& mesh : fine.value->meshes) fineTriangles += mesh->triangles.size();
  EXPECT_LT(triangles, fineTriangles) << "a coarser deflection, fewer triangles";
}

// Open CASCADE's IGES writer keeps no assembly: the rig comes back as one part of all its faces.
TEST_F(ModelReaders, AnIgesRigIsOnePartOfEveryFace) {
  ASSERT_TRUE(Load(Rig(".igs")));
  ASSERT_TRUE(At("Rig"));
  EXPECT_EQ(At("Rig")->Type(), "Part");
  EXPECT_EQ(At("Rig")->Children().size(), 18u) << "two blocks of six faces, two pins of three";
  EXPECT_EQ(KEPGeometryServices::Unit(At("Rig")), "mm");
  const auto box = KEPGeometryServices::Box(At("Rig"));
  ASSERT_TRUE(box);
  EXPECT_NEAR(box->high[0], 110, 1e-4);
}

TEST_F(ModelReaders, AnObjGroupIsAPart) {
  const std::string path = (folder->Path() / "plate.obj").string();
  std::ofstream(path) << "o Plate\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\ng Top\nf 1 2 3\nf 1 3 4\n"
                         "g Side\nv 0 0 -1\nf 1 5 2\n";
  ASSERT_TRUE(Load(path));
  ASSERT_TRUE(At("Plate/Top/Face1"));
  EXPECT_EQ(KEPGeometryServices::Triangles(At("Plate/Top")).size(), 2u);
  EXPECT_EQ(Session().Picks().HitAt({0.7, 0.2, 5}, {0, 0, -1}), "Plate/Top/Face1");
}

TEST_F(ModelReaders, AGltfNodeWithAMeshAndChildrenIsAnAssemblyWithItsMeshAPart) {
  ASSERT_TRUE(Load(std::string(KEP_MODEL_FILES) + "/mesh-and-children.gltf"));
  EXPECT_EQ(At("Frame")->Type(), "Assembly");
  ASSERT_TRUE(At("Frame/Tri/Face1")) << "the node's own mesh, named after the mesh";
  ASSERT_TRUE(At("Frame/Bolt/Face1"));
  EXPECT_EQ(At("Frame/Tri")->Mesh(), At("Frame/Bolt")->Mesh()) << "one mesh, two occurrences";
}

TEST_F(ModelReaders, AnStlIsOnePartOfOneFace) {
  const std::string path = (folder->Path() / "wedge.stl").string();
  std::ofstream(path) << "solid wedge\n facet normal 0 0 1\n  outer loop\n   vertex 0 0 0\n"
                         "   vertex 2 0 0\n   vertex 0 2 0\n  endloop\n endfacet\nendsolid wedge\n";
  ASSERT_TRUE(Load(path));
  ASSERT_TRUE(At("wedge/Face1"));
  EXPECT_EQ(KEPGeometryServices::Triangles(At("wedge")).size(), 1u);
  EXPECT_EQ(Session().Picks().HitAt({0.5, 0.5, 5}, {0, 0, -1}), "wedge/Face1");
}

// A session's structures written as glTF read back as they were: the same objects in the same
// order, types by structure, colours, each part's triangles, the placements (in metres now).
TEST_F(ModelReaders, AWrittenGltfReadsBackEqual) {
  ASSERT_TRUE(Load(Rig(".step")));
  const KEPModelData written = KEPModelExport::Collect(Session().Model().Products());
  for (const char* extension : {".glb", ".gltf"}) {
    const std::string path = (folder->Path() / (std::string("again") + extension)).string();
    ASSERT_EQ(KEPModelFormats::Write(written, path), std::nullopt);
    const KEPModelResult read = KEPModelFormats::Read(ReadAll(path), path);
    ASSERT_TRUE(read.value) << read.error->Describe();
    const KEPModelData& back = *read.value;
    EXPECT_EQ(back.unit, "m");
    ASSERT_EQ(back.objects.size(), written.objects.size());
    // The reader puts each part's faces after every other object: objects are matched by path.
    std::map<std::string, std::size_t> byPath;
    for (std::size_t i = 0; i < back.objects.size(); ++i) byPath[back.PathOf(i)] = i;
    for (std::size_t i = 0; i < written.objects.size(); ++i) {
      const std::string at = written.PathOf(i);
      ASSERT_TRUE(byPath.contains(at)) << at << " in " << extension;
      const KEPObjectSpec& a = written.objects[i];
      const KEPObjectSpec& b = back.objects[byPath[at]];
      EXPECT_EQ(b.type, a.type) << at;
      if (a.type == "Face") continue;
      // glTF keeps a colour as the material of a mesh's primitives: the faces' colour back.
      std::optional<std::array<float, 3>> colour = b.colour;
      if (!colour && byPath.contains(at + "/Face1"))
        colour = back.objects[byPath[at + "/Face1"]].colour;
      ASSERT_EQ(a.colour.has_value(), colour.has_value()) << at;
      if (a.colour) {
        for (int c = 0; c < 3; ++c) EXPECT_NEAR((*colour)[c], (*a.colour)[c], 1e-3);
      }
      for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(b.placement[axis], a.placement[axis] * 0.001, 1e-9) << at;
      if (a.mesh == KEPObjectSpec::kNone) continue;
      EXPECT_EQ(back.meshes[b.mesh]->triangles.size(), written.meshes[a.mesh]->triangles.size());
    }
  }
  EXPECT_THAT(KEPModelFormats::Write(written, (folder->Path() / "again.step").string())->message,
              HasSubstr("writes glTF only"));
}

struct BadFile {
  const char* file;
  int line;  // 0: the error is of the whole file
  const char* says;
};

void PrintTo(const BadFile& bad, std::ostream* out) { *out << bad.file; }

class BadFiles : public KEPSessionTest, public testing::WithParamInterface<BadFile> {};

TEST_P(BadFiles, AreRefusedSayingWhatAndWhereAndAddNothing) {
  const std::string path = std::string(KEP_MODEL_FILES) + "/" + GetParam().file;
  const KEPModelResult read = KEPModelFormats::Read(ReadAll(path), path);
  ASSERT_TRUE(read.error) << GetParam().file;
  EXPECT_EQ(read.error->file, path);
  EXPECT_EQ(read.error->line, GetParam().line);
  EXPECT_THAT(read.error->Describe(), HasSubstr(GetParam().says));
  EXPECT_FALSE(LoadModel(ReadAll(path), path));
  EXPECT_TRUE(Session().Model().Products().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BadFiles,
    testing::Values(
        BadFile{"bad-buffer-index.gltf", 0, "Accessor '0' refers to non-existing bufferView"},
        BadFile{"missing-bin.gltf", 0, "refers to non-existing file 'missing-bin.bin'"},
        BadFile{"nan.gltf", 0, "part \"Tri\": point 2 of face 1 is not finite"},
        BadFile{"infinite.gltf", 0, "part \"Tri\": point 2 of face 1 is not finite"},
        BadFile{"cycle.gltf", 0, "node 0 (\"Loop\") is its own ancestor"},
        BadFile{"self.gltf", 0, "node 0 (\"Self\") is its own ancestor"},
        BadFile{"no-root.gltf", 0, "the model holds no shape"},
        BadFile{"truncated.glb", 0, "its binary header names no JSON chunk that the file holds"},
        BadFile{"empty.glb", 0, "the file is empty"}, BadFile{"empty.step", 0, "the file is empty"},
        BadFile{"truncated.step", 208, "incorrect syntax: unexpected end of file"},
        BadFile{"syntax-error.step", 18, "incorrect syntax: unexpected ENTITY"},
        BadFile{"not-a-step.step", 2, "it is not a STEP file that can be read"}),
    [](const auto& test) {
      std::string name = test.param.file;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

}  // namespace
