// The data file reader: good files give product structures and documents; each malformed file gives
// the line of the offending value and what was expected, and no data.
#include "KEPGeometryServices.h"
#include "KEPHostSession.h"
#include "KEPJsonModelReader.h"
#include "KEPModelFormats.h"
#include "KEPProductObject.h"
#include "KEPScratchFolder.h"
#include "KEPSessionTest.h"
#include "ProductData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {

// Runs JSON product data through the parser, the file loader and the session, and checks what
// comes out at each stage. A parse gives a result with either a value or an error, so the tests
// assert on one before they look into the other. Tables of malformed texts drive the parameterized
// suites, which compare the line and wording of errors and also compare the reader's normal entry
// with its checking-only one. Small text builders produce wide, deep or nested input whose line
// numbers can be worked out. The later session tests add parsed data to a live session and look up
// objects, types, shapes and measurements there.
TEST(ProductData, ReadsTypesObjectsInParentOrderAndDocuments) {
  const auto result = kepnav::ParseProductData(R"({
    "types": {"Part": null, "Tube": "Part", "Assembly": null},
    "products": [{"name": "Bike", "type": "Assembly", "children": [
      {"name": "Frame", "type": "Assembly", "children": [{"name": "TopTube", "type": "Tube"}]}]}],
    "documents": [{"name": "D1", "type": "Drawing", "id": "DOC-1"}]})",
                                               "d.json");
  // The streamed text is evaluated only when the assertion fails, which is when there is no value;
  // that is why the error can be dereferenced here without a check of its own.
  ASSERT_TRUE(result.value) << result.error->Describe();
  const auto& objects = result.value->objects;
  // The size is asserted, not just expected, because the lines below index up to 2.
  ASSERT_EQ(objects.size(), 3u);
  // A parent comes before its children in the list: Bike is 0, Frame 1 and TopTube 2. PathOf joins
  // the names from the root down with '/', so index 2 gives "Bike/Frame/TopTube".
  EXPECT_EQ(result.value->PathOf(0), "Bike");
  EXPECT_EQ(result.value->PathOf(2), "Bike/Frame/TopTube");
  EXPECT_EQ(objects[2].type, "Tube");
  ASSERT_EQ(result.value->documents.size(), 1u);
  EXPECT_EQ(result.value->documents[0].id, "DOC-1");
}

TEST(ProductData, TheEmbeddedSampleIsValidAndHasAContextAndAComparedProduct) {
  const auto& data = kepnav::DefaultProductData();
  EXPECT_GE(data.objects.size(), 40u);
  EXPECT_EQ(data.PathOf(0), "Bike");
  // The match needs both the name and the missing parent: an object called BikeRevB somewhere
  // below another product would not do.
  EXPECT_NE(std::find_if(data.objects.begin(), data.objects.end(),
                         [](const auto& o) {
                           return o.name == "BikeRevB" && o.parent == kepnav::ObjectSpec::kNoParent;
                         }),
            data.objects.end());
  EXPECT_FALSE(data.documents.empty());
}

// One malformed text and the error it must give. The line counts from 1, and the message is a
// fragment looked for in the full description, so it need not be the whole wording. The name
// becomes part of the test's name, so it must be unique in the table and hold only letters, digits
// or underscores.
struct BadData {
  const char* name;
  const char* text;
  int line;
  const char* message;
};

// GoogleTest finds this overload through the namespace of its argument, so it has to stay beside
// the struct. Without it a failing case would be shown as raw bytes instead of by its name.
void PrintTo(const BadData& c, std::ostream* os) { *os << c.name; }

class RejectsData : public testing::TestWithParam<BadData> {};

// Checks the line, the wording and the file name separately, so a failure tells which of the three
// went wrong.
TEST_P(RejectsData, AtTheLineOfTheOffendingValue) {
  const auto result = kepnav::ParseProductData(GetParam().text, "bad.json");
  ASSERT_FALSE(result.value) << "accepted";
  ASSERT_TRUE(result.error);
  EXPECT_EQ(result.error->line, GetParam().line) << result.error->Describe();
  EXPECT_NE(result.error->Describe().find(GetParam().message), std::string::npos)
      << result.error->Describe();
  // A backward search that starts at position 0 can only match there, so this asks whether the
  // description begins with the file name and a colon.
  EXPECT_EQ(result.error->Describe().rfind("bad.json:", 0), 0u);
}

// Puts the same bad text through both entries of the reader and wants identical descriptions. The
// texts are the ones used above, so a new row in the table is covered here as well.
TEST_P(RejectsData, AlikeOnTheCheckingRouteAlone) {
  const KEPModelResult read = KEPJsonModelReader::Read(GetParam().text, "bad.json");
  const KEPModelResult checked = KEPJsonModelReader::ReadCheckingOnly(GetParam().text, "bad.json");
  // Both errors have to be present before the next line dereferences them; one condition covers
  // the pair.
  ASSERT_TRUE(read.error && checked.error);
  EXPECT_EQ(read.error->Describe(), checked.error->Describe());
}

