// The review file: the net of what a session changed, keyed by path as loaded, written, read back
// equal and opened on top of a fresh model to the same products; bad files refused with where and
// what was expected; a review of another model changes nothing.
#include "KEPBikeTest.h"
#include "KEPHostSession.h"
#include "KEPProductObject.h"
#include "KEPProductServices.h"
#include "ReviewFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

// Takes the changes of a session through a round trip: ReviewOf gathers them, WriteReview and
// ReadReview pass them through a file, and ApplyReview makes them again on a freshly furnished
// model. Snapshot turns a model into lines, so two sessions, or one before and after a refused
// review, compare as plain vectors. Edits and reviews are applied inside RunEvent, while the
// parsing cases need no session. FurnishBike is declared outside the anonymous namespace, since
// inside it the declaration would name a different function with internal linkage.
void FurnishBike(KEPHostSession& session);

namespace {

using kepnav::Review;
using kepnav::ReviewEdit;

/// Every object's path, visibility, properties and notes, depth first.
std::vector<std::string> Snapshot(const KEPHostSession& session) {
  std::vector<std::string> lines;
  // A lambda cannot name itself, so it is handed in as self. The return type must be written out,
  // because the recursive call would otherwise need it before it is deduced.
  const auto visit = [&](auto&& self, const KEPProductObject* o) -> void {
    // Uses the path of the moment, so a renamed assembly shows in its own line and in those of the
    // parts under it.
    std::string line = o->Path() + (o->IsVisible() ? " shown" : " hidden");
    for (const auto& [key, value] : o->Properties()) line += " " + key + "=" + value;
    for (const auto& note : o->Notes()) line += " note:" + note;
    lines.push_back(line);
    for (const KEPProductObject* child : o->Children()) self(self, child);
  };
  for (const KEPProductObject* product : session.Model().Products()) visit(visit, product);
  return lines;
}

class ReviewFile : public KEPBikeTest {
 protected:
  KEPProductObject* At(const char* path) { return Session().Model().FindObject(path); }
  /// A day's work: an assembly renamed and a part under it given a property, a note, a part hidden;
  /// and what was taken back again (a rename, a property set back to its loaded value).
  void Edit() {
    // A failed ASSERT_EQ returns from this lambda only: the remaining edits are skipped, but the
    // calling test goes on and fails again at its comparisons.
    Session().RunEvent([&] {
      ASSERT_EQ(KEPProductServices::SetProperty(At("Bike/Cockpit/Stem"), "Material", "Steel"),
                S_OK);
      ASSERT_EQ(KEPProductServices::Rename(At("Bike/Cockpit"), "Cockpit-V2"), S_OK);
      ASSERT_EQ(KEPProductServices::AddNote(At("Bike/Saddle"), "too hard"), S_OK);
      ASSERT_EQ(KEPProductServices::SetVisible(At("Bike/Wheel"), false), S_OK);
      ASSERT_EQ(KEPProductServices::Rename(At("Bike/Fork"), "Fork-B"), S_OK);
      ASSERT_EQ(KEPProductServices::Rename(At("Bike/Fork-B"), "Fork"), S_OK);
      ASSERT_EQ(KEPProductServices::SetProperty(At("Rival/Saddle"), "Colour", "red"), S_OK);
      // The stem was first edited as Bike/Cockpit/Stem and is now reached by its new path. Both
      // edits must end up in one entry of the review.
      ASSERT_EQ(KEPProductServices::SetProperty(At("Bike/Cockpit-V2/Stem"), "Length", "90"), S_OK);
    });
  }
  std::string TempFile(const char* name) {
    return (std::filesystem::path(testing::TempDir()) / name).string();
  }
};

TEST_F(ReviewFile, KeepsTheNetChangesByPathAsLoaded) {
  Edit();
  const Review review = kepnav::ReviewOf(Session());
  // The fields are path, new name, visibility, properties and notes, with {} for what did not
  // change. The entries stand in the order in which Edit first touched each object, so Length,
  // though set last, joins Material in the first one. Bike/Fork has no entry, since its two
  // renames cancel out.
  const std::vector<ReviewEdit> expected = {
      {"Bike/Cockpit/Stem", {}, {}, {{"Material", "Steel"}, {"Length", "90"}}, {}},
      {"Bike/Cockpit", "Cockpit-V2", {}, {}, {}},
      {"Bike/Saddle", {}, {}, {}, {"too hard"}},
      {"Bike/Wheel", {}, false, {}, {}},
      {"Rival/Saddle", {}, {}, {{"Colour", "red"}}, {}},
  };
  EXPECT_EQ(review.edits, expected);
  // Compares only the beginning, which pins the version key in first place and the indentation by
  // two spaces.
  EXPECT_TRUE(kepnav::ReviewText(review).starts_with(
      "{\n  \"review\": 1,\n  \"objects\": [\n    {\n      \"path\": \"Bike/Cockpit/Stem\""))
      << kepnav::ReviewText(review);
}

TEST_F(ReviewFile, ReadsBackEqualAndOpensOnAFreshModelToTheSameProducts) {
  Edit();
  const Review review = kepnav::ReviewOf(Session());
  const std::vector<std::string> edited = Snapshot(Session());
  const std::string file = TempFile("kepnav-review.json");
  ASSERT_EQ(kepnav::WriteReview(review, file), std::nullopt);
  // The review and the snapshot are used after this point, so neither may refer to objects of the
  // closed session.
  EndSession();

  const auto read = kepnav::ReadReview(file);
  ASSERT_FALSE(read.error) << read.error->Describe();
  EXPECT_EQ(*read.value, review);
  {
    auto fresh = KEPHostSession::Open();
    ASSERT_TRUE(fresh);
    FurnishBike(*fresh);
    // Stays 0 if the lambda returns early at its ASSERT, so the count below fails as well.
    std::size_t made = 0;
    fresh->RunEvent([&] {
      const auto applied = kepnav::ApplyReview(*read.value, *fresh);
      ASSERT_FALSE(applied.error) << applied.error->message;
      made = *applied.value;
    });
    // Counts single changes, not entries: two properties of the stem, the name of the cockpit, the
    // note on the saddle, the hidden wheel and the colour of the rival's saddle make 6 from five
    // entries.
    EXPECT_EQ(made, 6u);
    EXPECT_EQ(Snapshot(*fresh), edited);
    // Changes made by a review count as changes of the session, so a review taken again from the
    // fresh model equals the one applied.
    EXPECT_EQ(kepnav::ReviewOf(*fresh), review);
  }
  std::remove(file.c_str());
}

TEST_F(ReviewFile, OfAnotherModelChangesNothing) {
  const std::vector<std::string> loaded = Snapshot(Session());
  // The valid rename stands before the unknown path, so a rename made and left in place would show
  // in the snapshot at the end.
  Review other = {{{"Bike/Saddle", "Seat", {}, {}, {}}, {"Bike/Engine", {}, false, {}, {}}}};
  Session().RunEvent([&] {
    const auto applied = kepnav::ApplyReview(other, Session());
    ASSERT_TRUE(applied.error);
    EXPECT_EQ(applied.error->message,
              "the review changes \"Bike/Engine\", which the products loaded have not: is it "
              "the review of another model?");
  });
  // A property taken away, which the product services cannot do: refused, not skipped.
  other = {{{"Bike/Saddle", {}, false, {{"Colour", std::nullopt}}, {}}}};
  Session().RunEvent([&] {
    const auto applied = kepnav::ApplyReview(other, Session());
    ASSERT_TRUE(applied.error);
    EXPECT_EQ(applied.error->message,
              "the review takes the property \"Colour\" of \"Bike/Saddle\" away, which the product "
              "services cannot do; nothing was changed");
  });
  // A name that the product services refuse (a sibling has it): what was made is taken back.
  other = {{{"Bike/Saddle", {}, false, {}, {"a note"}}, {"Bike/Fork", "Frame", {}, {}, {}}}};
  Session().RunEvent([&] {
    const auto applied = kepnav::ApplyReview(other, Session());
    ASSERT_TRUE(applied.error);
    EXPECT_EQ(applied.error->message,
              "the product services refused the name \"Frame\" of \"Bike/Fork\"; nothing of the "
              "review was kept");
  });
  // One comparison serves all three refusals, because whatever any of them left behind would still
  // be in the model.
  EXPECT_EQ(Snapshot(Session()), loaded);
}

struct BadReview {
  const char* name;
  const char* text;
  const char* error;
};

class BadReviewFile : public testing::TestWithParam<BadReview> {};

TEST_P(BadReviewFile, IsRefusedSayingWhereAndWhatWasExpected) {
  const auto read = kepnav::ParseReview(GetParam().text, "r.json");
  ASSERT_TRUE(read.error);
  // Compares the whole text, place included. Syntax errors and a wrong top level are placed by
  // line, faults within an entry by its index from 0.
  EXPECT_EQ(read.error->Describe(), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BadReviewFile,
    testing::Values(
        BadReview{"NotJson", "{\"review\": 1,\n \"objects\": [\n  {\"path\": \"A\"},,\n]}",
                  "r.json:3: column 17: syntax error while parsing value - unexpected ','; "
                  "expected '[', '{', or a literal"},
        BadReview{"Truncated", "{\"review\": 1,\n \"objects\": [",
                  "r.json:2: column 14: syntax error while parsing value - unexpected end of "
                  "input; expected '[', '{', or a literal"},
        BadReview{"NotAReview", "[1, 2]",
                  "r.json:1: expected a review: an object with \"review\": 1 and \"objects\""},
        BadReview{"LaterVersion", "{\"review\": 2, \"objects\": []}",
                  "r.json:1: expected \"review\": 1, the version this kepnav reads, not 2"},
        BadReview{"NoPath", "{\"review\": 1, \"objects\": [{\"name\": \"X\"}]}",
                  "r.json: objects[0]: expected an object with a \"path\""},
        BadReview{"VisibleNotABoolean",
                  "{\"review\": 1, \"objects\": [{\"path\": \"A\"}, {\"path\": \"A/B\", "
                  "\"visible\": \"no\"}]}",
                  "r.json: objects[1]: expected \"visible\" of \"A/B\" to be true or false"},
        BadReview{"UnknownKey", "{\"review\": 1, \"objects\": [{\"path\": \"A\", \"colour\": 1}]}",
                  "r.json: objects[0]: expected \"path\", \"name\", \"visible\", \"properties\" "
                  "or \"notes\", not \"colour\""},
        BadReview{"EmptyNote",
                  "{\"review\": 1, \"objects\": [{\"path\": \"A\", \"notes\": [\"\"]}]}",
                  "r.json: objects[0]: expected \"notes\" of \"A\" to be a list of texts"}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
