// What each pattern does on the routes its page in docs/patterns tells: an empty pick, a pick the
// agent's type refuses, a pick IsSelectionValid refuses, Cancel, closing the window and the
// engine's cancellation. Run on the sample commands, as the pages describe them, on the sample
// bike; each row is a line of a page's table.
#include "CollectPartsCmd.h"
#include "CountPartsCmd.h"
#include "HideSelectionCmd.h"
#include "KEPDialogState.h"
#include "KEPPathElement.h"
#include "KEPPathElementAgent.h"
#include "KEPSessionTest.h"
#include "KepnavPlugin.h"
#include "MeasureDistanceCmd.h"
#include "OpenDocumentsCmd.h"
#include "ProductData.h"
#include "RenamePartsCmd.h"
#include "ReviewPartCmd.h"
#include "SettingsCmd.h"
#include "ShowPropertiesCmd.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

/// Refuses every pick, noting what it was given as `data` (in place of the registration's note).
template <class Command>
class RefusingEveryPick : public Command {
 public:
  static constexpr KepnavHookSet kKepnavOwnNotes = KepnavHook::IsSelectionValid;

 protected:
  unsigned char IsSelectionValid(void* data) override {
    KepnavNoteHook(this, "IsSelectionValid", {data ? "data" : "null"});
    return 0;
  }
};

/// Answers as the command does, noting what it was given as `data` (in place of the registration's
/// note).
template <class Command>
class NotingPicks : public Command {
 public:
  static constexpr KepnavHookSet kKepnavOwnNotes = KepnavHook::IsSelectionValid;

 protected:
  unsigned char IsSelectionValid(void* data) override {
    KepnavNoteHook(this, "IsSelectionValid", {data ? "data" : "null"});
    return Command::IsSelectionValid(data);
  }
};

/// Refuses an empty pick (a pick in the void): the way the pages give.
template <class Command>
class RefusingEmptyPick : public Command {
 protected:
  unsigned char IsSelectionValid(void*) override {
    KEPPathElement* path = this->_pAgent ? this->_pAgent->GetValue() : nullptr;
    return path != nullptr && path->GetSize() > 0;
  }
};

/// Refuses an empty second pick, as the two-pick page gives it: the second state's agent, kept
/// (borrowed) when the hook that makes it returns, is looked at in IsSecondSelectionValid.
template <class Command>
class RefusingEmptySecondPick : public Command {
 protected:
  KEPDialogState* CreateSecondStateWithAgent() override {
    KEPDialogState* state = Command::CreateSecondStateWithAgent();
    _pSecond = state && !state->Agents().empty()
                   ? dynamic_cast<KEPPathElementAgent*>(state->Agents().front())
                   : nullptr;
    return state;
  }
  unsigned char IsSecondSelectionValid(void*) override {
    KEPPathElement* path = _pSecond ? _pSecond->GetValue() : nullptr;
    return path != nullptr && path->GetSize() > 0;
  }

 private:
  KEPPathElementAgent* _pSecond = nullptr;  // borrowed: the command owns it
};

using Act = std::function<bool(KEPHostSession&)>;
struct RouteCase {
  const char* name;
  std::function<KEPCommand*()> make;
  Act act;     // the route, after the start; null: the start itself is the route
  bool taken;  // what the action reports (a pick that no agent took, a dialog that is not shown)
  std::vector<std::string> hooks;   // noted by the route, in order
  std::vector<std::string> absent;  // not noted by the route
  const char* box;                  // the message shown, or null for none
  bool running;                     // still waiting afterwards
};
void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.name; }

const Act kPickNothing = [](KEPHostSession& s) { return s.Picks().PickNothing(); };
const Act kPickAssembly = [](KEPHostSession& s) {
  return s.Picks().Pick("Bike/Frame");
};  // no Part
const Act kPickPart = [](KEPHostSession& s) { return s.Picks().Pick("Bike/Saddle"); };
const Act kCancel = [](KEPHostSession& s) { return s.Dialogs().PressCancel(); };
const Act kClose = [](KEPHostSession& s) { return s.Dialogs().CloseWindow(); };
const Act kEngineCancel = [](KEPHostSession& s) {
  s.CancelRunning();
  return true;
};
const Act kClickCancel = [](KEPHostSession& s) { return s.Dialogs().ClickButton("Cancel"); };
const Act kCloseFrame = [](KEPHostSession& s) { return s.Dialogs().CloseFrame(); };
const Act kChooserCancel = [](KEPHostSession& s) { return s.Chooser().Cancel(); };
const Act kChooserOk = [](KEPHostSession& s) { return s.Chooser().Confirm(); };
const Act kPickNothingThenPart = [](KEPHostSession& s) {
  return s.Picks().PickNothing() && s.Picks().Pick("Bike/Saddle");
};
const Act kPickPartThenNothing = [](KEPHostSession& s) {
  return s.Picks().Pick("Bike/Saddle") && s.Picks().PickNothing();
};