INSTANTIATE_TEST_SUITE_P(
    Files, RejectsData,
    testing::Values(
        BadData{"Empty", "", 1, "expected JSON"},
        BadData{"NotJson", "products: []", 1, "expected JSON"},
        BadData{"SyntaxOnLineThree", "{\n\"products\": [\n{\"name\": }]}", 3, "expected JSON"},
        BadData{
            "TrailingGarbage",
            "{\"types\": {\"P\": null}, \"products\": [{\"name\": \"B\", \"type\": \"P\"}]}\n\nx",
            3, "expected JSON"},
        BadData{"ASecondProducts",
                "{\"types\": {\"P\": null}, \"products\": [{\"name\": \"B\", \"type\": \"P\"}],\n"
                "\"products\": [{\"name\": \"C\", \"type\": \"P\"}]}",
                2, "key \"products\": expected it once"},
        BadData{"ASecondChildren",
                "{\"types\": {\"P\": null}, \"products\": [{\"name\": \"B\", \"type\": \"P\",\n"
                "\"children\": [],\n\"children\": []}]}",
                3, "key \"children\": expected it once"},
        BadData{"ATypeTwice", "{\"types\": {\"P\": null,\n\"P\": null}, \"products\": []}", 2,
                "type \"P\": expected it once"},
        BadData{"TypesAfterProductsStillChecked",
                "{\"products\": [{\"name\": \"B\",\n\"type\": \"Q\"}],\n\"types\": {\"P\": null}}",
                2, "type \"Q\" to be defined"},
        BadData{"NotAnObject", "[1, 2]", 1, "expected an object"},
        BadData{"NoProducts", "{\"types\": {}}", 1, "expected \"products\""},
        BadData{"ProductsEmpty", "{\n\"products\": []}", 2, "non-empty list"},
        BadData{"UnknownTopKey", "{\"products\": [],\n\"extra\": 1}", 2,
                "unexpected key \"extra\""},
        BadData{"NameMissing",
                "{\"types\": {\"Part\": null}, \"products\": [\n\n{\"type\": \"Part\"}]}", 3,
                "expected \"name\""},
        BadData{
            "NameNotString",
            "{\"types\": {\"Part\": null},\n\"products\": [{\"name\":\n 7, \"type\": \"Part\"}]}",
            3, "\"name\" to be a non-empty string"},
        BadData{"TypeNotDefined",
                "{\"types\": {\"Part\": null}, \"products\": [\n{\"name\": \"B\",\n\"type\": "
                "\"Prt\"}]}",
                3, "type \"Prt\" to be defined"},
        BadData{
            "MisspelledChildren",
            "{\"types\": {\"Part\": null}, \"products\": [{\"name\": \"B\", \"type\": \"Part\",\n"
            "\"childs\": []}]}",
            2, "unexpected key \"childs\""},
        BadData{
            "ChildrenNotAList",
            "{\"types\": {\"Part\": null}, \"products\": [{\"name\": \"B\", \"type\": \"Part\",\n"
            "\"children\": {}}]}",
            2, "\"children\" to be a list"},
        BadData{
            "SiblingsShareAName",
            "{\"types\": {\"Part\": null}, \"products\": [{\"name\": \"B\", \"type\": \"Part\", "
            "\"children\": [\n{\"name\": \"A\", \"type\": \"Part\"},\n{\"name\": \"A\", \"type\": "
            "\"Part\"}]}]}",
            3, "object \"B/A\": expected a name not used"},
        // Repeats are found once the file is read: still the first error, at its own line, with
        // the path as it read then.
        BadData{"ATypeTwiceWithABadValue",
                "{\"types\": {\"P\": null,\n\"P\": 5}, \"products\": []}", 2,
                "type \"P\": expected it once"},
        BadData{"SiblingsNamedBeforeTheirParent",
                "{\"types\": {\"P\": null}, \"products\": [{\"type\": \"P\", \"children\": [\n"
                "{\"name\": \"A\", \"type\": \"P\"},\n{\"name\": \"A\", \"type\": \"P\"}],\n"
                "\"name\": \"B\"}]}",
                3, "object \"A\": expected a name not used"},
        BadData{"ARepeatBeforeAnUndefinedType",
                "{\"types\": {\"P\": null}, \"products\": [{\"name\": \"B\", \"type\": \"P\", "
                "\"children\": [\n{\"name\": \"A\", \"type\": \"P\"},\n{\"name\": \"A\", "
                "\"type\": \"Q\"}]}]}",
                3, "object \"B/A\": expected a name not used"},
        BadData{"AnUndefinedTypeBeforeARepeat",
                "{\"types\": {\"P\": null}, \"products\": [{\"name\": \"B\", \"type\": \"P\", "
                "\"children\": [\n{\"name\": \"A\", \"type\": \"Q\"},\n{\"name\": \"C\", "
                "\"type\": \"P\"},\n{\"name\": \"C\", \"type\": \"P\"}]}]}",
                2, "object \"B/A\": expected its type \"Q\""},
        BadData{"ATypeTwiceAfterProductsOfUndefinedTypes",
                "{\"products\": [{\"name\": \"B\", \"type\": \"Q\"}],\n\"types\": {\"P\": null,\n"
                "\"P\": null}}",
                3, "type \"P\": expected it once"},
        BadData{"ARepeatBeforeTrailingText",
                "{\"types\": {\"P\": null}, \"products\": [{\"name\": \"B\", \"type\": \"P\", "
                "\"children\": [\n{\"name\": \"A\", \"type\": \"P\"},\n{\"name\": \"A\", "
                "\"type\": \"P\"}]}]} x",
                3, "object \"B/A\": expected a name not used"},
        BadData{"SlashInName",
                "{\"types\": {\"Part\": null}, \"products\": [{\"name\": \"A/B\", \"type\": "
                "\"Part\"}]}",
                1, "without '/'"},
        BadData{"UnknownParentType",
                "{\"types\": {\"Part\": null,\n\"Tube\": \"Pipe\"}, \"products\": []}", 2,
                "parent \"Pipe\""},
        BadData{"TypeCycle", "{\"types\": {\"A\": \"B\",\n\"B\": \"A\"}, \"products\": []}", 1,
                "cycle"},
        BadData{
            "DocumentWithoutId",
            "{\"types\": {\"Part\": null}, \"products\": [{\"name\": \"B\", \"type\": \"Part\"}],\n"
            "\"documents\": [\n{\"name\": \"D\", \"type\": \"Drawing\"}]}",
            3, "document \"D\": expected \"id\""},
        BadData{
            "DocumentStateTwice",
            "{\"types\": {\"Part\": null}, \"products\": [{\"name\": \"B\", \"type\": \"Part\"}],\n"
            "\"documents\": [{\"name\": \"D\", \"type\": \"T\", \"id\": \"1\", \"state\": \"A\",\n"
            "\"state\": \"B\"}]}",
            3, "key \"state\": expected it once"},
        BadData{
            "DuplicateDocument",
            "{\"types\": {\"Part\": null}, \"products\": [{\"name\": \"B\", \"type\": \"Part\"}],\n"
            "\"documents\": [{\"name\": \"D\", \"type\": \"T\", \"id\": \"1\"},\n"
            "{\"name\": \"D\", \"type\": \"T\", \"id\": \"2\"}]}",
            3, "not used by another document"},
        // Shapes: every number checked, every size greater than 0, at the line of the value.
        BadData{"BoxesNotAList",
                "{\"types\": {\"Part\": null}, \"products\": [{\"name\": \"B\", \"type\": "
                "\"Part\",\n\"boxes\": {}}]}",
                2, "\"boxes\" to be a list"},
        BadData{"BoxWithoutSize",
                "{\"types\": {\"Part\": null}, \"products\": [{\"name\": \"B\", \"type\": "
                "\"Part\", \"boxes\": [\n{\"at\": [0, 0, 0]}]}]}",
                2, "object \"B\": expected a box"},
        BadData{
            "BoxWithAnUnknownKey",
            "{\"types\": {\"Part\": null}, \"products\": [{\"name\": \"B\", \"type\": "
            "\"Part\", \"boxes\": [{\"at\": [0, 0, 0], \"size\": [1, 1, 1],\n\"colour\": 1}]}]}",
            2, "unexpected key \"colour\""},
        BadData{"SizeZero",
                "{\"types\": {\"Part\": null}, \"products\": [{\"name\": \"B\", \"type\": "
                "\"Part\", \"boxes\": [{\"at\": [0, 0, 0], \"size\": [1,\n0, 1]}]}]}",
                2, "\"size\" to be three numbers greater than 0"},
        BadData{"SizeNegative",
                "{\"types\": {\"Part\": null}, \"products\": [{\"name\": \"B\", \"type\": "
                "\"Part\", \"boxes\": [{\"at\": [0, 0, 0],\n\"size\": [1, 1, -2]}]}]}",
                2, "greater than 0"},
        BadData{"CornerNotANumber",
                "{\"types\": {\"Part\": null}, \"products\": [{\"name\": \"B\", \"type\": "
                "\"Part\", \"boxes\": [{\"at\": [0, \"0\", 0], \"size\": [1, 1, 1]}]}]}",
                1, "\"at\" to be three numbers"},
        BadData{"CornerOfTwoNumbers",
                "{\"types\": {\"Part\": null}, \"products\": [{\"name\": \"B\", \"type\": "
                "\"Part\", \"boxes\": [{\"at\": [0, 0], \"size\": [1, 1, 1]}]}]}",
                1, "\"at\" to be three numbers"},
        BadData{"PlacementNotThreeNumbers",
                "{\"types\": {\"Part\": null}, \"products\": [{\"name\": \"B\", \"type\": "
                "\"Part\",\n\"placement\": [1, null, 2]}]}",
                2, "\"placement\" to be [x, y, z]"}),
    [](const auto& i) { return std::string(i.param.name); });

