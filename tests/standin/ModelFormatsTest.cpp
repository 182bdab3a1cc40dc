// The registry of model formats: a file's format is told by a signature in its content first,
// then by its extension, and the JSON of boxes is the last resort (its reader then says what it
// found); a format this build cannot read is refused as a whole, naming the format.
#include "KEPModelFormats.h"
#include "KEPSessionTest.h"

#include <gmock/gmock.h>

#include <string>

namespace {

struct Choice {
  const char* name;
  std::string text;
  const char* file;
  const char* format;
};
void PrintTo(const Choice& c, std::ostream* os) { *os << c.name; }

const std::string kIgesStart = std::string(72, ' ') + "S      1\n";

class ModelFormatChoice : public testing::TestWithParam<Choice> {};

TEST_P(ModelFormatChoice, ByContentThenExtension) {
  EXPECT_STREQ(KEPModelFormats::Choose(GetParam().text, GetParam().file).name, GetParam().format);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ModelFormatChoice,
    testing::Values(Choice{"Json", "{}", "bike.json", "JSON of boxes"},
                    Choice{"StepBySignature", "ISO-10303-21;\nHEADER;", "part.step", "STEP"},
                    Choice{"StepSignatureBeatsTheExtension", "\xEF\xBB\xBF  ISO-10303-21;",
                           "part.json", "STEP"},
                    Choice{"IgesByItsStartRecord", kIgesStart, "part.dat", "IGES"},
                    Choice{"BinaryGltf", std::string("glTF\x02\0\0\0", 8), "engine.glb",
                           "glTF (binary)"},
                    Choice{"GltfByExtension", "{\"asset\": {}}", "dir.v2/engine.GLTF", "glTF"},
                    Choice{"StlByExtension", "solid x", "model.stl", "STL"},
                    Choice{"ObjByExtension", "v 0 0 0", "mesh.obj", "OBJ"},
                    Choice{"StpIsStepToo", "", "part.stp", "STEP"},
                    Choice{"UnknownExtensionIsJson", "[1, 2]", "notes.txt", "JSON of boxes"},
                    Choice{"NoExtensionIsJson", "", "README", "JSON of boxes"},
                    Choice{"ADotInTheFolderIsNoExtension", "", "v1.stl/data", "JSON of boxes"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(ModelFormats, AFormatWithoutItsLibraryIsRefusedNamingIt) {
  const KEPModelResult read = KEPModelFormats::Read("solid cube\nendsolid", "model.stl");
  ASSERT_TRUE(read.error);
  EXPECT_FALSE(read.value);
  EXPECT_EQ(read.error->line, 0) << "an error of the whole file";
  EXPECT_EQ(read.error->Describe(),
            "cannot read \"model.stl\": it is a STL model, which the model-format library reads, "
            "and this build has none; it reads JSON of boxes (.json)");
}

TEST(ModelFormats, TheJsonOfBoxesIsReadWithItsOwnErrors) {
  const KEPModelResult read = KEPModelFormats::Read("{\n  \"types\": 3\n}", "bad.json");
  ASSERT_TRUE(read.error);
  EXPECT_THAT(read.error->Describe(), testing::StartsWith("bad.json:2: "));
  const std::string valid =
      R"({"types": {"P": null}, "products": [{"name": "A", "type": "P"}], "documents": []})";
  EXPECT_TRUE(KEPModelFormats::Read(valid, "ok.json").value);
}

TEST(ModelFormats, EveryFormatIsReadBuiltInOrByALibrary) {
  for (const KEPModelFormat& format : KEPModelFormats::All()) {
    EXPECT_NE(format.read == nullptr, format.library == nullptr) << format.name;
    EXPECT_EQ(KEPModelFormats::CanRead(format), format.read != nullptr) << format.name;
  }
}

using ModelLoad = KEPSessionTest;

TEST_F(ModelLoad, TheFixtureLoadsAModelAsKepnavDoesWholeOrNotAtAll) {
  const std::string model = R"({"types": {"Product": null, "Part": null},
    "products": [{"name": "P", "type": "Product", "children": [
      {"name": "A", "type": "Part", "boxes": [{"at": [0, 0, 0], "size": [1, 1, 1]}]}]}],
    "documents": []})";
  ASSERT_TRUE(LoadModel(model, "p.json"));
  EXPECT_EQ(Session().Picks().HitAt({0.5, -5, 0.5}, {0, 1, 0}), "P/A");
  const testing::AssertionResult again = LoadModel(model, "p.json");
  EXPECT_FALSE(again);
  EXPECT_STREQ(again.message(), "p.json: a product named \"P\" is already loaded");
  EXPECT_FALSE(LoadModel("solid x\nendsolid x\n", "x.stl"));
  EXPECT_EQ(Session().Model().Products().size(), 1u);
}

}  // namespace
