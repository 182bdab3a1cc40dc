// Menu and toolbar starters and separators built from registered command headers, and the text
// argument of a command header.
#include "KEPAfrCommandHeaderArg.h"
#include "KEPBoxingOfKEPUnicodeString.h"
#include "KEPCmdContainer.h"
#include "KEPCmdSeparator.h"
#include "KEPCmdStarter.h"
#include "KEPCommandHeader.h"
#include "KEPError.h"
#include "KEPSessionTest.h"
#include "KEPUnicodeString.h"
#include "KEPVALGenericCmdServices.h"
#include "KEPVALGenericCmd_OnlyOperation.h"

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

namespace {
using ::testing::ElementsAre;
using ::testing::FieldsAre;

// The text stops before the source line number, so one prefix matches the call made from any of
// the services.
const std::string kGetReturn =
    "KEPError::GetReturn(0x0, null, null, \"KEPVALGenericCmdServices.cpp\", ";

// Ends at once with a message naming itself, so that a started command can be seen.
class SayNameCmd : public KEPVALGenericCmd_OnlyOperation {
 public:
  explicit SayNameCmd(const char* name)
      : KEPVALGenericCmd_OnlyOperation(name, KEPCommandModeExclusive) {}

 protected:
  // The engine shows the message in a message box, which is where the tests read it: a command
  // named View leaves the text "View ran".
  HRESULT Finalize(KEPUnicodeString& message) override {
    message = KEPUnicodeString(Name().Text() + " ran");
    return S_OK;
  }
};

// Gives the tests a small menu to work on: the root holds Tools, and Tools holds the starter
// SortStr, which serves as the end of the chain that AddStarter continues.
class CmdServicesTest : public KEPSessionTest {
 protected:
  void SetUp() override {
    KEPSessionTest::SetUp();
    // The names cover the three shapes that matter for naming a starter: "Hdr" at the end, no
    // "Hdr" (Inspect) and "Hdr" twice (HdrViewHdr). NoSuchHdr must stay out of this list, as the
    // table below relies on it being unknown.
    const std::pair<const char*, const char*> headers[] = {
        {"CountHdr", "Count"}, {"SortHdr", "Sort"}, {"Inspect", "Inspect"}, {"HdrViewHdr", "View"}};
    // The pointer is copied into the lambda under a new name because C++17 does not let a lambda
    // capture a structured binding directly. It points to a string literal, so it stays valid
    // after the array is gone.
    for (const auto& [header, command] : headers)
      Session().Menu().RegisterHeader(header, [name = command] { return new SayNameCmd(name); });
    // The caller's tree: a container placed under the session's root, holding one starter.
    _pTools = new KEPCmdContainer("Tools", KEPCmdAccess::PersistenceTransient);
    Session().Menu().Root()->AddChild(_pTools, nullptr);
    KEPCmdAccess* ignored = nullptr;
    // The service hands back the same starter through both out-parameters, so one of them can be
    // dropped here.
    KEPVALGenericCmdServices::AddFirstStarter("SortHdr", _pEnd, ignored);
    // AddFirstStarter attaches its starter nowhere. Placing it here makes it part of the tree,
    // which then owns it, and gives later starters a placed end to follow.
    _pTools->AddChild(_pEnd, nullptr);
    // The calls made above are journalled too. Without this, the first journal line in
    // AccessResults would come from the setup and not from the service under test.
    Session().ClearJournal();
  }