/// A product "R" with `width` parts under it, each with `depth` levels of parts below, of types
/// that form a chain of `chain` types.
std::string Generated(int width, int depth, int chain) {
  std::string text = "{\"types\": {\"T0\": null";
  // Each type names the one before it as its parent: a chain of 3 gives T0 with null, T1 under T0
  // and T2 under T1. A chain of 1 skips the loop.
  for (int t = 1; t < chain; ++t)
    text += ",\n\"T" + std::to_string(t) + "\": \"T" + std::to_string(t - 1) + "\"";
  // The parts get the last type of the chain, so checking one of them involves the full chain. The
  // chain must be at least 1, or this would name a type that the map does not define.
  const std::string type = "T" + std::to_string(chain - 1);
  text += "},\n\"products\": [{\"name\": \"R\", \"type\": \"T0\", \"children\": [";
  for (int i = 0; i < width; ++i) {
    text += std::string(i ? ",\n" : "\n") + "{\"name\": \"P" + std::to_string(i) +
            "\", \"type\": \"" + type + "\"";
    // Each level opens a children list with a single object D and leaves both open; the next loop
    // closes them in the same number. A depth of 2 gives P0/D/D. The repeated name is allowed,
    // because the objects are nested and not siblings.
    for (int d = 0; d < depth; ++d) text += ", \"children\": [{\"name\": \"D\", \"type\": \"T0\"";
    for (int d = 0; d < depth; ++d) text += "}]";
    text += "}";
  }
  // Closes, in this order, the children of R, R itself, the product list and the root object.
  return text + "]}]}";
}