/// The command as kepnav registers it: its hooks noted.
template <class C>
std::function<KEPCommand*()> Make() {
  return [] { return new KepnavNoted<C>; };
}

const std::vector<std::string> kNoWork = {"::TreatASelection(", "::Finalize(", "::Cancel()"};

class PatternRoutes : public KEPSessionTest, public testing::WithParamInterface<RouteCase> {};

TEST_P(PatternRoutes, DoWhatTheirPageSays) {
  const RouteCase& c = GetParam();
  ASSERT_FALSE(kepnav::AddToSession(kepnav::DefaultProductData(), Session()));
  ASSERT_TRUE(Session().Picks().Select({}));  // a selection command would take it as its first pick
  std::size_t from = 0, boxes = 0;
  Session().Start(c.make());
  if (c.act) {
    ASSERT_NE(Session().Running(), nullptr) << "the command ended at its start";
    from = Journal().size();
    boxes = Session().Observers().MessageBoxes().size();
    EXPECT_EQ(c.act(Session()), c.taken);
  }
  const std::vector<std::string> lines(Journal().begin() + static_cast<long>(from),
                                       Journal().end());
  EXPECT_TRUE(FragmentsInOrder(lines, c.hooks));
  for (const std::string& hook : c.absent) EXPECT_EQ(CountLines(lines, hook), 0) << hook;
  const auto& shown = Session().Observers().MessageBoxes();
  if (c.box) {
    ASSERT_EQ(shown.size(), boxes + 1);
    EXPECT_EQ(shown.back().text, c.box);
  } else {
    EXPECT_EQ(shown.size(), boxes);
  }
  EXPECT_EQ(Session().Running() != nullptr, c.running);
}