  KEPCmdContainer* _pTools = nullptr;  // owned by the tree
  KEPCmdAccess* _pEnd = nullptr;       // the last starter of the tools, owned by the tree
  // What the out-parameters held before a call that must leave them untouched.
  KEPCmdAccess* const _sentinel = reinterpret_cast<KEPCmdAccess*>(0x10);
};

// Writes the journal line of a case with the objects of this run: {new} the access made, {end} the
// end of the chain before the call, {tools} the container, {hdr} the header CountHdr.
std::string Expand(std::string line, const KEPCmdAccess* made, const KEPCmdAccess* end,
                   const KEPCmdContainer* tools) {
  // {hdr} stands for CountHdr alone, so a row that uses another header has to spell out its lookup
  // line.
  const std::pair<const char*, std::string> names[] = {
      {"{new}", Id(made)},
      {"{end}", Id(end)},
      {"{tools}", Id(tools)},
      {"{hdr}", Id(KEPCommandHeader::Find("CountHdr"))}};
  // The search starts again from the beginning after each replacement, so it ends only as long as
  // no value contains its own key.
  for (const auto& [key, value] : names)
    for (auto at = line.find(key); at != std::string::npos; at = line.find(key))
      line.replace(at, std::string(key).size(), value);
  return line;
}

// One call of a service with what it must return and journal. The name becomes part of the test's
// name, so it must be unique and made of letters and digits.
struct AccessCase {
  const char* name;
  bool noMemory;  // the access cannot be allocated
  // Runs the service; `out` is the out-parameter under test, preset by the test.
  std::function<HRESULT(KEPCmdAccess*& out, KEPCmdContainer* tools, KEPCmdAccess*& end)> call;
  // Selects the expectations: true means S_OK and a placed access, false means E_FAIL with the
  // out-parameter and the chain end unchanged. It also decides whether {new} can be expanded.
  bool made;
  std::vector<std::string> journal;  // after the GetReturn line, in order
  const char* absent;                // a call that must not happen, or null
};

// GoogleTest finds this by the namespace of its argument and prints the row's name in place of its
// raw bytes.
void PrintTo(const AccessCase& c, std::ostream* os) { *os << c.name; }

class AccessResults : public CmdServicesTest, public ::testing::WithParamInterface<AccessCase> {};

TEST_P(AccessResults, ReturnTheFacilityStatusAndTouchNothingUnlessAnAccessIsPlaced) {
  const AccessCase& c = GetParam();
  // The preset address belongs to no object. It is there to be compared and must not be
  // dereferenced.
  KEPCmdAccess* out = _sentinel;
  // The service may move the end of the chain. It gets a copy, so _pEnd goes on naming the old end
  // for the comparisons and for {end}.
  KEPCmdAccess* end = _pEnd;
  // Counting starts here, after the setup's own allocations, so 1 hits the first platform
  // allocation of the service call.
  if (c.noMemory) Session().Faults().failAllocationAt = 1;
  const HRESULT result = c.call(out, _pTools, end);

  // Stops the test on an empty journal, since front() on an empty vector is undefined.
  ASSERT_GE(Journal().size(), 1U);
  EXPECT_THAT(Journal().front(), ::testing::StartsWith(kGetReturn))
      << "the facility is asked first, with the services' own file and line";
  std::vector<std::string> expected;
  // The lines can be expanded only after the call, when the new access is known. In a failing row
  // the out-parameter still holds the sentinel, which is no object, so null is passed for it.
  for (const std::string& line : c.journal)
    expected.push_back(Expand(line, c.made ? out : nullptr, _pEnd, _pTools));
  EXPECT_TRUE(InOrder(Journal(), expected));
  // A row with an empty journal list demands nothing from the order check above, so this line is
  // what shows how early the service gave up.
  if (c.absent != nullptr) {
    EXPECT_EQ(CountLines(Journal(), c.absent), 0) << c.absent;
  }
  if (c.made) {
    EXPECT_EQ(result, S_OK);
    // Must be an ASSERT: the next checks call through the pointer, which would be the sentinel if
    // the service had not written it.
    ASSERT_NE(out, _sentinel);
    EXPECT_EQ(out->GetPersistence(), 2);
    // Holds for a first starter as well, because the lambda made by First places it after the
    // service returns.
    EXPECT_TRUE(out->IsPlaced());
  } else {
    EXPECT_EQ(result, E_FAIL) << "the error facility's status for GetReturn(0, ...)";
    EXPECT_EQ(out, _sentinel);
    EXPECT_EQ(end, _pEnd);
    EXPECT_EQ(CountLines(Journal(), "::SetCommand"), 0) << "no starter is set up";
  }
}

// Adapts AddFirstStarter to the signature of a row. The second out-parameter starts as a copy of
// the first, so after a failure the two are equal only if the service left both alone or wrote the
// same to both.
auto First(const char* header) {
  return [header](KEPCmdAccess*& out, KEPCmdContainer* tools, KEPCmdAccess*&) {
    KEPCmdAccess* last = out;
    const HRESULT result = KEPVALGenericCmdServices::AddFirstStarter(header, out, last);
    EXPECT_EQ(last, out) << "both out-parameters get the same starter, or neither";
    if (SUCCEEDED(result)) {
      EXPECT_FALSE(out->IsPlaced()) << "the first starter is attached nowhere";
      tools->AddChild(out, nullptr);  // the caller places it
    }
    return result;
  };
}
// Adapts AddStarter, whose one chain parameter goes both ways: it brings in the current end and
// takes out the new starter.
auto Next(const char* header, bool inTools, bool nullEnd) {
  return [=](KEPCmdAccess*& out, KEPCmdContainer* tools, KEPCmdAccess*& end) {
    KEPCmdAccess* none = nullptr;
    // Both operands are lvalues of the same type, so the reference binds to one of them and the
    // service writes straight into the test's own end pointer. In the null case it binds to the
    // local instead.
    KEPCmdAccess*& chainEnd = nullEnd ? none : end;
    const HRESULT result =
        KEPVALGenericCmdServices::AddStarter(header, chainEnd, inTools ? tools : nullptr);
    // Copied only on success, so that a failed call leaves the sentinel in place for the test to
    // find.
    if (SUCCEEDED(result)) out = chainEnd;
    return result;
  };
}
// Adapts AddSeparator, which fills the out-parameter itself. The container goes in through a local
// copy, so the check can tell if the service changed the pointer.
auto Separator(bool nullContainer) {
  return [=](KEPCmdAccess*& out, KEPCmdContainer* tools, KEPCmdAccess*&) {
    KEPCmdContainer* container = nullContainer ? nullptr : tools;
    const HRESULT result = KEPVALGenericCmdServices::AddSeparator(container, "ToolsSep", out);
    EXPECT_EQ(container, nullContainer ? nullptr : tools) << "the container is only read";
    return result;
  };
}

// The rows run from refused arguments through failed allocations to accesses made. A null end is
// refused before the header is looked up, with or without a container. The lookup's second
// argument is 0 for a first starter and 1 for a later one. In the made rows, the 5 from
// ReplaceSubString is where "Hdr" begins in "CountHdr", counted from 0. A starter is attached
// either by SetNext or by AddChild, so each of those rows names the other call as absent.
INSTANTIATE_TEST_SUITE_P(
    Paths, AccessResults,
    ::testing::Values(
        AccessCase{"FirstStarterOfAnUnknownHeader",
                   false,
                   First("NoSuchHdr"),
                   false,
                   {"KEPCommandHeader::GetHeaderFromList(\"NoSuchHdr\", 0) -> null"},
                   "KEPCmdStarter("},
        AccessCase{"StarterOfAnUnknownHeader",
                   false,
                   Next("NoSuchHdr", false, false),
                   false,
                   {"KEPCommandHeader::GetHeaderFromList(\"NoSuchHdr\", 1) -> null"},
                   "KEPCmdStarter("},
        AccessCase{"StarterAfterANullEnd",
                   false,
                   Next("CountHdr", false, true),
                   false,
                   {},
                   "GetHeaderFromList"},
        AccessCase{"StarterAfterANullEndEvenWithAContainer",
                   false,
                   Next("CountHdr", true, true),
                   false,
                   {},
                   "GetHeaderFromList"},
        AccessCase{
            "SeparatorInANullContainer", false, Separator(true), false, {}, "KEPCmdSeparator("},
        AccessCase{"FirstStarterWithoutMemory", true, First("CountHdr"), false, {}, nullptr},
        AccessCase{
            "StarterWithoutMemory", true, Next("CountHdr", false, false), false, {}, "SetNext"},
        AccessCase{"SeparatorWithoutMemory", true, Separator(false), false, {}, "AddChild"},
        AccessCase{"FirstStarterMade",
                   false,
                   First("CountHdr"),
                   true,
                   {"KEPCommandHeader::GetHeaderFromList(\"CountHdr\", 0) -> {hdr}",
                    "KEPString::ReplaceSubString(\"Hdr\", \"Str\") -> 5",
                    "{new}::KEPCmdStarter(\"CountStr\", 2)", "{new}::SetCommand(\"CountHdr\", 0)",
                    "{tools}::AddChild({new}, null)"},
                   "SetNext"},
        AccessCase{"StarterLinkedAfterTheEnd",
                   false,
                   Next("CountHdr", false, false),
                   true,
                   {"KEPCommandHeader::GetHeaderFromList(\"CountHdr\", 1) -> {hdr}",
                    "KEPString::ReplaceSubString(\"Hdr\", \"Str\") -> 5",
                    "{new}::KEPCmdStarter(\"CountStr\", 2)", "{new}::SetCommand(\"CountHdr\", 0)",
                    "{end}::SetNext({new})"},
                   "AddChild"},
        AccessCase{"StarterAddedToTheContainer",
                   false,
                   Next("CountHdr", true, false),
                   true,
                   {"KEPCommandHeader::GetHeaderFromList(\"CountHdr\", 1) -> {hdr}",
                    "{new}::KEPCmdStarter(\"CountStr\", 2)", "{new}::SetCommand(\"CountHdr\", 0)",
                    "{tools}::AddChild({new}, null)"},
                   "SetNext"},
        AccessCase{"SeparatorAdded",
                   false,
                   Separator(false),
                   true,
                   {"{new}::KEPCmdSeparator(\"ToolsSep\", 2)", "{tools}::AddChild({new}, null)"},
                   "GetHeaderFromList"}),
    [](const auto& row) { return std::string(row.param.name); });

// --- Edge cases of the starter services ----------------------------------------------------------

struct NamingCase {
  const char* header;
  // Also used as the test's name, so two rows cannot expect the same starter name.
  const char* starter;
};
void PrintTo(const NamingCase& c, std::ostream* os) { *os << c.header << " -> " << c.starter; }

class StarterNaming : public CmdServicesTest, public ::testing::WithParamInterface<NamingCase> {};

// Only the first "Hdr" is replaced, wherever it stands: HdrViewHdr gives StrViewHdr, and Inspect,
// which has none, keeps its name. The command name keeps the header's spelling.
TEST_P(StarterNaming, TheStarterTakesTheHeaderNameWithItsFirstHdrMadeStr) {
  KEPCmdAccess* first = nullptr;
  KEPCmdAccess* last = nullptr;
  ASSERT_EQ(KEPVALGenericCmdServices::AddFirstStarter(GetParam().header, first, last), S_OK);
  auto* starter = dynamic_cast<KEPCmdStarter*>(first);
  ASSERT_NE(starter, nullptr);
  EXPECT_EQ(starter->Name().Text(), GetParam().starter);
  EXPECT_EQ(starter->CommandName().Text(), GetParam().header) << "SetCommand gets the header name";
  // Hands the starter to the tree, which releases it with the session. Left loose, it would be
  // this test's to release.
  _pTools->AddChild(first, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Names, StarterNaming,
                         ::testing::Values(NamingCase{"CountHdr", "CountStr"},
                                           NamingCase{"Inspect", "Inspect"},
                                           NamingCase{"HdrViewHdr", "StrViewHdr"}),
                         [](const auto& row) { return std::string(row.param.starter); });

// Follows the end pointer through both ways of adding: it goes from SortStr to CountStr by way of
// the container, then to Inspect by a link.
TEST_F(CmdServicesTest, AStarterInAContainerIsNotLinkedToThePreviousEndButBecomesTheEnd) {
  KEPCmdAccess* end = _pEnd;
  ASSERT_EQ(KEPVALGenericCmdServices::AddStarter("CountHdr", end, _pTools), S_OK);
  KEPCmdAccess* inTools = end;
  ASSERT_EQ(KEPVALGenericCmdServices::AddStarter("Inspect", end, nullptr), S_OK);
  EXPECT_EQ(inTools->Next(), end) << "the next starter goes on from the one in the container";
  // The first field is the depth below the root. Inspect appears at depth 1 although no container
  // was passed for it, because a link after a child of Tools puts it in Tools too.
  EXPECT_THAT(Session().Menu().Entries(),
              ElementsAre(FieldsAre(0, "container", "Tools", ""),
                          FieldsAre(1, "starter", "SortStr", "SortHdr"),
                          FieldsAre(1, "starter", "CountStr", "CountHdr"),
                          FieldsAre(1, "starter", "Inspect", "Inspect")));
}

TEST_F(CmdServicesTest, AMenuBuiltWithTheServicesStartsTheCommandOfAStarter) {
  // A second menu, built from nothing as a workbench would.
  auto* view = new KEPCmdContainer("View", KEPCmdAccess::PersistenceTransient);
  KEPCmdAccess* first = nullptr;
  KEPCmdAccess* last = nullptr;
  KEPCmdAccess* separator = nullptr;
  // Both pointers now name CountStr. The first is used to place it, the second to carry the chain
  // on.
  ASSERT_EQ(KEPVALGenericCmdServices::AddFirstStarter("CountHdr", first, last), S_OK);
  ASSERT_EQ(view->AddChild(first, nullptr), S_OK);
  ASSERT_EQ(KEPVALGenericCmdServices::AddSeparator(view, "ViewSep", separator), S_OK);
  // The separator did not move the end, which is still CountStr. Passing the container appends the
  // starter behind the separator, where a link from the end would not.
  ASSERT_EQ(KEPVALGenericCmdServices::AddStarter("HdrViewHdr", last, view), S_OK);
  // Without a container the starter is linked after StrViewHdr, the end left by the call above,
  // and so becomes the last entry of View.
  ASSERT_EQ(KEPVALGenericCmdServices::AddStarter("Inspect", last, nullptr), S_OK);
  ASSERT_EQ(Session().Menu().Root()->AddChild(view, nullptr), S_OK);

  EXPECT_THAT(Session().Menu().Entries(),
              ElementsAre(FieldsAre(0, "container", "Tools", ""),
                          FieldsAre(1, "starter", "SortStr", "SortHdr"),
                          FieldsAre(0, "container", "View", ""),
                          FieldsAre(1, "starter", "CountStr", "CountHdr"),
                          FieldsAre(1, "separator", "ViewSep", ""),
                          FieldsAre(1, "starter", "StrViewHdr", "HdrViewHdr"),
                          FieldsAre(1, "starter", "Inspect", "Inspect")));

  // Drops the lines from building the menu, so the checks below see only what the click causes.
  Session().ClearJournal();
  // A click goes by the starter's name, not by the header's or the command's.
  ASSERT_TRUE(Session().Menu().ClickStarter("StrViewHdr"));
  EXPECT_TRUE(
      InOrder(LinesWith(Journal(), "KEP"), {"KEPHostSession::ClickStarter(\"StrViewHdr\")"}));
  ASSERT_EQ(Session().Observers().MessageBoxes().size(), 1U);
  // View is the command name that SetUp registered under HdrViewHdr, so this text proves the path
  // from starter to header to command.
  EXPECT_EQ(Session().Observers().MessageBoxes()[0].text, "View ran")
      << "the command of the starter's header";
  EXPECT_EQ(CountLines(Journal(), "KEPCommandEngine::Start(View#"), 1);
  EXPECT_EQ(Session().Running(), nullptr) << "the command ran and ended";

  EXPECT_FALSE(Session().Menu().ClickStarter("NoSuchStr"));
}

TEST_F(CmdServicesTest, AStarterOfAHeaderRegisteredLaterStartsItsCommandOnceRegistered) {
  KEPCmdAccess* end = _pEnd;
  // The header has to be registered before the starter is added, as AddStarter fails for a header
  // it cannot find.
  Session().Menu().RegisterHeader("LateHdr", [] { return new SayNameCmd("Late"); });
  ASSERT_EQ(KEPVALGenericCmdServices::AddStarter("LateHdr", end, nullptr), S_OK);
  ASSERT_TRUE(Session().Menu().ClickStarter("LateStr"));
  EXPECT_EQ(Session().Observers().MessageBoxes().back().text, "Late ran");
  EXPECT_EQ(Session().Menu().RegisterHeader("LateHdr", [] { return new SayNameCmd("Again"); }),
            nullptr)
      << "a name is registered once";
}

// --- The stand-in's tree: an access has one place ----------------------------------------------

TEST_F(CmdServicesTest, AnAccessIsPlacedOnceAndTheTreeNeverLoops) {
  // Not placed yet, so the refusals it meets below come from the other access or from the loop it
  // would close.
  auto* loose = new KEPCmdSeparator("Loose", KEPCmdAccess::PersistenceTransient);
  EXPECT_EQ(_pTools->AddChild(_pEnd, nullptr), E_FAIL) << "already placed: two owners otherwise";
  EXPECT_EQ(_pEnd->SetNext(_pEnd), E_FAIL);
  // Tools already has its place under the root, so it cannot also follow another access.
  EXPECT_EQ(loose->SetNext(_pTools), E_FAIL);
  auto* sub = new KEPCmdContainer("Sub", KEPCmdAccess::PersistenceTransient);
  ASSERT_EQ(sub->AddChild(loose, nullptr), S_OK);
  // Sub is not placed anywhere at this point, so what is refused here is the loop: following Loose
  // would make Sub a child of itself.
  EXPECT_EQ(loose->SetNext(sub), E_FAIL) << "the container would hold itself";
  // The second argument names the child to insert after; the calls that pass null append at the
  // end.
  EXPECT_EQ(_pTools->AddChild(sub, _pEnd), S_OK) << "placed right after the end";
  EXPECT_EQ(_pEnd->Next(), sub);
  // Everything is now in the session's tree: the session releases it (the fixture counts).
}

TEST_F(CmdServicesTest, AnAccessNeverPlacedStaysItsMakersToRelease) {
  KEPCmdAccess* first = nullptr;
  KEPCmdAccess* last = nullptr;
  ASSERT_EQ(KEPVALGenericCmdServices::AddFirstStarter("CountHdr", first, last), S_OK);
  EXPECT_EQ(first->RefCount(), 1U);
  // One release is enough although there are two pointers, since both name the same starter and it
  // holds a single reference.
  first->Release();
}

// --- The text argument of a command header -----------------------------------------------------

struct ArgCase {
  const char* name;
  // Tells the two kinds of value apart only when hasValue is set. It must be false in a row
  // without a value, because the expected unboxing status depends on it.
  bool boxed;  // the value is a boxed text (else another kind of object, or none)
  bool hasValue;
  const char* boxedText;
  bool unboxFails;  // the session's switch
  const char* before;
  HRESULT result;
  const char* after;
};

void PrintTo(const ArgCase& c, std::ostream* os) { *os << c.name; }

class CmdStrArg : public KEPSessionTest, public ::testing::WithParamInterface<ArgCase> {};

// The status follows from the text as it stands after the call: empty gives E_FAIL, otherwise the
// status of the unboxing is returned. So a failed unboxing gives E_FAIL over an empty text but the
// mismatch status over "old", and a successful unboxing of an empty text still gives E_FAIL.
TEST_P(CmdStrArg, ReturnsByTheOutParameterNotByTheUnboxedText) {
  const ArgCase& c = GetParam();
  KEPBaseUnknown* value = nullptr;
  if (c.hasValue)
    value = c.boxed ? static_cast<KEPBaseUnknown*>(new KEPBoxingOfKEPUnicodeString(c.boxedText))
                    : new KEPCmdSeparator("NotAText", KEPCmdAccess::PersistenceTransient);
  Session().Faults().unboxFails = c.unboxFails;
  KEPUnicodeString text(c.before);
  {
    // The inner scope ends the argument's life before the reference count is read, so that a
    // reference it holds is not counted.
    const KEPAfrCommandHeaderArg argument(value);
    EXPECT_EQ(KEPVALGenericCmdServices::GetCmdStrArg(argument, text), c.result);
  }
  EXPECT_EQ(text.Text(), c.after);
  // Unboxing is attempted even when there is no value, and then reports the same mismatch as for
  // an object of another kind.
  EXPECT_TRUE(InOrder(Journal(), {"KEPAfrCommandHeaderArg::GetValue() -> " + Id(value),
                                  "KEPBoxingOfKEPUnicodeString::Unbox(" + Id(value) + ") -> " +
                                      (c.unboxFails || !c.boxed ? "0x80020005" : "0x0")}));
  if (value != nullptr) {
    // The one reference left is the test's own from creating the value, given back on the next
    // line.
    EXPECT_EQ(value->RefCount(), 1U) << "every reference taken on the value is given back";
    value->Release();
  }
}

constexpr HRESULT kUnboxFailure = KEPBoxingOfKEPUnicodeString::TypeMismatch;

INSTANTIATE_TEST_SUITE_P(
    Rows, CmdStrArg,
    ::testing::Values(
        ArgCase{"UnboxedTextReplacesTheOldOne", true, true, "Sheet", false, "old", S_OK, "Sheet"},
        ArgCase{"UnboxedTextIntoAnEmptyOne", true, true, "Sheet", false, "", S_OK, "Sheet"},
        ArgCase{"EmptyUnboxedTextFails", true, true, "", false, "old", E_FAIL, ""},
        ArgCase{"FailedUnboxingIntoAnEmptyText", true, true, "Sheet", true, "", E_FAIL, ""},
        ArgCase{"FailedUnboxingKeepsTheOldText", true, true, "Sheet", true, "old", kUnboxFailure,
                "old"},
        ArgCase{"AValueThatIsNoText", false, true, "", false, "old", kUnboxFailure, "old"},
        ArgCase{"NoValue", false, false, "", false, "", E_FAIL, ""}),
    [](const auto& row) { return std::string(row.param.name); });
}  // namespace