TEST(ProductData, RefusesWhatFollowsANulByteInsteadOfIgnoringIt) {
  // The JSON parser alone would take the NUL for the end of the text and never read the rest.
  const std::string valid = R"({"types": {"P": null}, "products": [{"name": "B", "type": "P"}]})";
  const auto result =
      kepnav::ParseProductData(valid + "\n" + std::string(1, '\0') + "{\"x\": 1}", "nul.json");
  ASSERT_TRUE(result.error);
  EXPECT_EQ(result.error->Describe(),
            "nul.json:2: expected text, found a NUL byte (is this a binary file?)");
}

TEST(ProductData, TakesWideStructuresAndLongTypeChainsWhole) {
  // Many siblings under one parent and a long chain of types: each is found and checked once.
  const auto result = kepnav::ParseProductData(Generated(10000, 0, 2000), "wide.json");
  ASSERT_TRUE(result.value) << result.error->Describe();
  // The 10000 parts and R itself. R takes index 0, so part i is at index i + 1 and the last one,
  // P9999, at 10000.
  ASSERT_EQ(result.value->objects.size(), 10001u);
  EXPECT_EQ(result.value->PathOf(10000), "R/P9999");
  EXPECT_EQ(result.value->types.size(), 2000u);
}

// Each text below adds one more error ahead of those already in it, so the expected line moves
// forward through the file while the later errors stay in place.
TEST(ProductData, ReportsTheFirstErrorOfALargeFileAtItsLine) {
  // Far more objects and types than fill the index in order: the first of a repeat and an
  // undefined type, whichever comes first, is reported at its line.
  const std::string wide = Generated(20000, 0, 6000);
  // The replacements keep the lines where they are.
  const auto lineOf = [&](const std::string& what) {
    // Counts the line ends before the first match in the unedited text. It searches there and not
    // in the edited text because the name looked for has been replaced in the latter. The text
    // must occur, as the result of the search is used as an offset unchecked.
    return 1 + static_cast<int>(std::count(wide.begin(), wide.begin() + wide.find(what), '\n'));
  };
  const auto replaced = [](std::string text, const std::string& what, const std::string& with) {
    // Works on its own copy and changes the first match only. The quotes passed as part of the
    // search text make it match a whole name and not the start of a longer one.
    return text.replace(text.find(what), what.size(), with);
  };
  // P15000 takes the name of the sibling just before it, so the repeat is at the old line of
  // P15000: 6000 + 2 + 15000 = 21002.
  const std::string repeat = replaced(wide, "\"P15000\"", "\"P14999\"");
  const std::string both = replaced(repeat, "\"name\": \"P12000\", \"type\": \"T5999\"",
                                    "\"name\": \"P12000\", \"type\": \"Nope\"");
  const std::string repeatFirst = replaced(both, "\"P9000\"", "\"P8999\"");
  const struct {
    // A reference, so that the large texts are not copied into the table; the strings it refers to
    // are locals of the test and outlive the loop.
    const std::string& text;
    // The name as it stands in the unedited text, used to find the line. The message below it
    // holds the name after the replacement, which is why the two differ in the repeat cases.
    std::string at;
    const char* message;
  } cases[] = {
      {repeat, "\"P15000\"", "object \"R/P14999\": expected a name not used"},
      {both, "\"P12000\"", "object \"R/P12000\": expected its type \"Nope\""},
      {repeatFirst, "\"P9000\"", "object \"R/P8999\": expected a name not used"},
  };
  for (const auto& c : cases) {
    const auto result = kepnav::ParseProductData(c.text, "wide.json");
    ASSERT_TRUE(result.error) << c.message;
    EXPECT_EQ(result.error->line, lineOf(c.at)) << c.message;
    EXPECT_NE(result.error->message.find(c.message), std::string::npos) << result.error->Describe();
  }
}

TEST(ProductData, RefusesNestingFarDeeperThanAProductStructure) {
  // With one part and a depth of 100 the objects nest 102 deep, counting R and P0, and are still
  // accepted. The second call goes to 202. The limit lies between the two, and the test does not
  // pin its exact value.
  EXPECT_TRUE(kepnav::ParseProductData(Generated(1, 100, 1), "deep.json").value);
  const auto result = kepnav::ParseProductData(Generated(1, 200, 1), "deep.json");
  ASSERT_TRUE(result.error);
  EXPECT_NE(result.error->message.find("nested deeper than"), std::string::npos)
      << result.error->Describe();
}

