// The product services as command code uses them: reading the session's model, changing it
// through the one place that records what each change replaced and publishes it as a typed event
// once the call is journalled; a refused change changes nothing and publishes nothing.
#include "KEPBikeTest.h"
#include "KEPProductServices.h"
#include "KEPSessionObserver.h"

#include <gmock/gmock.h>

namespace {

/// Writes every object change as "path kind key before after", with the journal's length then.
class ChangeLog final : public KEPSessionObserver {
 public:
  void OnObjectChanged(const KEPObjectChangedEvent& e) override {
    // An empty key still leaves its space before the bar, as in "Bike/Cockpit visibility
    // |shown|hidden".
    lines.push_back(e.path + " " + KEPProductChangeKindName(e.kind) + " " + e.key + "|" + e.before +
                    "|" + e.after);
    // Read while the event is being delivered: a change published ahead of its journal line would
    // record one less.
    journalAt.push_back(KEPJournal::Lines().size());
  }
  std::vector<std::string> lines;
  // Runs in step with lines: the same index in both is the same event.
  std::vector<std::size_t> journalAt;
};

/// On the sample bike: the cockpit holds two tubes, the handlebar and the stem.
class ProductServices : public KEPBikeTest {
 protected:
  // The base opens the session first. The journal is then emptied so that its lines count from
  // zero, and the log joins last so that it hears just the test's own changes.
  void SetUp() override {
    KEPBikeTest::SetUp();
    Session().ClearJournal();
    Session().Observers().Add(&log);
  }
  ChangeLog log;  // outlives the session, which the base's TearDown ends
  KEPProductObject* Find(const char* path) { return Session().Model().FindObject(path); }
};

TEST_F(ProductServices, ReadTheModelTheContextFirst) {
  const auto roots = KEPProductServices::Roots();
  ASSERT_EQ(roots.size(), 2u);
  // The context is the first root, so the order of the roots matters here.
  EXPECT_EQ(KEPProductServices::Context(), roots[0]);
  EXPECT_EQ(KEPProductServices::Name(roots[0]), "Bike");
  KEPProductObject* tube = KEPProductServices::Find("Bike/Cockpit/Handlebar");
  ASSERT_EQ(tube, Find("Bike/Cockpit/Handlebar"));
  EXPECT_EQ(KEPProductServices::Father(tube), Find("Bike/Cockpit"));
  EXPECT_EQ(KEPProductServices::Children(Find("Bike/Cockpit")).size(), 2u);
  EXPECT_EQ(KEPProductServices::Type(tube), "Tube");
  // The object's own type comes first, then the broader kind.
  EXPECT_EQ(KEPProductServices::Kinds(tube), (std::vector<std::string>{"Tube", "Part"}));
  EXPECT_EQ(KEPProductServices::Path(tube), "Bike/Cockpit/Handlebar");
  EXPECT_TRUE(KEPProductServices::IsSeen(tube));
  EXPECT_EQ(KEPProductServices::Find("Bike/Nothing"), nullptr);
  // Null reads as nothing.
  EXPECT_EQ(KEPProductServices::Name(nullptr), "");
  EXPECT_TRUE(KEPProductServices::Children(nullptr).empty());
  EXPECT_FALSE(KEPProductServices::IsVisible(nullptr));
}

TEST_F(ProductServices, EachChangeIsJournalledPublishedAndRecordedWithWhatItReplaced) {
  KEPProductObject* tube = Find("Bike/Cockpit/Handlebar");
  const std::string journalledAs = Id(tube);  // before it is renamed
  ASSERT_EQ(KEPProductServices::Rename(tube, "Bar"), S_OK);
  // Hides the father and not the tube, which is what sets IsVisible and IsSeen apart at the end.
  ASSERT_EQ(KEPProductServices::SetVisible(Find("Bike/Cockpit"), false), S_OK);
  ASSERT_EQ(KEPProductServices::SetProperty(tube, "Material", "steel"), S_OK);
  // The same key a second time replaces the value, so this change carries "steel" as what was
  // before, where the first carried an empty string.
  ASSERT_EQ(KEPProductServices::SetProperty(tube, "Material", "alloy"), S_OK);
  ASSERT_EQ(KEPProductServices::AddNote(tube, "dented"), S_OK);

  // Asks for exactly these five lines in this order, so an extra or a repeated event fails too.
  EXPECT_THAT(log.lines, testing::ElementsAre("Bike/Cockpit/Bar name |Handlebar|Bar",
                                              "Bike/Cockpit visibility |shown|hidden",
                                              "Bike/Cockpit/Bar property Material||steel",
                                              "Bike/Cockpit/Bar property Material|steel|alloy",
                                              "Bike/Cockpit/Bar note ||dented"))
      << "published once made: the object has its new name by then";
  EXPECT_EQ(Journal().front(), "KEPProductServices::Rename(" + journalledAs + ", \"Bar\")");
  EXPECT_EQ(log.journalAt.front(), 1u) << "journalled first, then published";
  const auto& changes = Session().Model().Changes();
  ASSERT_EQ(changes.size(), 5u);
  // Changes 2 and 3 are the two settings of Material. The flag tells a new property from a
  // replaced value, without relying on an empty "before".
  EXPECT_EQ(changes[2].kind, KEPProductChange::Kind::Property);
  EXPECT_TRUE(changes[2].added);
  EXPECT_FALSE(changes[3].added);
  EXPECT_EQ(changes[3].before, "steel");

  // Renaming keeps the object itself: the new path leads to the same pointer.
  EXPECT_EQ(Session().Model().FindObject("Bike/Cockpit/Bar"), tube);
  EXPECT_EQ(KEPProductServices::Property(tube, "Material"), "alloy");
  // Two settings of one key leave one property.
  EXPECT_EQ(KEPProductServices::Properties(tube).size(), 1u);
  EXPECT_EQ(KEPProductServices::Notes(tube), std::vector<std::string>{"dented"});
  EXPECT_TRUE(KEPProductServices::IsVisible(tube)) << "its own flag is untouched";
  EXPECT_FALSE(KEPProductServices::IsSeen(tube)) << "but its father is hidden";
}

TEST_F(ProductServices, ARenamedObjectIsFoundUnderItsNewNameOnlyHoweverManySiblingsItHas) {
  // Enough siblings for the father to index its children by name.
  for (int i = 0; i < 20; ++i)
    Session().Model().AddObject("Bike/Cockpit/Spoke" + std::to_string(i), "Part");
  // Looked up before the rename, so that the old and the new name can both be checked against the
  // same pointer.
  KEPProductObject* spoke = Find("Bike/Cockpit/Spoke7");
  ASSERT_EQ(KEPProductServices::Rename(spoke, "Spoke7B"), S_OK);
  EXPECT_EQ(Find("Bike/Cockpit/Spoke7B"), spoke);
  EXPECT_EQ(Find("Bike/Cockpit/Spoke7"), nullptr);
  // The new name counts as taken at once: a sibling that asks for it is refused.
  EXPECT_EQ(KEPProductServices::Rename(Find("Bike/Cockpit/Spoke8"), "Spoke7B"), E_INVALIDARG);
  // The last child added is still found by name and still stands last, so the rename disturbed
  // neither the lookup nor the order of the others.
  EXPECT_EQ(Find("Bike/Cockpit/Spoke19"), Find("Bike/Cockpit")->Children().back());

  // A root has no father to look it up among its children, so its rename is checked separately,
  // also through a path that runs below it.
  ASSERT_EQ(KEPProductServices::Rename(Find("Bike"), "Bicycle"), S_OK);
  EXPECT_EQ(Find("Bicycle/Cockpit/Spoke7B"), spoke) << "a root is found under its new name";
  EXPECT_EQ(Find("Bike"), nullptr);
  EXPECT_NE(Session().Model().AddObject("Bike", "Product"), nullptr)
      << "its old name is free again";
}

TEST_F(ProductServices, AChangeThePlatformRefusesChangesNothing) {
  KEPProductObject* tube = Find("Bike/Cockpit/Handlebar");
  // Arms one failure for each of the two calls, by their full names. The code given here is what
  // the caller must get back.
  Session().Faults().FailCall("KEPProductServices::Rename", 1, {E_FAIL});
  Session().Faults().FailCall("KEPProductServices::AddNote", 1, {E_FAIL});
  EXPECT_EQ(KEPProductServices::Rename(tube, "Bar"), E_FAIL);
  EXPECT_EQ(KEPProductServices::AddNote(tube, "dented"), E_FAIL);
  // Asks the object directly: the name and notes must be as before, not changed and then reported
  // as failed.
  EXPECT_EQ(tube->Name(), "Handlebar");
  EXPECT_TRUE(tube->Notes().empty());
  EXPECT_TRUE(log.lines.empty());
  EXPECT_EQ(KEPProductServices::Rename(tube, "Bar"), S_OK) << "each armed call fails once";
}

TEST_F(ProductServices, AValueGivenAgainIsNoChange) {
  KEPProductObject* tube = Find("Bike/Cockpit/Handlebar");
  ASSERT_EQ(KEPProductServices::SetProperty(tube, "Material", "steel"), S_OK);
  // Setting the same value succeeds, so callers need not compare first, but it leaves no record
  // and no event.
  EXPECT_EQ(KEPProductServices::SetProperty(tube, "Material", "steel"), S_OK);
  // The object's own name must not count as taken by a sibling, or this would be refused.
  EXPECT_EQ(KEPProductServices::Rename(tube, "Handlebar"), S_OK);
  EXPECT_EQ(KEPProductServices::SetVisible(tube, true), S_OK);
  EXPECT_EQ(Session().Model().Changes().size(), 1u) << "only the first setting changed anything";
  EXPECT_EQ(log.lines.size(), 1u);
}

// The change is a function that receives the session, because the table is built before a test has
// opened one and cannot hold objects of the model.
struct RefusedCase {
  const char* name;
  HRESULT (*change)(KEPHostSession&);
};
/// By name: the table's padding is no value to print (memcheck reads it as uninitialised).
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

// Takes the parameter through WithParamInterface because the fixture already is a testing::Test;
// TestWithParam would bring in a second one.
class RefusedChange : public ProductServices, public testing::WithParamInterface<RefusedCase> {};

// One body serves each refusal: the checks cover name, properties, notes, record and events,
// whichever of them the case tried to change.
TEST_P(RefusedChange, ChangesNothingAndPublishesNothing) {
  EXPECT_EQ(GetParam().change(Session()), E_INVALIDARG);
  EXPECT_TRUE(Session().Model().Changes().empty());
  EXPECT_TRUE(log.lines.empty());
  // Still found under its old name, so a refused rename left the path alone.
  EXPECT_NE(Session().Model().FindObject("Bike/Cockpit/Handlebar"), nullptr);
  EXPECT_TRUE(Session().Model().FindObject("Bike/Cockpit/Handlebar")->Properties().empty());
  EXPECT_TRUE(Session().Model().FindObject("Bike/Cockpit/Handlebar")->Notes().empty());
}

// Looks the tube up anew when a case runs, as each test has its own session.
KEPProductObject* Tube(KEPHostSession& s) { return s.Model().FindObject("Bike/Cockpit/Handlebar"); }

// The last argument turns the case's name into the test's name, so the names must be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedChange,
    testing::Values(
        RefusedCase{"RenameNull",
                    [](KEPHostSession&) { return KEPProductServices::Rename(nullptr, "X"); }},
        RefusedCase{"RenameEmpty",
                    [](KEPHostSession& s) { return KEPProductServices::Rename(Tube(s), ""); }},
        RefusedCase{"RenameWithSlash",
                    [](KEPHostSession& s) { return KEPProductServices::Rename(Tube(s), "A/B"); }},
        RefusedCase{"RenameToASiblingsName",
                    [](KEPHostSession& s) { return KEPProductServices::Rename(Tube(s), "Stem"); }},
        RefusedCase{"RenameARootToAnotherRootsName",
                    [](KEPHostSession& s) {
                      // Roots are siblings of one another for this rule: the name is refused
                      // because another root has it.
                      return KEPProductServices::Rename(s.Model().FindObject("Bike"), "Rival");
                    }},
        RefusedCase{"HideNull",
                    [](KEPHostSession&) { return KEPProductServices::SetVisible(nullptr, false); }},
        RefusedCase{
            "PropertyWithoutName",
            [](KEPHostSession& s) { return KEPProductServices::SetProperty(Tube(s), "", "x"); }},
        RefusedCase{"EmptyNote",
                    [](KEPHostSession& s) { return KEPProductServices::AddNote(Tube(s), ""); }}),
    [](const auto& i) { return std::string(i.param.name); });

// A plain TEST without the fixture, so no session is opened for these calls.
TEST(ProductServicesWithoutSession, ReadNothingAndRefuseEveryChange) {
  // Taken first, so that the last line can tell whether the calls or the loose object left
  // anything alive.
  const long before = KEPBaseUnknown::LiveObjects();
  EXPECT_TRUE(KEPProductServices::Roots().empty());
  EXPECT_EQ(KEPProductServices::Context(), nullptr);
  // Belongs to no model. The leading :: picks the global operator new, past any that the class may
  // declare.
  KEPProductObject* loose = ::new KEPProductObject("Loose", {"Part"});
  // Accepts any failure code, as the point is that the change is refused and the name stays.
  EXPECT_TRUE(FAILED(KEPProductServices::Rename(loose, "Other")));
  EXPECT_EQ(loose->Name(), "Loose");
  // Gives up the reference held since construction. The count returns to its start just if the
  // refused rename kept no reference of its own.
  loose->Release();
  EXPECT_EQ(KEPBaseUnknown::LiveObjects(), before);
}

}  // namespace