// One row per line of a page's table (clang-format would put each field on a line of its own).
// clang-format off
INSTANTIATE_TEST_SUITE_P(Pages, PatternRoutes, testing::Values(
    // only-operation: everything happens within the start.
    RouteCase{"OnlyOperationStart", Make<CountPartsCmd>(), nullptr, true, {"::Finalize()"}, {}, "39 parts in Bike", false},
    // dlg-then-operation
    RouteCase{"DlgPick", Make<SettingsCmd>(), kPickPart, false, {}, kNoWork, nullptr, true},
    RouteCase{"DlgCancel", Make<SettingsCmd>(), kCancel, true, {"::Cancel()"}, {"::Finalize("}, "Settings left unchanged", false},
    RouteCase{"DlgClose", Make<SettingsCmd>(), kClose, true, {"::Cancel()"}, {"::Finalize("}, "Settings left unchanged", false},
    RouteCase{"DlgEngineCancel", Make<SettingsCmd>(), kEngineCancel, true, {}, kNoWork, nullptr, false},
    // one-sel-then-operation
    RouteCase{"OneSelEmptyPick", Make<NotingPicks<ShowPropertiesCmd>>(), kPickNothing, true, {"::IsSelectionValid(null)"}, kNoWork, nullptr, false},
    RouteCase{"OneSelTypeRefused", Make<ShowPropertiesCmd>(), kPickAssembly, false, {}, kNoWork, nullptr, true},
    RouteCase{"OneSelValidRefused", Make<RefusingEveryPick<ShowPropertiesCmd>>(), kPickPart, true, {"::IsSelectionValid(null)"}, kNoWork, nullptr, true},
    RouteCase{"OneSelEmptyPickRefused", Make<RefusingEmptyPick<ShowPropertiesCmd>>(), kPickNothingThenPart, true, {"::TreatASelection(Saddle)", "::Finalize()"}, {}, "Saddle: Part, in Bike", false},
    RouteCase{"OneSelEngineCancel", Make<ShowPropertiesCmd>(), kEngineCancel, true, {}, kNoWork, nullptr, false},
    // one-sel-and-dlg-then-operation
    RouteCase{"OneSelDlgEmptyPick", Make<NotingPicks<CollectPartsCmd>>(), kPickNothing, true, {"::IsSelectionValid(null)"}, kNoWork, nullptr, true},
    RouteCase{"OneSelDlgTypeRefused", Make<CollectPartsCmd>(), kPickAssembly, false, {}, kNoWork, nullptr, true},
    RouteCase{"OneSelDlgValidRefused", Make<RefusingEveryPick<CollectPartsCmd>>(), kPickPart, true, {"::IsSelectionValid(null)"}, kNoWork, nullptr, true},
    RouteCase{"OneSelDlgCancel", Make<CollectPartsCmd>(), kCancel, true, {"::Cancel()"}, {"::Finalize("}, "Collection abandoned", false},
    RouteCase{"OneSelDlgClose", Make<CollectPartsCmd>(), kClose, true, {"::Cancel()"}, {"::Finalize("}, "Collection abandoned", false},
    RouteCase{"OneSelDlgEngineCancel", Make<CollectPartsCmd>(), kEngineCancel, true, {}, kNoWork, nullptr, false},
    // two-sel-then-operation: an empty first pick is passed over, the second pick ends the command.
    RouteCase{"TwoSelEmptyFirstPick", Make<NotingPicks<MeasureDistanceCmd>>(), kPickNothingThenPart, true, {"::IsSelectionValid(null)", "::TreatASecondSelection(Saddle)", "::Finalize()"}, {"::TreatASelection("}, nullptr, false},
    RouteCase{"TwoSelEmptyFirstPickRefused", Make<RefusingEmptyPick<MeasureDistanceCmd>>(), kPickNothingThenPart, true, {"::TreatASelection(Saddle)"}, {"::TreatASecondSelection("}, nullptr, true},
    RouteCase{"TwoSelEmptySecondPick", Make<MeasureDistanceCmd>(), kPickPartThenNothing, true, {"::TreatASelection(Saddle)"}, {"::TreatASecondSelection(", "::Finalize("}, nullptr, false},
    RouteCase{"TwoSelEmptySecondPickRefused", Make<RefusingEmptySecondPick<MeasureDistanceCmd>>(), kPickPartThenNothing, true, {"::TreatASelection(Saddle)"}, {"::TreatASecondSelection(", "::Finalize("}, nullptr, true},
    RouteCase{"TwoSelTypeRefused", Make<MeasureDistanceCmd>(), kPickAssembly, false, {}, kNoWork, nullptr, true},
    RouteCase{"TwoSelValidRefused", Make<RefusingEveryPick<MeasureDistanceCmd>>(), kPickPart, true, {"::IsSelectionValid(null)"}, kNoWork, nullptr, true},
    RouteCase{"TwoSelEngineCancel", Make<MeasureDistanceCmd>(), kEngineCancel, true, {}, kNoWork, nullptr, false},
    // multiple-sel-and-operation: it acts within the start, on what is selected (nothing here).
    RouteCase{"MultiSelEmptySelection", Make<HideSelectionCmd>(), nullptr, true, {"::TreatASelection()", "::Finalize()"}, {}, "Nothing selected: nothing hidden", false},
    // multiple-sel-and-dlg-then-operation
    RouteCase{"MultiSelDlgPick", Make<RenamePartsCmd>(), kPickPart, false, {}, kNoWork, nullptr, true},
    RouteCase{"MultiSelDlgCancel", Make<RenamePartsCmd>(), kClickCancel, true, {"::Cancel()"}, {"::Finalize("}, "Nothing renamed", false},
    RouteCase{"MultiSelDlgClose", Make<RenamePartsCmd>(), kCloseFrame, true, {"::Cancel()"}, {"::Finalize("}, "Nothing renamed", false},
    RouteCase{"MultiSelDlgEngineCancel", Make<RenamePartsCmd>(), kEngineCancel, true, {}, kNoWork, nullptr, false},
    // plm-doc-chooser
    RouteCase{"ChooserPick", Make<OpenDocumentsCmd>(), kPickPart, false, {}, kNoWork, nullptr, true},
    RouteCase{"ChooserClose", Make<OpenDocumentsCmd>(), kClose, false, {}, kNoWork, nullptr, true},
    RouteCase{"ChooserCancel", Make<OpenDocumentsCmd>(), kChooserCancel, true, {}, kNoWork, nullptr, false},
    RouteCase{"ChooserOkWithNothingChosen", Make<OpenDocumentsCmd>(), kChooserOk, true, {}, kNoWork, nullptr, false},
    RouteCase{"ChooserEngineCancel", Make<OpenDocumentsCmd>(), kEngineCancel, true, {}, kNoWork, nullptr, false},
    // selection-filter
    RouteCase{"FilterEmptyPick", Make<ReviewPartCmd>(), kPickNothing, true, {"::IsSelectionValid(refused)"}, kNoWork, nullptr, true},
    RouteCase{"FilterTypeRefused", Make<ReviewPartCmd>(), kPickAssembly, false, {}, {"::IsSelectionValid(", "::TreatASelection("}, nullptr, true},
    RouteCase{"FilterEngineCancel", Make<ReviewPartCmd>(), kEngineCancel, true, {}, kNoWork, nullptr, false}),
    [](const auto& i) { return std::string(i.param.name); });
// clang-format on

}  // namespace