TEST(ProductData, AFileIsTypedByTheMapBesideItAndRefusedWithTheMapsError) {
  // Declared first, so it is destroyed last and the folder is there for every load in the test.
  const KEPScratchFolder folder("kepnav-types");
  const std::string model = (folder.Path() / "bike.json").string();
  // The stream is a temporary: it is destroyed at the end of the statement, which flushes and
  // closes the file before the loader opens it.
  std::ofstream(model) << R"({"types": {"Assembly": null, "Part": null},
    "products": [{"name": "Bike", "type": "Assembly", "children": [
      {"name": "TopTube", "type": "Part"}, {"name": "Saddle", "type": "Part"}]}]})";
  ASSERT_TRUE(kepnav::LoadProductDataFile(model).value) << "no map: as read";

  // The map's name is the full model name with ".types" added, here bike.json.types. Its first
  // line defines Tube under Part, and its second gives that type to names that end in Tube.
  std::ofstream(model + ".types") << "Tube : Part\n*Tube = Tube\n";
  const auto typed = kepnav::LoadProductDataFile(model);
  ASSERT_TRUE(typed.value) << typed.error->Describe();
  // TopTube fits the pattern and changes from Part to Tube, while Saddle does not and keeps the
  // type from the JSON.
  EXPECT_EQ(typed.value->objects[1].type, "Tube");
  EXPECT_EQ(typed.value->objects[2].type, "Part");

  std::ofstream(model + ".types") << "Tube : Part\n*Tube Tube\n";
  const auto refused = kepnav::LoadProductDataFile(model);
  ASSERT_TRUE(refused.error) << "a bad map loaded";
  EXPECT_EQ(refused.error->Describe().rfind(model + ".types:2: expected `PATTERN = TYPE`", 0), 0u)
      << refused.error->Describe();
}

/// Each object's path from its product down and its type, faces left out (the JSON bike names
/// two of its faces, a reader of B-rep names them Face1...), whatever holds the products.
std::set<std::string> ProductTrees(const kepnav::ProductData& data) {
  // A set, because two readers may list the same objects in a different order. Objects with equal
  // path and type collapse into one entry, so the comparison does not count them.
  std::set<std::string> tree;
  for (std::size_t i = 0; i < data.objects.size(); ++i) {
    // Only the face itself is left out; an object below a face would still be listed, with the
    // face in its path.
    if (data.objects[i].type == "Face") continue;
    std::string path;
    std::size_t at = i;
    // Climbs from the object to the nearest one of type Product, itself included, and puts each
    // name passed in front of the path. The test for no parent must come first, since that value
    // is not an index. For a TopTube of type Tube in Frame, under a product Bike, the path grows
    // to "/Frame/TopTube" and the entry becomes "Bike/Frame/TopTube Tube".
    for (; at != kepnav::ObjectSpec::kNoParent && data.objects[at].type != "Product";
         at = data.objects[at].parent)
      path = "/" + data.objects[at].name + path;
    if (at == kepnav::ObjectSpec::kNoParent) continue;  // above the products
    tree.insert(data.objects[at].name + path + " " + data.objects[i].type);
  }
  return tree;
}

// A format can be listed without being readable in this build, so finding the entry is not enough.
// The end check comes first because the iterator must not be dereferenced when the name is absent.
bool ReadsStep() {
  const auto& formats = KEPModelFormats::All();
  const auto step = std::find_if(formats.begin(), formats.end(), [](const KEPModelFormat& f) {
    return f.name == std::string("STEP");
  });
  return step != formats.end() && KEPModelFormats::CanRead(*step);
}

TEST(ProductData, TheStepBikeHasTheTreeAndTypesOfTheJsonBike) {
  // The skip returns from the test, so a build without STEP support never tries to load the file
  // and reports a skip instead of a failure.
  if (!ReadsStep()) GTEST_SKIP() << "this build reads no STEP";
  // The path is joined by the compiler from two adjacent literals, so the macro must expand to a
  // string literal.
  const auto json = kepnav::LoadProductDataFile(KEPNAV_EXAMPLE_DATA "/bike.json");
  const auto brep = kepnav::LoadProductDataFile(KEPNAV_EXAMPLE_DATA "/bike.step");
  ASSERT_TRUE(json.value) << json.error->Describe();
  ASSERT_TRUE(brep.value) << brep.error->Describe();
  // Both sides start their paths at the product, so it makes no difference if one file holds its
  // products under a further root object.
  EXPECT_EQ(ProductTrees(*brep.value), ProductTrees(*json.value));
  EXPECT_EQ(brep.value->unit, "mm");
}

// The fixture has the same name as the function under test. Inside its tests the plain name means
// this class, so calls to the function need the kepnav:: prefix.
class AddToSession : public KEPSessionTest {};

TEST_F(AddToSession, TheStepBikesFiguresAreThoseOfItsSolidsWithinTheMesh) {
  if (!ReadsStep()) GTEST_SKIP() << "this build reads no STEP";
  const auto bike = kepnav::LoadProductDataFile(KEPNAV_EXAMPLE_DATA "/bike.step");
  ASSERT_TRUE(bike.value) << bike.error->Describe();
  // The function returns an error text or nothing, so a false result means that the data was
  // added.
  ASSERT_FALSE(kepnav::AddToSession(*bike.value, Session()));
  // The products may stand under one root named after the file.
  const auto part = [&](const std::string& path) {
    const KEPProductObject* o = Session().Model().FindObject(path);
    return o ? o : Session().Model().FindObject("bike/" + path);
  };
  // The top tube: a cylinder of radius 15 from (370, 0, 830) to (950, 0, 830), in millimetres.
  const KEPProductObject* tube = part("Bike/Frame/TopTube");
  ASSERT_NE(tube, nullptr);
  EXPECT_EQ(KEPGeometryServices::Unit(tube), "mm");
  EXPECT_TRUE(KEPGeometryServices::IsClosed(tube));
  // Pi times the radius squared times the length, 950 - 370 = 580, which is about 409978 cubic
  // millimetres.
  const double exact = 3.14159265358979 * 15 * 15 * 580;
  // The measured volume comes from flat facets that lie within the round surface, so it falls a
  // little short. Three percent allows about 12299, and the next check rules out a volume above
  // the exact one.
  EXPECT_NEAR(KEPGeometryServices::Volume(tube), exact, 0.03 * exact) << "a mesh inside the solid";
  EXPECT_LE(KEPGeometryServices::Volume(tube), exact);
  const auto centre = KEPGeometryServices::CentreOfMass(tube);
  ASSERT_TRUE(centre);
  // Halfway along the axis: (370 + 950) / 2 = 660, with y and z as on the axis itself.
  EXPECT_NEAR((*centre)[0], 660, 0.5);
  EXPECT_NEAR((*centre)[1], 0, 0.5);
  EXPECT_NEAR((*centre)[2], 830, 0.5);
  // The seat post runs into the saddle: they meet.
  const auto meet =
      KEPGeometryServices::MinimumDistance(part("Bike/Saddle"), part("Bike/SeatPost"));
  // The result is empty when there is no distance to give, so it has to be checked before it is
  // read.
  ASSERT_TRUE(meet);
  EXPECT_EQ(meet->distance, 0);
}

