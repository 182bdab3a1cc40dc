// KepnavNoted, the command as a plugin registers it: each hook that one of the client's classes
// defines is noted once, with what it received, before it runs (a guard once it has answered);
// the pattern's defaults and the hooks a command notes itself are left alone.
#include "KEPSessionTest.h"
#include "KEPVALGenericCmd_OneSelThenOperation.h"
#include "KEPVALGenericCmd_TwoSelThenOperation.h"
#include "KepnavNoted.h"
#include "ProductData.h"
#include "ShowPropertiesCmd.h"

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The smallest command the tests need: of the hooks it defines only TreatASelection, so any other
// hook in the journal comes from a class derived from it.
class PickBase : public KEPVALGenericCmd_OneSelThenOperation {
 public:
  PickBase()
      : KEPVALGenericCmd_OneSelThenOperation("Pick", "PickPart", "Part", 0, 0,
                                             KEPCommandModeExclusive) {}

 protected:
  HRESULT TreatASelection(KEPBaseUnknown*) override { return S_OK; }
};
/// Defines no hook itself: its base class's is still the client's.
class PickDerived : public PickBase {};

// A command that notes one of its hooks by hand.
class OwnNoteCmd : public PickBase {
 public:
  // Names the hooks that KepnavNoted must leave to the command; without it the guard would be
  // noted twice, once by each.
  static constexpr KepnavHookSet kKepnavOwnNotes = KepnavHook::IsSelectionValid;

 protected:
  unsigned char IsSelectionValid(void*) override {
    // "mine" is neither "accepted" nor "refused", the words of the automatic note, so the journal
    // shows who wrote the line.
    KepnavNoteHook(this, "IsSelectionValid", {"mine"});
    return 1;
  }
};

// Fails inside the hook, which shows that the note was taken before the hook ran.
class ThrowingCmd : public PickBase {
 protected:
  HRESULT TreatASelection(KEPBaseUnknown*) override { throw std::runtime_error("offline"); }
};

/// Refuses the first second pick, takes the next.
class SecondGuardCmd : public KEPVALGenericCmd_TwoSelThenOperation {
 public:
  SecondGuardCmd()
      : KEPVALGenericCmd_TwoSelThenOperation("SecondGuard", "PickFirst", "PickSecond", "Part",
                                             "Part", 0, 0, 0, KEPCommandModeExclusive) {}

 protected:
  unsigned char IsSecondSelectionValid(void*) override {
    // The answer is read before the flag is set, so the first call gives false and every later one
    // true.
    const bool accepted = _refusedOnce;
    _refusedOnce = true;
    return accepted;
  }
  HRESULT TreatASecondSelection(KEPBaseUnknown*) override { return S_OK; }

 private:
  bool _refusedOnce = false;
};

// One command, the picks it is given and what the journal must and must not hold afterwards.
struct NotedCase {
  const char* name;
  // A factory and not a command, because the cases are built when the tests are registered, before
  // a fixture and its session exist.
  std::function<KEPCommand*()> make;
  std::vector<const char*> picks;
  // Fragments of journal lines; starting at "::" leaves out the command's name and serial, which
  // differ from run to run.
  std::vector<std::string> notes;   // in this order
  std::vector<std::string> absent;  // never noted
};
void PrintTo(const NotedCase& c, std::ostream* os) { *os << c.name; }

// Wraps the client's class in KepnavNoted, as the registration of a plugin does.
template <class C>
std::function<KEPCommand*()> Noted() {
  return [] { return new KepnavNoted<C>; };
}

// The parameter comes through an interface because KEPSessionTest is already the fixture. This
// also lets the TEST_F below use the class, as long as it does not call GetParam().
class KepnavNotedHooks : public KEPSessionTest, public testing::WithParamInterface<NotedCase> {};

TEST_P(KepnavNotedHooks, AreThoseTheClientDefinesOnce) {
  const NotedCase& c = GetParam();
  ASSERT_FALSE(kepnav::AddToSession(kepnav::DefaultProductData(), Session()));
  // Begins with an empty selection, so the command gets its elements from the picks below and not
  // from one made beforehand.
  ASSERT_TRUE(Session().Picks().Select({}));
  Session().Start(c.make());
  // In the second guard's case the first Saddle answers the first selection, the second Saddle is
  // refused, and TopTube is accepted and treated.
  for (const char* path : c.picks) Session().Picks().Pick(path);
  EXPECT_TRUE(FragmentsInOrder(Journal(), c.notes));
  // An open bracket at the end of a fragment matches the hook with any argument. This is how a
  // default such as Finalize of PickDerived is shown not to be noted.
  for (const std::string& note : c.absent) EXPECT_EQ(CountLines(Journal(), note), 0) << note;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Commands, KepnavNotedHooks, testing::Values(
    NotedCase{"OnlyTheHooksItDefines", Noted<ShowPropertiesCmd>(), {"Bike/Saddle"}, {"ShowProperties#", "::TreatASelection(Saddle)", "::Finalize()"}, {"::IsSelectionValid("}},
    NotedCase{"AHookOfABaseClassOfTheClients", Noted<PickDerived>(), {"Bike/Saddle"}, {"::TreatASelection(Saddle)"}, {"::Finalize("}},
    NotedCase{"ItsOwnNoteInsteadOfOurs", Noted<OwnNoteCmd>(), {"Bike/Saddle"}, {"::IsSelectionValid(mine)", "::TreatASelection(Saddle)"}, {"::IsSelectionValid(accepted)"}},
    NotedCase{"AHookThatThrowsNotedBeforeIt", Noted<ThrowingCmd>(), {"Bike/Saddle"}, {"::TreatASelection(Saddle)"}, {"::Finalize("}},
    NotedCase{"TheSecondGuardsAnswer", Noted<SecondGuardCmd>(), {"Bike/Saddle", "Bike/Saddle", "Bike/Frame/TopTube"}, {"::IsSecondSelectionValid(refused)", "::IsSecondSelectionValid(accepted)", "::TreatASecondSelection(TopTube)"}, {"::IsSelectionValid(", "::TreatASelection("}}),
    [](const auto& i) { return std::string(i.param.name); });
// clang-format on

TEST_F(KepnavNotedHooks, AHookThatThrowsEndsItsCommandAndLeavesNothing) {
  ASSERT_FALSE(kepnav::AddToSession(kepnav::DefaultProductData(), Session()));
  Session().Start(new KepnavNoted<ThrowingCmd>);
  // The pick runs the hook that throws. The exception must not come out of Pick, or the test would
  // fail here.
  Session().Picks().Pick("Bike/Saddle");
  // Exactly one line: noted before the throw and not again while the command is ended.
  EXPECT_EQ(CountLines(Journal(), "::TreatASelection(Saddle)"), 1);
  EXPECT_EQ(Session().Running(), nullptr) << "ended as if cancelled";
}

}  // namespace
