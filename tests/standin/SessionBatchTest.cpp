// Loading in batches: the objects a batch adds are found, in order, as those added one at a time
// are; a batch with a fault adds no object and leaves nothing alive; types declared in a batch
// give objects their kinds as DefineType does.
#include "KEPMetaClass.h"
#include "KEPProductObject.h"
#include "KEPSessionTest.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

using NewObject = KEPSessionModel::NewObject;

/// "R" with `width` parts P0... under it and, under P0, "Q" with two parts.
std::vector<NewObject> Structure(std::vector<std::string>& names, int width) {
  names = {"R", "Q", "Q1", "Q2"};
  for (int i = 0; i < width; ++i) names.push_back("P" + std::to_string(i));
  std::vector<NewObject> batch{{names[0], "Product"}};
  for (int i = 0; i < width; ++i) batch.push_back({names[4 + i], "Part", nullptr, 0});
  batch.push_back({names[1], "Assembly", nullptr, 1});
  batch.push_back({names[2], "Part", nullptr, batch.size() - 1});
  batch.push_back({names[3], "Part", nullptr, batch.size() - 2});
  return batch;
}

std::vector<KEPProductObject*> Add(KEPHostSession& session, const std::vector<NewObject>& batch) {
  return session.Model().AddObjects(batch.size(), [&](std::size_t i) { return batch[i]; });
}

class SessionBatch : public KEPSessionTest {};

TEST_F(SessionBatch, AddsEveryObjectUnderItsParentInOrderFewOrMany) {
  for (int width : {3, 500}) {
    std::vector<std::string> names;
    const auto batch = Structure(names, width);
    const auto made = Add(Session(), batch);
    ASSERT_EQ(made.size(), batch.size()) << width;
    KEPProductObject* root = Session().Model().FindObject("R");
    ASSERT_EQ(root, made[0]);
    ASSERT_EQ(root->Children().size(), static_cast<std::size_t>(width));
    for (int i = 0; i < width; ++i) {
      EXPECT_EQ(root->Children()[i], made[1 + i]);
      EXPECT_EQ(root->FindChild("P" + std::to_string(i)), made[1 + i]);
    }
    EXPECT_EQ(root->FindChild("Q"), nullptr);
    EXPECT_EQ(Session().Model().FindObject("R/P0/Q/Q2"), made.back());
    EXPECT_EQ(made.back()->Type(), "Part");
    // Added one at a time afterwards, a child is found as well, and its name is not taken twice.
    EXPECT_NE(Session().Model().AddObject(root, "Extra", "Part"), nullptr);
    EXPECT_EQ(Session().Model().AddObject(root, "P1", "Part"), nullptr);
    EXPECT_EQ(root->FindChild("Extra"), root->Children().back());
    EndSession();
    SetUp();
  }
}

struct Refused {
  const char* name;
  std::vector<NewObject> batch;
};

class SessionBatchRefuses : public KEPSessionTest, public testing::WithParamInterface<Refused> {};

TEST_P(SessionBatchRefuses, AndAddsNoObject) {
  ASSERT_NE(Session().Model().AddObject("Taken", "Product"), nullptr);
  const long before = KEPHostSession::LiveObjects();
  EXPECT_TRUE(Add(Session(), GetParam().batch).empty());
  EXPECT_EQ(KEPHostSession::LiveObjects(), before) << "the objects made for the batch are gone";
  EXPECT_EQ(Session().Model().FindObject("R"), nullptr);
}

/// "R" with `count` parts, then one more named `last`.
std::vector<NewObject> ManyUnder(int count, const char* last) {
  static std::deque<std::string> names;  // the batches' views stay valid as it grows
  std::vector<NewObject> batch{{"R", "Product"}};
  for (int i = 0; i < count; ++i)
    batch.push_back({names.emplace_back("P" + std::to_string(i)), "Part", nullptr, 0});
  batch.push_back({last, "Part", nullptr, 0});
  return batch;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SessionBatchRefuses,
    testing::Values(Refused{"SiblingsShareANameAmongFew", ManyUnder(3, "P1")},
                    Refused{"SiblingsShareANameAmongMany", ManyUnder(300, "P299")},
                    Refused{"ProductNameTaken", {{"R", "Product"}, {"Taken", "Product"}}},
                    Refused{"TwoProductsOfOneName", {{"R", "Product"}, {"R", "Product"}}},
                    Refused{"ParentNotBefore", {{"R", "Product"}, {"A", "Part", nullptr, 1}}},
                    Refused{"EmptyName", {{"R", "Product"}, {"", "Part", nullptr, 0}}},
                    Refused{"SlashInName", {{"R", "Product"}, {"A/B", "Part", nullptr, 0}}}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(SessionBatch, TypesOfABatchGiveObjectsTheirKinds) {
  Session().Model().DefineType("Tube", "Part");
  using NewType = KEPSessionModel::NewType;
  // Tube is a root in the batch: it keeps the parent it has. Bolt is given twice: one entry.
  const std::vector<NewType> types{{"Part"},    {"Tube"},   {"Frame", 1},  {"Bolt", 0},
                                   {"Bolt", 0}, {"Chain0"}, {"Chain1", 5}, {"Chain2", 6}};
  const auto kinds =
      Session().Model().DefineTypes(types.size(), [&](std::size_t i) { return types[i]; });
  ASSERT_EQ(kinds.size(), types.size());
  EXPECT_EQ(kinds[3], kinds[4]);
  const auto made =
      Add(Session(), {{"R", "Product"}, {"F", "", kinds[2], 0}, {"C", "Chain2", nullptr, 0}});
  ASSERT_EQ(made.size(), 3u);
  EXPECT_EQ(made[1]->Kinds(), (std::vector<std::string>{"Frame", "Tube", "Part"}));
  EXPECT_EQ(made[2]->Kinds(), (std::vector<std::string>{"Chain2", "Chain1", "Chain0"}));
  EXPECT_EQ(made[2]->IsAKindOf("Chain0"), 1);
  EXPECT_EQ(made[2]->IsAKindOf("Part"), 0);
  EXPECT_TRUE(Session()
                  .Model()
                  .DefineTypes(1,
                               [](std::size_t) {
                                 return NewType{"Odd", 4};
                               })
                  .empty())
      << "a parent outside the batch";
}

TEST_F(SessionBatch, ATypeNamedBeforeItsNameIsInternedLearnsThePointerAtItsFirstMatch) {
  using NewType = KEPSessionModel::NewType;
  // A name no other test interns: the data file's type comes first, the agent's interning after.
  const std::vector<NewType> types{{"TypeInternedAfterTheLoad"}};
  const auto kinds = Session().Model().DefineTypes(1, [&](std::size_t i) { return types[i]; });
  ASSERT_EQ(kinds.size(), 1u);
  EXPECT_EQ(kinds[0]->pInterned, nullptr);
  const auto made = Add(Session(), {{"R", "", kinds[0]}});
  ASSERT_EQ(made.size(), 1u);
  const char* interned = KEPInternName("TypeInternedAfterTheLoad");
  EXPECT_EQ(made[0]->IsAKindOf(interned), 1);
  EXPECT_EQ(kinds[0]->pInterned, interned) << "the next test compares pointers";
  EXPECT_EQ(made[0]->IsAKindOf(interned), 1);
  EXPECT_EQ(made[0]->IsAKindOf("Part"), 0);
}

}  // namespace