// Adds the same data twice. The first time must succeed, or the refusal would say nothing about
// repeated products.
TEST_F(AddToSession, RefusesAProductAlreadyLoadedAndAddsNothing) {
  const auto& data = kepnav::DefaultProductData();
  ASSERT_FALSE(kepnav::AddToSession(data, Session()));
  // Taken after the first load, so the comparison at the end shows whether the refused one left a
  // product behind.
  const auto objects = Session().Model().Products().size();
  const auto again = kepnav::AddToSession(data, Session());
  ASSERT_TRUE(again);
  EXPECT_NE(again->find("\"Bike\" is already loaded"), std::string::npos);
  EXPECT_EQ(Session().Model().Products().size(), objects);
}

TEST_F(AddToSession, AddsEveryObjectOfAWideStructureUnderItsParent) {
  // 5000 parts of type T2, each with one D of type T0 below it. The name D occurs 5000 times, so
  // the lookup has to go by the full path.
  const auto result = kepnav::ParseProductData(Generated(5000, 1, 3), "wide.json");
  ASSERT_TRUE(result.value) << result.error->Describe();
  ASSERT_FALSE(kepnav::AddToSession(*result.value, Session()));
  const KEPProductObject* leaf = Session().Model().FindObject("R/P4321/D");
  ASSERT_NE(leaf, nullptr);
  EXPECT_TRUE(leaf->IsAKindOf("T0"));
  EXPECT_EQ(Session().Model().FindObject("R")->Children().size(), 5000u);
  // The parts are numbered from 0, so the last is P4999 and this path must find nothing.
  EXPECT_EQ(Session().Model().FindObject("R/P5000"), nullptr);
}

// IsAKindOf has to follow the parents of a type, but must not match a type outside that chain. The
// documents of the same data are looked up through the session's chooser, not through its model.
TEST_F(AddToSession, GivesTypesTheirParents) {
  ASSERT_FALSE(kepnav::AddToSession(kepnav::DefaultProductData(), Session()));
  const KEPProductObject* tube = Session().Model().FindObject("Bike/Frame/TopTube");
  ASSERT_NE(tube, nullptr);
  EXPECT_TRUE(tube->IsAKindOf("Part"));
  EXPECT_FALSE(tube->IsAKindOf("Assembly"));
  EXPECT_NE(Session().Chooser().FindDocument("Frame-Drawing"), nullptr);
}

TEST_F(AddToSession, GivesObjectsTheirBoxesAndPlacesThemWithTheirFathers) {
  const auto result = kepnav::ParseProductData(
      R"({"types": {"Part": null}, "products": [{"name": "B", "type": "Part",
          "placement": [100, 0, 0], "children": [{"name": "W", "type": "Part",
          "placement": [0, 10, 0], "boxes": [{"at": [1, 2, 3], "size": [4, 5, 6]}]}]}]})",
      "shape.json");
  ASSERT_TRUE(result.value) << result.error->Describe();
  ASSERT_FALSE(kepnav::AddToSession(*result.value, Session()));
  const KEPProductObject* wheel = Session().Model().FindObject("B/W");
  ASSERT_NE(wheel, nullptr);
  ASSERT_EQ(wheel->WorldBoxes().size(), 1u);
  // The placements add up from the father down, and then the box's own corner: 100 + 0 + 1 = 101,
  // 0 + 10 + 2 = 12 and 0 + 0 + 3 = 3. A placement only moves a box, so the size stays as written.
  EXPECT_EQ(wheel->WorldBoxes()[0].at, (KEPVector3{101, 12, 3}));
  EXPECT_EQ(wheel->WorldBoxes()[0].size, (KEPVector3{4, 5, 6}));
}

TEST_F(AddToSession, TheSampleBikeHasAShapeForEveryPartAndFace) {
  ASSERT_FALSE(kepnav::AddToSession(kepnav::DefaultProductData(), Session()));
  // Collects the paths of objects without a shape instead of stopping at the first one, so the
  // walk always covers the whole tree.
  std::vector<std::string> without;
  // A lambda cannot refer to itself by name, so it is handed itself as the first argument. The
  // return type is written out because it could not be deduced while the body is already calling
  // itself.
  const auto walk = [&](auto&& self, const KEPProductObject* o) -> void {
    if ((o->IsAKindOf("Part") || o->IsAKindOf("Face")) && o->Boxes().empty())
      without.push_back(o->Path());
    for (const KEPProductObject* child : o->Children()) self(self, child);
  };
  for (const KEPProductObject* product : Session().Model().Products()) walk(walk, product);
  // front() is reached only when the check fails, and then the list has at least one entry.
  EXPECT_TRUE(without.empty()) << without.front();
}

