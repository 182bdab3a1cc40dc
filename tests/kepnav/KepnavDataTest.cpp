// The data file reader: good files give product structures and documents; each malformed file gives
// the line of the offending value and what was expected, and no data.
#include "KEPHostSession.h"
#include "KEPProductObject.h"
#include "KEPSessionTest.h"
#include "ProductData.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(ProductData, ReadsTypesObjectsInParentOrderAndDocuments) {
  const auto result = kepnav::ParseProductData(R"({
    "types": {"Part": null, "Tube": "Part", "Assembly": null},
    "products": [{"name": "Bike", "type": "Assembly", "children": [
      {"name": "Frame", "type": "Assembly", "children": [{"name": "TopTube", "type": "Tube"}]}]}],
    "documents": [{"name": "D1", "type": "Drawing", "id": "DOC-1"}]})",
                                               "d.json");
  ASSERT_TRUE(result.data) << result.error->Describe();
  const auto& objects = result.data->objects;
  ASSERT_EQ(objects.size(), 3u);
  EXPECT_EQ(objects[0].path, "Bike");
  EXPECT_EQ(objects[2].path, "Bike/Frame/TopTube");
  EXPECT_EQ(objects[2].type, "Tube");
  ASSERT_EQ(result.data->documents.size(), 1u);
  EXPECT_EQ(result.data->documents[0].id, "DOC-1");
}

TEST(ProductData, TheEmbeddedSampleIsValidAndHasAContextAndAComparedProduct) {
  const auto& data = kepnav::DefaultProductData();
  EXPECT_GE(data.objects.size(), 40u);
  EXPECT_EQ(data.objects.front().path, "Bike");
  EXPECT_NE(std::find_if(data.objects.begin(), data.objects.end(),
                         [](const auto& o) { return o.path == "BikeRevB"; }),
            data.objects.end());
  EXPECT_FALSE(data.documents.empty());
}

struct BadData {
  const char* name;
  const char* text;
  int line;
  const char* message;
};

void PrintTo(const BadData& c, std::ostream* os) { *os << c.name; }

class RejectsData : public testing::TestWithParam<BadData> {};

TEST_P(RejectsData, AtTheLineOfTheOffendingValue) {
  const auto result = kepnav::ParseProductData(GetParam().text, "bad.json");
  ASSERT_FALSE(result.data) << "accepted";
  ASSERT_TRUE(result.error);
  EXPECT_EQ(result.error->line, GetParam().line) << result.error->Describe();
  EXPECT_NE(result.error->Describe().find(GetParam().message), std::string::npos)
      << result.error->Describe();
  EXPECT_EQ(result.error->Describe().rfind("bad.json:", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RejectsData,
    testing::Values(
        BadData{"Empty", "", 1, "expected JSON"},
        BadData{"NotJson", "products: []", 1, "expected JSON"},
        BadData{"SyntaxOnLineThree", "{\n\"products\": [\n{\"name\": }]}", 3, "expected JSON"},
        BadData{"TrailingGarbage", "{\"products\": []}\n\nx", 3, "expected JSON"},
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
            "DuplicateDocument",
            "{\"types\": {\"Part\": null}, \"products\": [{\"name\": \"B\", \"type\": \"Part\"}],\n"
            "\"documents\": [{\"name\": \"D\", \"type\": \"T\", \"id\": \"1\"},\n"
            "{\"name\": \"D\", \"type\": \"T\", \"id\": \"2\"}]}",
            3, "not used by another document"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(ProductData, RefusesNestingFarDeeperThanAProductStructure) {
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const auto result = kepnav::ParseProductData(deep, "deep.json");
  ASSERT_TRUE(result.error);
  EXPECT_NE(result.error->message.find("nested deeper than"), std::string::npos)
      << result.error->Describe();
}

class AddToSession : public KEPSessionTest {};

TEST_F(AddToSession, RefusesAProductAlreadyLoadedAndAddsNothing) {
  const auto& data = kepnav::DefaultProductData();
  ASSERT_FALSE(kepnav::AddToSession(data, Session()));
  const auto objects = Session().Products().size();
  const auto again = kepnav::AddToSession(data, Session());
  ASSERT_TRUE(again);
  EXPECT_NE(again->find("\"Bike\" is already loaded"), std::string::npos);
  EXPECT_EQ(Session().Products().size(), objects);
}

TEST_F(AddToSession, GivesTypesTheirParents) {
  ASSERT_FALSE(kepnav::AddToSession(kepnav::DefaultProductData(), Session()));
  const KEPProductObject* tube = Session().FindObject("Bike/Frame/TopTube");
  ASSERT_NE(tube, nullptr);
  EXPECT_TRUE(tube->IsAKindOf("Part"));
  EXPECT_FALSE(tube->IsAKindOf("Assembly"));
  EXPECT_NE(Session().FindDocument("Frame-Drawing"), nullptr);
}

}  // namespace
