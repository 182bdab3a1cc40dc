// The registry of model formats: a file's format is told by a signature in its content first,
// then by its extension, and the JSON of boxes is the last resort (its reader then says what it
// found); a format this build cannot read is refused as a whole, naming the format. The type map
// beside a model gives its objects their finer types, or refuses a bad line with nothing changed.
#include "KEPJsonModelReader.h"
#include "KEPModelFormats.h"
#include "KEPScratchFolder.h"
#include "KEPSessionTest.h"
#include "KEPTypeMap.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using testing::ElementsAre;

// Follows a model file on its way to model data: KEPModelFormats picks a format from the text and
// the file name, reading gives a result with a value or an error, and KEPTypeMap then changes the
// objects' types in place from the lines of a second text. The choice of format and the refused
// type maps are tables, each row a test of its own name. The type-map tests start from
// StructureOnly(), which builds a new model at each call, so that a model can be compared with an
// untouched one.
struct Choice {
  const char* name;
  std::string text;
  const char* file;
  const char* format;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Choice.
// A failing case is then shown by its name.
void PrintTo(const Choice& c, std::ostream* os) { *os << c.name; }

// An IGES record is 80 columns wide: 72 of text, the section letter S in column 73, and the
// sequence number right-aligned in the last seven.
const std::string kIgesStart = std::string(72, ' ') + "S      1\n";

class ModelFormatChoice : public testing::TestWithParam<Choice> {};

TEST_P(ModelFormatChoice, ByContentThenExtension) {
  // Both names are C strings, so their text is compared and not their addresses.
  EXPECT_STREQ(KEPModelFormats::Choose(GetParam().text, GetParam().file).name, GetParam().format);
}

// A byte order mark and blanks may precede the STEP signature. The glTF text is given its length,
// 8, because it holds zero bytes at which a plain literal would end. Extensions match in either
// case and are looked for after the last folder separator: "dir.v2/engine.GLTF" has one,
// "v1.stl/data" has none.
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
  // Stops the test here if there is no error, since the lines below dereference it.
  ASSERT_TRUE(read.error);
  EXPECT_FALSE(read.value);
  EXPECT_EQ(read.error->line, 0) << "an error of the whole file";
  // The wording depends on the build, so the registry is asked which of the two messages applies;
  // either way the read is refused.
  if (KEPModelFormats::CanRead(KEPModelFormats::Choose("", "model.stl")))
    // The library reads the file from the disk, where there is none of that name.
    EXPECT_EQ(read.error->Describe(),
              "cannot read \"model.stl\": no such file (the readers of this format read it from "
              "the disk)");
  else
    EXPECT_EQ(read.error->Describe(),
              "cannot read \"model.stl\": it is a STL model, which the model-format library reads, "
              "and this build has none; it reads JSON of boxes (.json)");
}

TEST(ModelFormats, TheJsonOfBoxesIsReadWithItsOwnErrors) {
  // The wrong value, a number where the types belong, stands on the second line of the text, which
  // is the line the error must give.
  const KEPModelResult read = KEPModelFormats::Read("{\n  \"types\": 3\n}", "bad.json");
  ASSERT_TRUE(read.error);
  // Only the file and line are fixed here; the rest of the message is left to the reader.
  EXPECT_THAT(read.error->Describe(), testing::StartsWith("bad.json:2: "));
  const std::string valid =
      R"({"types": {"P": null}, "products": [{"name": "A", "type": "P"}], "documents": []})";
  EXPECT_TRUE(KEPModelFormats::Read(valid, "ok.json").value);
}

TEST(ModelFormats, ADocumentsDetailsAreReadWhenGiven) {
  const std::string model = R"({"types": {"P": null}, "products": [{"name": "A", "type": "P"}],
    "documents": [{"name": "D1", "type": "Drawing", "id": "1", "revision": "B",
                   "state": "Released", "date": "2026-09-21"},
                  {"name": "D2", "type": "Drawing", "id": "2"}]})";
  const auto read = KEPModelFormats::Read(model, "ok.json");
  ASSERT_TRUE(read.value);
  const std::vector<KEPDocumentSpec>& documents = read.value->documents;
  ASSERT_EQ(documents.size(), 2u);
  EXPECT_EQ(documents[0].revision, "B");
  EXPECT_EQ(documents[0].state, "Released");
  EXPECT_EQ(documents[0].date, "2026-09-21");
  // The joined text is empty only if all three details are, so one comparison covers a document
  // that gives none of them.
  EXPECT_EQ(documents[1].revision + documents[1].state + documents[1].date, "");
}