// Where the build has the fast route, a good file is read there and every other one on the checking
// route. Both must give the same data, and the fast route must take no file that the checking one
// refuses: its parser is more lenient in places (control characters in strings, what follows the
// root value), and it gives up on what it cannot judge cheaply.

std::string WithProducts(const std::string& products, const std::string& types = "\"P\": null") {
  return "{\"types\": {" + types + "},\n\"products\": [" + products + "]}";
}

// Builds a chain of objects, each the only child of the one before. The innermost has no children
// key, so it closes with "}" alone and the others with "}]" in between: 3 levels end in "}]}]}".
// Levels must be at least 1 for the product list not to be empty.
std::string Nested(int levels) {
  std::string text;
  for (int i = 0; i < levels; ++i)
    text += std::string(i ? ", \"children\": [" : "") + "{\"name\": \"N\", \"type\": \"P\"";
  for (int i = 0; i < levels; ++i) text += i + 1 < levels ? "}]" : "}";
  return WithProducts(text);
}

// Compares entry by entry, so order counts too; it has to, as a parent is given by its position in
// the list. The sizes are asserted before each loop because both lists are indexed together. A
// failed assertion leaves only this function, not the test that called it.
void ExpectSameData(const KEPModelData& a, const KEPModelData& b) {
  ASSERT_EQ(a.types.size(), b.types.size());
  for (std::size_t i = 0; i < a.types.size(); ++i) {
    EXPECT_EQ(a.types[i].type, b.types[i].type);
    EXPECT_EQ(a.types[i].parent, b.types[i].parent);
  }
  ASSERT_EQ(a.objects.size(), b.objects.size());
  for (std::size_t i = 0; i < a.objects.size(); ++i) {
    const KEPObjectSpec& x = a.objects[i];
    const KEPObjectSpec& y = b.objects[i];
    EXPECT_EQ(x.name, y.name) << i;
    EXPECT_EQ(x.type, y.type) << i;
    EXPECT_EQ(x.parent, y.parent) << i;
    // Compared exactly, with no tolerance: both routes must turn the same digits into the same
    // number.
    EXPECT_EQ(x.placement, y.placement) << i;
    ASSERT_EQ(x.boxes.size(), y.boxes.size()) << i;
    for (std::size_t k = 0; k < x.boxes.size(); ++k) {
      EXPECT_EQ(x.boxes[k].at, y.boxes[k].at) << i;
      EXPECT_EQ(x.boxes[k].size, y.boxes[k].size) << i;
    }
  }
  ASSERT_EQ(a.documents.size(), b.documents.size());
  for (std::size_t i = 0; i < a.documents.size(); ++i) {
    EXPECT_EQ(a.documents[i].name, b.documents[i].name);
    EXPECT_EQ(a.documents[i].type, b.documents[i].type);
    EXPECT_EQ(a.documents[i].id, b.documents[i].id);
    EXPECT_EQ(a.documents[i].revision, b.documents[i].revision);
    EXPECT_EQ(a.documents[i].state, b.documents[i].state);
    EXPECT_EQ(a.documents[i].date, b.documents[i].date);
  }
}

// A text for both routes. It is a string and not a pointer, because many of the texts are put
// together at run time and the case has to own them.
struct RouteCase {
  const char* name;
  std::string text;
};
void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.name; }