TEST(ModelFormats, EveryFormatIsReadBuiltInOrByALibrary) {
  for (const KEPModelFormat& format : KEPModelFormats::All()) {
    // Exactly one of the two is set: a format has either a reader of its own or the name of the
    // library that reads it.
    EXPECT_NE(format.read == nullptr, format.library == nullptr) << format.name;
    // The library reads all of its formats, or this build has none.
    const bool library = KEPModelFormats::CanRead(KEPModelFormats::Choose("", "model.stl"));
    EXPECT_EQ(KEPModelFormats::CanRead(format), format.read != nullptr || library) << format.name;
  }
}

using ModelLoad = KEPSessionTest;

TEST_F(ModelLoad, TheFixtureLoadsAModelAsKepnavDoesWholeOrNotAtAll) {
  const std::string model = R"({"types": {"Product": null, "Part": null},
    "products": [{"name": "P", "type": "Product", "children": [
      {"name": "A", "type": "Part", "boxes": [{"at": [0, 0, 0], "size": [1, 1, 1]}]}]}],
    "documents": []})";
  ASSERT_TRUE(LoadModel(model, "p.json"));
  // The ray starts at y = -5 and runs along +y at x = z = 0.5, so it meets the unit box of A. The
  // answer is the path of names from the product down.
  EXPECT_EQ(Session().Picks().HitAt({0.5, -5, 0.5}, {0, 1, 0}), "P/A");
  const testing::AssertionResult again = LoadModel(model, "p.json");
  EXPECT_FALSE(again);
  EXPECT_STREQ(again.message(), "p.json: a product named \"P\" is already loaded");
  EXPECT_FALSE(LoadModel("solid x\nendsolid x\n", "x.stl"));
  // Still one product after two refused loads, so neither left a part of its model behind.
  EXPECT_EQ(Session().Model().Products().size(), 1u);
}

// A model typed by structure alone, as a reader of B-rep or meshes gives it.
KEPModelData StructureOnly() {
  // The objects come out with each parent before its children: Bike, TopTube, Face1, SeatClamp,
  // Saddle. Tests below rely on this order, by position in a list of types or by index.
  const KEPModelResult read = KEPJsonModelReader::Read(R"({
    "types": {"Assembly": null, "Part": null, "Face": null},
    "products": [{"name": "Bike", "type": "Assembly", "children": [
      {"name": "TopTube", "type": "Part", "children": [{"name": "Face1", "type": "Face"}]},
      {"name": "SeatClamp", "type": "Part"},
      {"name": "Saddle", "type": "Part"}]}]})",
                                                       "bike.json");
  return *read.value;
}

std::vector<std::string> TypesOf(const KEPModelData& model) {
  std::vector<std::string> types;
  for (const KEPObjectSpec& o : model.objects) types.push_back(o.type);
  return types;
}

TEST(TypeMap, GivesEachObjectTheTypeOfTheFirstLineThatMatchesItsName) {
  KEPModelData model = StructureOnly();
  const auto error = KEPTypeMap::Apply(
      "# the bike's finer types\n"
      "Tube : Part\n"
      "Fastener: Part   # clamps and bolts\n"
      "Product :\n"
      "\n"
      "Bike = Product\n"
      "*Clamp = Fastener\n"
      "*Tube  = Tube\n"
      "S*     = Assembly\n",  // SeatClamp matched above: only the first line counts
      "bike.json.types", model);
  ASSERT_FALSE(error) << error->Describe();
  // Bike becomes Product and TopTube becomes Tube. Face1 matches no pattern and keeps Face.
  // SeatClamp takes Fastener from *Clamp, which stands before S*, and Saddle is left for S* and
  // becomes Assembly.
  EXPECT_THAT(TypesOf(model), ElementsAre("Product", "Tube", "Face", "Fastener", "Assembly"));
  // A type declared in the map must also join the model's own types with its parent, or objects
  // would carry a type that the model does not know.
  EXPECT_THAT(model.types,
              testing::Contains(testing::AllOf(testing::Field(&KEPTypeSpec::type, "Tube"),
                                               testing::Field(&KEPTypeSpec::parent, "Part"))));
  // The suffix is added to the whole name, so the model's extension stays.
  EXPECT_EQ(KEPTypeMap::FileFor("data/bike.step"), "data/bike.step.types");
}

struct BadMap {
  const char* name;
  const char* text;
  int line;
  // A part of the expected description, not the whole of it.
  const char* message;
};
void PrintTo(const BadMap& c, std::ostream* os) { *os << c.name; }

class TypeMapRefuses : public testing::TestWithParam<BadMap> {};