// Going up three times from tests/kepnav/KepnavDataTest.cpp reaches the root of the source tree,
// where examples stands. Binary mode keeps the bytes as they are, line ends included. If the file
// cannot be opened the text is empty, and the test that uses it fails as the reader refuses empty
// text.
std::string SampleBike() {
  std::ifstream in(std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() /
                       "examples/data/bike.json",
                   std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class GoodFileOnBothRoutes : public testing::TestWithParam<RouteCase> {};

// The checking route goes first and must accept the text; its data is then the measure for what
// Read returns.
TEST_P(GoodFileOnBothRoutes, GivesTheSameData) {
  const KEPModelResult checked = KEPJsonModelReader::ReadCheckingOnly(GetParam().text, "g.json");
  ASSERT_TRUE(checked.value) << checked.error->Describe();
  const KEPModelResult read = KEPJsonModelReader::Read(GetParam().text, "g.json");
  ASSERT_TRUE(read.value) << read.error->Describe();
  ExpectSameData(*read.value, *checked.value);
}

INSTANTIATE_TEST_SUITE_P(
    Files, GoodFileOnBothRoutes,
    testing::Values(
        RouteCase{"TheSampleBike", SampleBike()},
        RouteCase{"DocumentsWithAndWithoutTheirOptionalKeys",
                  "{\"types\": {\"P\": null}, \"products\": [{\"name\": \"B\", \"type\": \"P\"}],\n"
                  "\"documents\": [{\"name\": \"D\", \"type\": \"T\", \"id\": \"1\", \"date\": "
                  "\"2026-12-01\", \"state\": \"Released\", \"revision\": \"B\"},\n"
                  "{\"name\": \"E\", \"type\": \"T\", \"id\": \"2\"}]}"},
        RouteCase{"KeysInAnyOrder",
                  "{\"documents\": [{\"id\": \"X-1\", \"type\": \"Drawing\", \"name\": \"D\"}],\n"
                  "\"products\": [{\"children\": [{\"type\": \"Q\", \"name\": \"C\"}],\n"
                  "\"type\": \"P\", \"name\": \"B\"}],\n\"types\": {\"Q\": \"P\", \"P\": null}}"},
        RouteCase{
            "EscapesInNamesAndKeys",
            WithProducts("{\"na\\u006de\": \"Caf\\u00e9 \\\"1\\\" \\\\\", \"type\": \"P\\u0051\"}",
                         "\"P\": null, \"P\\u0051\": \"P\"")},
        // Taken on the checking route: the fast one cannot tell an escaped control character from
        // a raw one.
        RouteCase{"AnEscapedLineEndInAName",
                  WithProducts("{\"name\": \"two\\nlines\\t\", \"type\": \"P\"}")},
        RouteCase{
            "NumbersOfEveryForm",
            WithProducts("{\"name\": \"B\", \"type\": \"P\", \"placement\": [1e2, -0, 1E-3],\n"
                         "\"boxes\": [{\"size\": [0.5, 12345678901234567890, 1], \"at\": "
                         "[-1.25e-300, 2, 3]}, {\"at\": [0, 0, 0], \"size\": [1, 1, 1]}]}")},
        RouteCase{"WhiteSpaceOfEveryKind",
                  "\xEF\xBB\xBF \r\n{\t\"types\" :{\"P\":null} ,\r\n\"products\":[ {\"name\":\"B\","
                  "\"type\":\"P\",\"children\":[ ] } ] }\r\n\t "},
        RouteCase{
            "SiblingsOfOtherParentsShareNames",
            WithProducts("{\"name\": \"A\", \"type\": \"P\", \"children\": [{\"name\": \"X\", "
                         "\"type\": \"P\"}]}, {\"name\": \"B\", \"type\": \"P\", \"children\": "
                         "[{\"name\": \"X\", \"type\": \"P\"}]}")},
        // Deeper than the fast route goes, within the checking route's limit.
        RouteCase{"DeepNesting", Nested(120)}),
    [](const auto& i) { return std::string(i.param.name); });

class BadFileOnBothRoutes : public testing::TestWithParam<RouteCase> {};

// The first assertion makes sure that the text really is bad. Read must then refuse it in the same
// words, so a user sees the same error whichever route was tried first.
TEST_P(BadFileOnBothRoutes, IsRefusedWithTheCheckingRoutesError) {
  const KEPModelResult checked = KEPJsonModelReader::ReadCheckingOnly(GetParam().text, "b.json");
  ASSERT_TRUE(checked.error) << "the checking route takes it";
  const KEPModelResult read = KEPJsonModelReader::Read(GetParam().text, "b.json");
  ASSERT_FALSE(read.value) << "taken";
  EXPECT_EQ(read.error->Describe(), checked.error->Describe());
}

// Valid as it stands, so in the cases built from it the text added at the end, or the bracket cut
// off, is the one thing wrong.
const std::string kGood = WithProducts("{\"name\": \"B\", \"type\": \"P\"}");

INSTANTIATE_TEST_SUITE_P(
    Files, BadFileOnBothRoutes,
    testing::Values(
        RouteCase{"RawTabInAName", WithProducts("{\"name\": \"a\tb\", \"type\": \"P\"}")},
        RouteCase{"RawLineEndInATypeKey",
                  WithProducts("{\"name\": \"B\", \"type\": \"P\"}", "\"P\": null, \"Q\n\": null")},
        RouteCase{"RawControlInADocument",
                  "{\"types\": {\"P\": null}, \"products\": [{\"name\": \"B\", \"type\": \"P\"}],\n"
                  "\"documents\": [{\"name\": \"D\", \"type\": \"T\", \"id\": \"\x01\"}]}"},
        RouteCase{"ASecondValueAfterTheRoot", kGood + "\n{}"},
        RouteCase{"AClosingBracketAfterTheRoot", kGood + "]"},
        RouteCase{"TheRootUnclosed", kGood.substr(0, kGood.size() - 1)},
        RouteCase{"ALoneSurrogate", WithProducts("{\"name\": \"\\ud800\", \"type\": \"P\"}")},
        RouteCase{"InvalidUtf8", WithProducts("{\"name\": \"\xFF\", \"type\": \"P\"}")},
        RouteCase{"ANumberTooLarge",
                  WithProducts("{\"name\": \"B\", \"type\": \"P\", \"placement\": [1e400, 0, 0]}")},
        RouteCase{"ALeadingZero",
                  WithProducts("{\"name\": \"B\", \"type\": \"P\", \"placement\": [01, 0, 0]}")},
        RouteCase{"AShortLiteral",
                  WithProducts("{\"name\": \"B\", \"type\": \"P\"}", "\"P\": nul")},
        RouteCase{"ATypeCycle",
                  WithProducts("{\"name\": \"B\", \"type\": \"P\"}", "\"P\": \"Q\", \"Q\": \"P\"")},
        RouteCase{"ADocumentTwice",
                  "{\"types\": {\"P\": null}, \"products\": [{\"name\": \"B\", \"type\": \"P\"}],\n"
                  "\"documents\": [{\"name\": \"D\", \"type\": \"T\", \"id\": \"1\"},\n"
                  "{\"name\": \"D\", \"type\": \"T\", \"id\": \"2\"}]}"},
        RouteCase{"NestedPastTheLimit", Nested(200)}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