TEST_P(TypeMapRefuses, AtItsLineWithWhatWasExpectedAndChangesNothing) {
  KEPModelData model = StructureOnly();
  const auto error = KEPTypeMap::Apply(GetParam().text, "bike.types", model);
  ASSERT_TRUE(error) << "accepted";
  EXPECT_EQ(error->line, GetParam().line) << error->Describe();
  EXPECT_THAT(error->Describe(), testing::StartsWith("bike.types:"));
  EXPECT_THAT(error->Describe(), testing::HasSubstr(GetParam().message));
  EXPECT_EQ(TypesOf(model), TypesOf(StructureOnly()));
  // Good lines before the bad one must leave no trace either: in DeclaredTwice the first line
  // validly declares Tube, yet the number of types may not grow.
  EXPECT_EQ(model.types.size(), StructureOnly().types.size());
}

// ItsOwnKind is a cycle over two lines and is reported at the first of them.
// AnotherParentThanTheModels clashes because StructureOnly() gives Face no parent.
INSTANTIATE_TEST_SUITE_P(
    Lines, TypeMapRefuses,
    testing::Values(
        BadMap{"NoSeparator", "Tube : Part\nTopTube Tube\n", 2,
               "expected `PATTERN = TYPE` or `TYPE : PARENT`, found \"TopTube Tube\""},
        BadMap{"NoPattern", " = Part", 1, "expected a name pattern before `=`"},
        BadMap{"TwoTypes", "*Tube = Thin Tube", 1, "expected one type after `=`"},
        BadMap{"UnknownType", "*Clamp = Part\n*Tube = Tube\n", 2,
               "\"Tube\" is neither in the model nor declared here"},
        BadMap{"UnknownParent", "\n\nTube : Pipe", 3, "expected a known parent type: \"Pipe\""},
        BadMap{"DeclaredTwice", "Tube : Part\nTube : Part", 2, "declared twice (first on line 1)"},
        BadMap{"ItsOwnKind", "A : B\nB : A", 1, "\"A\" would be a kind of itself"},
        BadMap{"AnotherParentThanTheModels", "Face : Part", 1,
               "\"Face\" is a root type in the model, not a kind of \"Part\""}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(TypeMap, BesideAModelFileIsAppliedOrRefusedWithItsName) {
  const KEPScratchFolder folder("kep-types");
  // No file is written at this path: the map is found from the model's name alone.
  const std::string model = (folder.Path() / "bike.step").string();
  KEPModelData data = StructureOnly();
  // What comes back is an error or nothing, so false means success, both here without a map and
  // below with one applied.
  EXPECT_FALSE(KEPTypeMap::ApplyBeside(model, data)) << "no map: nothing to apply";
  EXPECT_EQ(TypesOf(data), TypesOf(StructureOnly()));

  // The stream is a temporary that closes at the end of this statement, so the map is complete on
  // disk before it is read.
  std::ofstream(model + ".types") << "Tube : Part\n*Tube = Tube\n";
  EXPECT_FALSE(KEPTypeMap::ApplyBeside(model, data));
  // Index 1 is TopTube, the first child of Bike.
  EXPECT_EQ(data.objects[1].type, "Tube");

  // The file has to go first, since a directory cannot be made under a name that is taken.
  // Something other than a file in the map's place is an error and not the same as having no map.
  std::filesystem::remove(model + ".types");
  std::filesystem::create_directory(model + ".types");
  const auto refused = KEPTypeMap::ApplyBeside(model, data);
  ASSERT_TRUE(refused);
  EXPECT_THAT(refused->Describe(), testing::HasSubstr("bike.step.types\": not a regular file"));
}

TEST(TypeMap, PatternsMatchRunsAndSingleCharactersAndNothingElse) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  // The pattern must cover the whole name, in the same case: "*Tube" leaves the s of "TopTubes"
  // over. A star may stand for nothing, a question mark needs one character. In "axxbyybc" the
  // stars of "a*b*c" take "xx" and "yyb", so the second has to reach past a later b to find the c.
  for (const Case& c : {Case{"*Tube", "TopTube", true}, Case{"*Tube", "TopTubes", false},
                        Case{"Top*", "Top", true}, Case{"*", "", true}, Case{"?", "", false},
                        Case{"Fork?", "ForkA", true}, Case{"a*b*c", "axxbyybc", true},
                        Case{"a*b*c", "axxbyyb", false}, Case{"*tube", "TopTube", false},
                        Case{"Seat Post", "Seat Post", true}, Case{"**x", "abx", true}})
    EXPECT_EQ(KEPTypeMap::Matches(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

}  // namespace
