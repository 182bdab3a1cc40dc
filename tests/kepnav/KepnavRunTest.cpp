// `kepnav run` in process, with the sample plugin from its built path: the exit status and the
// error or failure each script gets, what runs after a failure, and the transcript forms.
#include "JunitReport.h"
#include "KEPHostSession.h"
#include "KEPScratchFolder.h"
#include "KEPVALGenericCmd_MultipleSelAndDlgThenOperation.h"
#include "KEPVidFraDialog.h"
#include "KepnavPlugin.h"
#include "Platform.h"
#include "PreparedScript.h"
#include "Programs.h"
#include "Quoting.h"
#include "SessionScript.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// A dialog-frame command whose maker wrote "OK" for the "Ok" that the pattern answers.
class MisnamedOkCmd : public KEPVALGenericCmd_MultipleSelAndDlgThenOperation {
 public:
  // The name "MisnamedOk" given here is the one the transcript prints, as in "the command
  // MisnamedOk goes on waiting". Scripts start the command by its header instead, "MisnamedOkHdr",
  // which RegisterTestCommands gives it.
  MisnamedOkCmd()
      : KEPVALGenericCmd_MultipleSelAndDlgThenOperation("MisnamedOk", "Selected", "Part", 0, 0,
                                                        KEPCommandModeExclusive) {}

 protected:
  // The override replaces the pattern's own frame, so the case that clicks a button nothing
  // answers has such a button. "MisnamedDialog" is the name that case expects in the transcript's
  // note.
  KEPVidFraDialog* BuildDialog() override {
    auto* dialog = new KEPVidFraDialog(nullptr, "MisnamedDialog");
    if (dialog == nullptr) return nullptr;
    // Button names are told apart by case, so a click on "OK" finds this button but the command
    // does not answer it. "Cancel" is spelled exactly as the pattern expects, which gives the
    // script a way to end the command afterwards.
    dialog->AddButton("OK");
    dialog->AddButton("Cancel");
    return dialog;
  }
};

// Has the signature of a plugin's registerCommands, so SetUp can list this function as a plugin
// without building a library for it. It gives 0 when the header is registered and 1 when it is
// not.
int RegisterTestCommands(KepnavRegistrar& registrar) {
  return KepnavRegister<MisnamedOkCmd>(registrar, "MisnamedOkHdr") ? 0 : 1;
}

// Fixture that plays scripts in the test's own process. A test changes _options if it needs to,
// writes its scripts with Write, plays them with Run or RunText, then reads the status, _out and
// _err. The classes with parameters below derive from it, so SetUp and TearDown surround each of
// their cases too.
class KepnavRun : public testing::Test {
 protected:
  // Both the samples and the test's own command are given to every run. A test that needs other
  // plugins appends to this list or replaces it before it calls Run.
  void SetUp() override {
    auto plugin = kepnav::LoadPlugin(KEPNAV_SAMPLES_PLUGIN);
    // A fatal failure here keeps GoogleTest from running the test body, and it comes before the
    // plugin is dereferenced on the next line.
    ASSERT_TRUE(plugin.plugin) << *plugin.error;
    // The second entry has no library behind it, hence the empty path. It still counts as a
    // plugin: the reload case expects "reloaded 2 plugins".
    _options.plugins = {*plugin.plugin, {.path = "", .registerCommands = RegisterTestCommands}};
    _options.data = &kepnav::DefaultProductData();
    // Counted after the plugin is loaded, so objects that the loading itself creates are not taken
    // for a leak of the test.
    _liveBefore = KEPHostSession::LiveObjects();
  }
  // Each test must end with as many live host objects as it began with, so a run that leaves one
  // behind fails its test even if the transcript was right. ALeakNamesTheObjectsLeft therefore
  // releases what its plugin leaves.
  void TearDown() override { EXPECT_EQ(KEPHostSession::LiveObjects(), _liveBefore); }

  // Writes into the scratch folder and gives back the full path for Run. An existing file of that
  // name is replaced, which lets one test write "s.kepsession" many times. Binary mode keeps "\n"
  // as one byte on every system, and the temporary stream is closed at the end of its statement,
  // so the file is complete before the path is returned.
  std::string Write(const std::string& name, const std::string& text) {
    std::ofstream(_dir / name, std::ios::binary) << text;
    return (_dir / name).string();
  }
  // Both streams are emptied first, so after a second Run in one test they hold that run's text
  // alone. A test that compares two runs has to copy the text in between, as KepnavJobs does. The
  // options are not reset: what a test sets stays set for its later runs.
  int Run(const std::vector<std::string>& files) {
    _out.str("");
    _err.str("");
    return kepnav::RunScripts(files, _options, _out, _err);
  }
  // The script has the same name each time, so places in messages can be written as
  // "s.kepsession:2: ".
  int RunText(const std::string& text) { return Run({Write("s.kepsession", text)}); }

  // Must stay declared before _dir, which is bound to this object's path: members are initialised
  // in the order of their declaration.
  KEPScratchFolder _folder{"kepnav-run"};
  const fs::path& _dir = _folder.Path();
  // Shared by all runs of one test; GoogleTest makes a new fixture object for each test, so
  // changes do not reach the next one.
  kepnav::ProgramOptions _options;
  std::ostringstream _out;
  std::ostringstream _err;
  // The count SetUp took, compared in TearDown.
  long _liveBefore = 0;
};

// A product with no Bike in it, so a script that loads it can show both that Cart/Wheel has become
// known and that the default bike's paths have gone.
constexpr const char* kCart = R"({"types": {"Part": null},
    "products": [{"name": "Cart", "type": "Part", "children": [{"name": "Wheel", "type": "Part"}]}]})";

// One script that the check before the run must refuse. The scripts start with CountPartsHdr,
// whose box "39 parts in Bike" would betray that a line had been run.
struct ErrorCase {
  const char* name;
  const char* script;
  const char* error;  // a fragment of the message on the error stream, after "s.kepsession:LINE: "
  // Counted from 1 in the script, not in a data file: for "start
  // CountPartsHdr\nselect\nfrobnicate\n" the unknown action stands at 3.
  int line;
};

// GoogleTest finds this overload by the argument's type and uses it to print the parameter.
// Without it a failing case would be described by the raw bytes of the struct, which are mostly
// pointers.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

// A data file that a script loads is read and checked once, before the run, and the run adds that
// data itself: a large product is not held a second time for the run.
TEST_F(KepnavRun, TheRunAddsTheDataThePreparationReadNotACopy) {
  // Written before PrepareScript is called, since the preparation already opens and reads the file
  // that the load line names.
  Write("cart.json", kCart);
  kepnav::PreparedScript prepared;
  // PrepareScript gives an error or nothing, so a false result means that the script passed the
  // check and that prepared is filled.
  ASSERT_FALSE(kepnav::PrepareScript(Write("s.kepsession", "load cart.json\nexpect object Cart\n"),
                                     _options, prepared));
  const kepnav::StepData data = prepared.Lookup()(prepared.script.steps[0], prepared.script.file);
  // The addresses are compared, not the contents: a copy would have equal contents and would pass
  // unnoticed.
  EXPECT_EQ(data.Data(), &prepared.loads.at(1));
}

// KepnavRun is a testing::Test already, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second testing::Test base.
class ScriptError : public KepnavRun, public testing::WithParamInterface<ErrorCase> {};

// Status 2 stands for a script that could not be played as written, against 1 for one that was
// played and failed. The place and the message are looked for separately, because some errors name
// a data file's line between them.
TEST_P(ScriptError, StopsWithStatusTwoAndSaysWhereAndWhat) {
  const auto& c = GetParam();
  Write("broken.json", "{\"products\": [\n  {\"name\": \"X\", \"type\": \"Nope\"}]}");
  Write("cart.json", kCart);
  EXPECT_EQ(RunText(c.script), 2) << _out.str();
  const std::string where = "s.kepsession:" + std::to_string(c.line) + ": ";
  EXPECT_NE(_err.str().find(where), std::string::npos) << _err.str();
  EXPECT_NE(_err.str().find(c.error), std::string::npos) << _err.str();
  // Nothing after the line ran: the marker command's box was never shown.
  EXPECT_EQ(_out.str().find("parts in Bike"), std::string::npos) << _out.str();
}

// Every mistake is found before the first line runs, whatever its line: the marker command of line
// 1 never shows its box.
INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptError,
    testing::Values(
        ErrorCase{"UnknownAction", "start CountPartsHdr\nselect\nfrobnicate\n", "unknown action",
                  3},
        ErrorCase{"BadArity", "start CountPartsHdr\nstart\n", "expected start HEADER", 2},
        ErrorCase{"MissingDataFile", "start CountPartsHdr\nload nowhere.json\n",
                  "s.kepsession:2: cannot load \"nowhere.json\": cannot open \"", 2},
        ErrorCase{"BadDataFile", "start CountPartsHdr\nload broken.json\n",
                  "broken.json:2: object \"X\": expected its type \"Nope\"", 2},
        ErrorCase{"UnknownObject", "start CountPartsHdr\npick Bike/Nope\n",
                  "no object \"Bike/Nope\"", 2},
        ErrorCase{"UnknownSelection", "start CountPartsHdr\nselect Bike/Frame Bike/Nope\n",
                  "no object \"Bike/Nope\"", 2},
        ErrorCase{"UnknownHeader", "start CountPartsHdr\nstart NoSuchHdr\n",
                  "no command header \"NoSuchHdr\" is registered (known: CountPartsHdr", 2},
        ErrorCase{"UnknownDocument",
                  "start CountPartsHdr\nstart OpenDocumentsHdr\nchoose Frame-Drawing Nope\n",
                  "no document \"Nope\" in the catalogue", 3},
        ErrorCase{"UnknownStarter", "start CountPartsHdr\nclick-starter NoSuchStr\n",
                  "no starter \"NoSuchStr\"", 2},
        // The data is that loaded at the line: not yet, or not any more the default bike.
        ErrorCase{"ObjectOfALaterLoad", "start CountPartsHdr\npick Cart/Wheel\nload cart.json\n",
                  "no object \"Cart/Wheel\"", 2},
        ErrorCase{"DefaultDataOfAScriptThatLoads",
                  "start CountPartsHdr\nload cart.json\nselect Bike/Saddle\n",
                  "no object \"Bike/Saddle\"", 3},
        ErrorCase{"LoadedTwice", "start CountPartsHdr\nload cart.json\nload cart.json\n",
                  "a product named \"Cart\" is already loaded", 3},
        ErrorCase{"UnknownObjectOfAnExpectation", "start CountPartsHdr\nexpect hidden Bike/Nope\n",
                  "no object \"Bike/Nope\"", 2},
        ErrorCase{"UnknownObjectOfANegativeExpectation",
                  "start CountPartsHdr\nexpect no-property Bike/Nope Units\n",
                  "no object \"Bike/Nope\"", 2},
        // A name that a command gives is known from the `expect object` that names it, not before.
        ErrorCase{"RenamedNameBeforeItsExpectObject",
                  "start CountPartsHdr\nselect Bike/Fork/Crown\nstart RenamePartsHdr\n"
                  "set NewName ForkCrown\nclick Ok\nselect Bike/Fork/ForkCrown\n"
                  "expect object Bike/Fork/ForkCrown\n",
                  "known from an `expect object` line that names it", 6}),
    [](const auto& i) { return std::string(i.param.name); });

// All scripts are checked before the first is played, so the good one, though given first, must
// not show its box either.
TEST_F(KepnavRun, AnErrorInALaterScriptRunsNoScriptAtAll) {
  const auto good = Write("good.kepsession", "start CountPartsHdr\n");
  const auto bad = Write("bad.kepsession", "ok\n\nexpect\n");
  EXPECT_EQ(Run({good, bad}), 2);
  EXPECT_NE(_err.str().find("bad.kepsession:3: "), std::string::npos) << _err.str();
  EXPECT_EQ(_out.str().find("parts in Bike"), std::string::npos);
}

TEST_F(KepnavRun, AFailedExpectationGivesOneWithExpectedAndActualAndStopsThere) {
  EXPECT_EQ(RunText("start CountPartsHdr\nexpect message \"7 parts\"\nstart SettingsHdr\n"), 1);
  const std::string out = _out.str();
  EXPECT_NE(out.find("s.kepsession:2: expect message \"7 parts\"  FAILED"), std::string::npos)
      << out;
  EXPECT_NE(out.find("expected a message box \"7 parts\""), std::string::npos) << out;
  EXPECT_NE(out.find("actual   \"39 parts in Bike\""), std::string::npos) << out;
  EXPECT_EQ(out.find("SettingsDialog"), std::string::npos) << "a line after the failure ran";
}

TEST_F(KepnavRun, KeepGoingRunsOnAndReportsEveryFailure) {
  _options.keepGoing = true;
  EXPECT_EQ(RunText("start CountPartsHdr\nexpect no-message\nexpect waiting\nstart SettingsHdr\n"
                    "expect dialog SettingsDialog\n"),
            1);
  const std::string out = _out.str();
  EXPECT_NE(out.find(":2: expect no-message  FAILED"), std::string::npos) << out;
  EXPECT_NE(out.find(":3: expect waiting  FAILED"), std::string::npos) << out;
  EXPECT_NE(out.find(":5: expect dialog SettingsDialog  ok"), std::string::npos) << out;
  EXPECT_NE(out.find("expectations: 1 held, 2 failed"), std::string::npos) << out;
}

// These lines are well formed and pass the check, but nothing is on the screen for them to act on.
// That is a failure of the script, status 1, not an error with status 2, and it is told in the
// transcript, not on the error stream.
TEST_F(KepnavRun, AnActionTheUserCouldNotDoFailsTheScript) {
  EXPECT_EQ(RunText("ok\n"), 1);
  EXPECT_NE(_out.str().find("no classic dialog is shown"), std::string::npos) << _out.str();
  EXPECT_EQ(RunText("chooser ok\n"), 1);
  EXPECT_EQ(RunText("click Ok\n"), 1);
  EXPECT_NE(_out.str().find("no dialog frame is shown"), std::string::npos) << _out.str();
}

// One script that gets past the check, with the outcome of playing it. Three suites below share
// this struct and the test that reads it.
struct UserCase {
  const char* name;
  const char* script;
  // 0 when every line could be done and held, 1 when an action or an expectation failed.
  int status;
  const char* shown;  // a fragment of the transcript
};

void PrintTo(const UserCase& c, std::ostream* os) { *os << c.name; }

// Instantiated three times, with the prefixes Escape, WindowEdits and NegativeExpectations, so a
// change to the one test body changes all three suites.
class WhatTheUserCanDo : public KepnavRun, public testing::WithParamInterface<UserCase> {};

// The status alone would not tell a failure for the right reason from another one, so the fragment
// of the transcript is checked as well.
TEST_P(WhatTheUserCanDo, IsDoneOrSaysWhatToDoInstead) {
  const auto& c = GetParam();
  // Both streams are printed on a mismatch, because a mistake in a case's script ends in status 2
  // with its reason on the error stream.
  EXPECT_EQ(RunText(c.script), c.status) << _out.str() << _err.str();
  EXPECT_NE(_out.str().find(c.shown), std::string::npos) << _out.str();
}

// What Esc, cancel, ok, choose and click do when the thing they aim at is shown, absent or of
// another kind. The fragments hold the transcript's own indentation and line ends, so a change to
// its layout must be made here too. A fragment over several lines, such as the one of the second
// CountParts, also proves that nothing is printed between them. The lambda turns each case's name
// into a test name, so names must be unique within a suite and hold no spaces or dashes.
INSTANTIATE_TEST_SUITE_P(
    Escape, WhatTheUserCanDo,
    testing::Values(
        UserCase{"EscapeCancelsAOnePickCommand",
                 "select\nstart ShowPropertiesHdr\nescape\nexpect no-message\nexpect ended\n", 0,
                 ":3: escape\n    ended    ShowProperties\n"},
        UserCase{"EscapeWithNothingRunning", "escape\n", 0, "note     no command is running"},
        UserCase{"CancelWithoutADialogTellsOfEscape", "select\nstart ShowPropertiesHdr\ncancel\n",
                 1,
                 "no classic dialog is shown; to cancel the command ShowProperties as the Esc key "
                 "would, write escape"},
        UserCase{"CancelInADialogFrame",
                 "select Bike/Frame/TopTube\nstart RenamePartsHdr\ncancel\n", 1,
                 "the dialog frame \"RenameDialog\" is shown: click one of its buttons"},
        UserCase{"CancelInTheChooser", "start OpenDocumentsHdr\ncancel\n", 1,
                 "the PLM chooser is shown: write chooser cancel"},
        UserCase{"OkInTheChooser", "start OpenDocumentsHdr\nok\n", 1,
                 "the PLM chooser is shown: write chooser ok"},
        UserCase{"ChooseADocumentTheChooserDoesNotList",
                 "start OpenDocumentsHdr\nchoose Frame-Drawing Bike-3D-Model\n", 1,
                 "the chooser does not list the document \"Bike-3D-Model\" (it lists "
                 "\"Bike-Assembly-Drawing\", \"Frame-Drawing\", \"Fork-Drawing\", "
                 "\"Wheel-Specification\", \"Tire-Datasheet\")"},
        UserCase{"CancelWithNothingShownOrRunning", "cancel\n", 1,
                 "no classic dialog is shown, and no command is running"},
        UserCase{"DeactivateIsUndoneAtTheEndOfTheAction",
                 "select\nstart ShowPropertiesHdr\ndeactivate\nexpect waiting\n", 0,
                 "    suspended ShowProperties\n    resumed  ShowProperties\n"},
        UserCase{"ResumeWithNothingSuspended", "select\nstart ShowPropertiesHdr\nresume\n", 1,
                 "actual   no command is suspended"},
        // The n-th command of one name is told apart from the first.
        UserCase{"SecondInstanceNumbered",
                 "start CountPartsHdr\nstart CountPartsHdr\nexpect hook Finalize\n", 0,
                 "    ended    CountParts\n"},
        UserCase{"SecondInstanceNumberedThroughout", "start CountPartsHdr\nstart CountPartsHdr\n",
                 0,
                 "    started  CountParts#2\n    hook     CountParts#2::Finalize()\n"
                 "    box      [Information] 39 parts in Bike\n    ended    CountParts#2\n"},
        // Buttons: those of the frame are listed; a click that reaches no one says so.
        UserCase{"ClickOfAButtonTheFrameLacksListsItsButtons",
                 "select Bike/Frame/TopTube\nstart RenamePartsHdr\nclick Apply\n", 1,
                 "actual   the frame RenameDialog has no button \"Apply\": its buttons are Ok, "
                 "Cancel\n"},
        UserCase{"ClickOfAButtonNamedInOtherCaseTellsTheCase",
                 "select Bike/Frame/TopTube\nstart RenamePartsHdr\nclick OK\n", 1,
                 "its buttons are Ok, Cancel (button names differ by case: \"Ok\")"},
        UserCase{"ClickThatNoCommandAnswersIsTold",
                 "select Bike/Frame/TopTube\nstart MisnamedOkHdr\nclick OK\nexpect waiting\n"
                 "click Cancel\nexpect ended\n",
                 0,
                 ":3: click OK\n    note     nothing answers the button \"OK\" of MisnamedDialog: "
                 "the click changed nothing, the command MisnamedOk goes on waiting (it answers "
                 "the buttons named exactly \"Ok\" and \"Cancel\")\n"},
        // A reload in a script: the command of the code loaded before ends, the selection stays.
        UserCase{"ReloadEndsTheRunningCommandAndKeepsTheSelection",
                 "select Bike/Frame/TopTube\nstart SettingsHdr\nreload\nexpect ended\n"
                 "start HideSelectionHdr\nexpect message \"Hidden 1: TopTube\"\n",
                 0,
                 ":3: reload\n    hidden   SettingsDialog\n    ended    Settings\n    note     "
                 "reloaded 2 plugins (Sample commands); the products, the selection and the "
                 "history are kept\n"},
        UserCase{"RunningInstanceNamed",
                 "select\nstart ShowPropertiesHdr\nescape\nstart ShowPropertiesHdr\nexpect ended\n",
                 1, "actual   the command ShowProperties#2 still runs"}),
    [](const auto& i) { return std::string(i.param.name); });

// What the window's tree and property panel change: each line one step of the history.
INSTANTIATE_TEST_SUITE_P(
    WindowEdits, WhatTheUserCanDo,
    testing::Values(
        UserCase{"HideOfTwoIsOneUndo",
                 "hide Bike/Saddle Bike/Fork\nexpect hidden Bike/Fork/Crown\nundo\n"
                 "expect visible Bike/Saddle yes\nexpect visible Bike/Fork/Crown yes\n",
                 0, ":5: expect visible Bike/Fork/Crown yes  ok"},
        UserCase{"ShowOnlyHidesWhatIsBesideAndUndoShowsItAgain",
                 "hide Bike/Frame\nshow-only Bike/Frame/TopTube\n"
                 "expect visible Bike/Frame/TopTube yes\nexpect hidden Bike/Frame/DownTube\n"
                 "expect hidden Bike/Saddle\nexpect hidden BikeRevB\nundo\n"
                 "expect visible Bike/Saddle yes\nexpect visible BikeRevB yes\n"
                 "expect hidden Bike/Frame/TopTube\n",
                 0, ":10: expect hidden Bike/Frame/TopTube  ok"},
        UserCase{"ShowAllShowsEveryHiddenObject",
                 "hide Bike/Saddle\nhide Bike/Frame Bike/Frame/TopTube\nshow-all\n"
                 "expect visible Bike/Saddle yes\nexpect visible Bike/Frame/TopTube yes\n",
                 0, ":5: expect visible Bike/Frame/TopTube yes  ok"},
        UserCase{"AHideWhileACommandWaitsOutlivesItsCancel",
                 "select\nstart ShowPropertiesHdr\nhide Bike/Saddle\nescape\n"
                 "expect hidden Bike/Saddle\n",
                 0, ":5: expect hidden Bike/Saddle  ok"},
        UserCase{"RenameAndSetPropertyAreUndoneOneByOne",
                 "rename Bike/Saddle Seat\nexpect object Bike/Seat\n"
                 "set-property Bike/Seat Colour red\nexpect property Bike/Seat Colour red\n"
                 "undo\nexpect no-property Bike/Seat Colour\nundo\nexpect object Bike/Saddle\n",
                 0, ":8: expect object Bike/Saddle  ok"},
        // The check before the run learns the new path, and what lies under it, from the line.
        UserCase{"ARenamedPathIsKnownToTheCheckFromItsLine",
                 "rename Bike/Saddle Seat\nselect Bike/Seat/SaddleTop\n", 0,
                 ":2: select Bike/Seat/SaddleTop\n"},
        UserCase{"RenameToANameTakenBesideFails", "rename Bike/Saddle Fork\n", 1,
                 "actual   \"Fork\" is taken"}),
    [](const auto& i) { return std::string(i.param.name); });

// What is gone, not shown or never there: each negative expectation holds where its positive one
// would fail, and fails, saying what is there, where it would hold.
INSTANTIATE_TEST_SUITE_P(
    NegativeExpectations, WhatTheUserCanDo,
    testing::Values(
        UserCase{"NoPropertyBeforeItIsSetAndAfterItsUndo",
                 "expect no-property Bike Units\nstart SettingsHdr\nset Units cm\nok\nundo\n"
                 "expect no-property Bike Units\n",
                 0, ":6: expect no-property Bike Units  ok"},
        UserCase{"NoPropertyOnceSet",
                 "start SettingsHdr\nset Units cm\nok\nexpect no-property Bike Units\n", 1,
                 "    expected no property \"Units\"\n    actual   it is \"cm\"\n"},
        UserCase{"NoPropertyOfAnObjectGone",
                 "select Bike/Fork/Crown\nstart RenamePartsHdr\nset NewName ForkCrown\nclick Ok\n"
                 "expect no-property Bike/Fork/Crown Units\n",
                 1, "actual   there is no such object"},
        UserCase{"NoDialogAtAllWhenNoneIsShown", "start SettingsHdr\nok\nexpect no-dialog\n", 0,
                 ":3: expect no-dialog  ok"},
        UserCase{"NoDialogAtAllWhileOneIsShown", "start SettingsHdr\nexpect no-dialog\n", 1,
                 "    expected no dialog shown\n    actual   SettingsDialog\n"},
        UserCase{"NoDialogOfAnotherName", "start SettingsHdr\nexpect no-dialog RenameDialog\n", 0,
                 ":2: expect no-dialog RenameDialog  ok"},
        UserCase{"NoDialogOfTheNameShown", "start SettingsHdr\nexpect no-dialog SettingsDialog\n",
                 1,
                 "    expected no dialog \"SettingsDialog\" shown\n    actual   SettingsDialog\n"},
        // The check before the run does not look the path up: no data needs to hold it.
        UserCase{"NoObjectNeverLoaded", "expect no-object Bike/Nowhere\n", 0,
                 ":1: expect no-object Bike/Nowhere  ok"},
        UserCase{"NoObjectAfterARenameAndBackAfterItsUndo",
                 "select Bike/Fork/Crown\nstart RenamePartsHdr\nset NewName ForkCrown\nclick Ok\n"
                 "expect no-object Bike/Fork/Crown\nundo\nexpect no-object Bike/Fork/Crown\n",
                 1, ":5: expect no-object Bike/Fork/Crown  ok\n"},
        UserCase{"NoObjectThatIsThere", "expect no-object Bike/Fork/Crown\n", 1,
                 "    expected no object \"Bike/Fork/Crown\"\n"
                 "    actual   there is such an object, of type Part\n"}),
    [](const auto& i) { return std::string(i.param.name); });

// CountPartsHdr comes from the samples and EchoStr from the plugin added here. One script uses
// both, which shows that the added plugin does not displace the others.
TEST_F(KepnavRun, APluginRunsBesideTheSamples) {
  auto extra = kepnav::LoadPlugin(KEPNAV_EXTRA_PLUGIN);
  ASSERT_TRUE(extra.plugin) << *extra.error;
  // Appended to the list from SetUp, not assigned to it, so that the samples stay available.
  _options.plugins.push_back(*extra.plugin);
  EXPECT_EQ(RunText("start CountPartsHdr\nexpect message \"39 parts in Bike\"\n"
                    "click-starter EchoStr\nexpect message echo\n"),
            0)
      << _out.str() << _err.str();
}

// The script has no expectation that could fail: the status 1 comes only from the objects still
// alive when the session ends.
TEST_F(KepnavRun, ALeakNamesTheObjectsLeft) {
  auto leaking = kepnav::LoadPlugin(KEPNAV_LEAKING_PLUGIN);
  ASSERT_TRUE(leaking.plugin) << *leaking.error;
  _options.plugins.push_back(*leaking.plugin);
  // Taken before the first run, so that the loop at the end finds just the objects made from here
  // on, those of both runs, and releases nothing that existed earlier.
  const unsigned long from = KEPHostSession::NextSerial();
  // Each start of the command leaves one notification, so two starts must be reported as 2. The
  // fragment ends at "#", leaving open the serial number that follows.
  EXPECT_EQ(RunText("start EchoHdr\nstart EchoHdr\n"), 1);
  EXPECT_NE(_out.str().find("actual   2 still alive: KEPNotification EchoLeak#"), std::string::npos)
      << _out.str();
  // The report tells the leak as the script's failure, at no line.
  _options.junitFile = (_dir / "report.xml").string();
  // Plays a second script only for its report. It leaves one more object, so three are left in all
  // by the time the loop below releases them.
  EXPECT_EQ(RunText("start EchoHdr\n"), 1);
  std::ifstream in(_options.junitFile, std::ios::binary);
  const std::string xml{std::istreambuf_iterator<char>(in), {}};
  // A leak belongs to the session's end and not to a step, so the text after the script's path is
  // ": end of session" where other failures have a line number.
  EXPECT_NE(
      xml.find(R"(<failure type="leak" message=")" +
               kepnav::XmlEscaped((_dir / "s.kepsession").string(), true) + ": end of session\">"),
      std::string::npos)
      << xml;
  // What the plugin left is given back here, so that the test ends with the count it began with.
  for (const KEPBaseUnknown* left : KEPBaseUnknown::TrackedLiveObjects(from))
    const_cast<KEPBaseUnknown*>(left)->Release();
}

// Both scripts go into one Run, since two calls would not show whether the run itself parts them.
TEST_F(KepnavRun, EachScriptRunsInAFreshSession) {
  // The first leaves a command waiting and a selection; the second sees neither.
  const auto first = Write("a.kepsession",
                           "select Bike/Saddle\nstart ShowPropertiesHdr\n"
                           "expect ended\nselect\nstart ReviewPartHdr\n");
  // The opening "expect ended" would fail if the command that the first script left waiting were
  // still running, and the box would name a hidden object if the second script had begun with a
  // selection.
  const auto second = Write("b.kepsession",
                            "expect ended\nstart HideSelectionHdr\n"
                            "expect message \"Nothing selected: nothing hidden\"\n");
  // Status 0 needs every expectation of both scripts to hold, so nothing else has to be searched
  // for.
  EXPECT_EQ(Run({first, second}), 0) << _out.str();
}

// Three scripts load the same file. The first proves that the data is used in the run, the other
// two that the check before the run follows the load as well.
TEST_F(KepnavRun, LoadReplacesTheDefaultDataAndIsReadBesideTheScript) {
  Write("mine.json", R"({"types": {"Part": null},
    "products": [{"name": "Cart", "type": "Part", "children": [{"name": "Wheel", "type": "Part"}]}]})");
  // Cart and its Wheel are both of type Part, which gives the 2. The file is named without a
  // folder and is found because it lies beside the script.
  EXPECT_EQ(RunText("load mine.json\nstart CountPartsHdr\nexpect message \"2 parts in Cart\"\n"), 0)
      << _out.str() << _err.str();
  // Status 2 and not 1: the check already knows that Bike/Saddle is gone, so the script is not
  // played at all.
  EXPECT_EQ(RunText("load mine.json\npick Bike/Saddle\n"), 2) << "the default data was loaded too";
  EXPECT_EQ(RunText("load mine.json\nselect Cart/Wheel\n"), 0)
      << "the check sees what the load above the line added" << _err.str();
}

// The script is made to fail at its last line, so that one run yields action, hook, box, failed
// and summary events together.
TEST_F(KepnavRun, JsonLinesTellEachEventWithItsPlace) {
  _options.json = true;
  EXPECT_EQ(RunText("start ShowPropertiesHdr\npick Bike/Saddle\nexpect message \"x\"\n"), 1);
  std::vector<std::string> lines;
  std::istringstream in(_out.str());
  // The output ends with a line feed, after which getline gives no further empty line, so
  // lines.back() below is the summary.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Looks for a fragment within a single line, so text that spans two events cannot match.
  const auto has = [&](const std::string& fragment) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
  };
  // The fragment stops where the path begins, because the scratch folder differs from run to run.
  EXPECT_TRUE(has(R"({"event":"action","file":")")) << _out.str();
  EXPECT_TRUE(
      has(R"("line":2,"command":"ShowProperties","hook":"TreatASelection","args":["Saddle"]})"))
      << _out.str();
  EXPECT_TRUE(has(R"({"event":"box",)")) << _out.str();
  EXPECT_TRUE(has(R"({"event":"failed","file":")")) << _out.str();
  // Both values are texts that contain quotation marks themselves, hence the backslashes that JSON
  // puts before them.
  EXPECT_TRUE(has(R"("expected":"a message box \"x\"","actual":"\"Saddle: Part, in Bike\""})"))
      << _out.str();
  // The summary holds no path or time, so it can be compared whole: no expectation held, one
  // failed, status 1.
  EXPECT_EQ(lines.back(), R"({"event":"summary","held":0,"failed":1,"status":1})");
  for (const auto& l : lines) EXPECT_EQ(l.front(), '{') << "not a JSON line: " << l;
}

// The journal is off unless asked for. Its lines are told from the rest of the transcript by the
// "| " in front of the object's name.
TEST_F(KepnavRun, TheJournalShowsThePlatformCallsOfEachAction) {
  _options.journal = true;
  EXPECT_EQ(RunText("start CountPartsHdr\n"), 0);
  // The number after "#" is left out, so the test does not depend on how many instances the
  // process has made before.
  EXPECT_NE(_out.str().find("| CountParts#"), std::string::npos) << _out.str();
  EXPECT_NE(_out.str().find("::DisplayBlocked(\"39 parts in Bike\", \"Information\")"),
            std::string::npos);
}

// Paths are UTF-8 texts on every system: a script in a folder named with letters beyond ASCII loads
// a file so named, by a path relative to it and by an absolute one, and says so in UTF-8 (on
// Windows through the system's wide calls, where the narrow ones read the code page).
TEST_F(KepnavRun, PathsBeyondAsciiAreLoadedAndToldInUtf8) {
  // The literal is cut in two after \x9F because a hexadecimal escape takes in every hex digit
  // that follows: joined, the "e" would become part of the escape. In "K\xC3\xA4rren.json" below
  // no cut is needed, since "r" is not a hex digit.
  const std::string folder =
      "Gr\xC3\xBC\xC3\x9F"
      "e \xE6\x97\xA5\xE6\x9C\xAC";  // "Grüße 日本"
  // PathFromUtf8 is used for each such name: a path made directly from a std::string would be read
  // in the narrow encoding of the system, which on Windows need not be UTF-8.
  const fs::path where = _dir / kepnav::PathFromUtf8(folder);
  fs::create_directories(where);
  const std::string data = "K\xC3\xA4rren.json";  // "Kärren.json"
  std::ofstream(where / kepnav::PathFromUtf8(data), std::ios::binary) << kCart;
  const std::string absolute = kepnav::Utf8FromPath(where / kepnav::PathFromUtf8(data));
  // The first turn loads by the bare file name, which must be found beside the script, the second
  // by the full path. The script file is written anew in each turn.
  for (const std::string& load : {data, absolute}) {
    const fs::path script = where / kepnav::PathFromUtf8("s\xC3\xBC.kepsession");
    // The folder's name contains a space, so the absolute path has to go through ScriptWord to
    // remain one word of the load line.
    std::ofstream(script, std::ios::binary)
        << "load " << kepnav::ScriptWord(load) << "\nexpect object Cart/Wheel\n";
    const std::string scriptName = kepnav::Utf8FromPath(script);
    // Run is called directly, because RunText would put the script in the scratch folder, where
    // the relative name would not be found.
    EXPECT_EQ(Run({scriptName}), 0) << _err.str();
    EXPECT_NE(_out.str().find(scriptName + ":2: expect object Cart/Wheel  ok"), std::string::npos)
        << _out.str();
  }
  // An error names the path in UTF-8 too.
  const std::string missing = kepnav::Utf8FromPath(where / kepnav::PathFromUtf8("n\xC3\xB6.json"));
  // The folder exists and only the file is absent, so the message is about opening it. Here
  // RunText serves, as the path is absolute.
  EXPECT_EQ(RunText("load " + kepnav::ScriptWord(missing) + "\n"), 2);
  // The path is expected in its escaped form, the one in which messages show names.
  EXPECT_NE(_err.str().find("cannot open \"" + kepnav::Escaped(missing) + "\""), std::string::npos)
      << _err.str();
}

// A name may hold any byte: what is no text (a NUL, a line feed, a byte that is not UTF-8) is shown
// escaped, as a script writes it, so no transcript line or error is split or holds raw controls;
// the JSON form has the name itself, with NUL escaped and the byte that is no UTF-8 replaced.
TEST_F(KepnavRun, NamesThatAreNoTextAreShownEscaped) {
  // Each case pairs the bytes of a name with the text a reader should see. The first is built with
  // its length, 3, since a string made from the bare literal would end at the NUL and hold only
  // "a". The third is ordinary UTF-8 and must come through unchanged, which shows that not every
  // byte beyond ASCII is escaped.
  const struct {
    std::string name;
    std::string shown;
    bool inData;  // a data file holds UTF-8 only: other bytes come from a script's words
  } cases[] = {{std::string("a\0b", 3), "a\\x00b", true},
               {"two\nlines", "two\\nlines", true},
               {"\xC3\xBC", "\xC3\xBC", true},
               {"\xFFz", "\\xFFz", false}};
  for (const auto& c : cases) {
    // nlohmann::json reads a braced list of pairs that each begin with a string as an object, and
    // other lists as arrays. The additional braces around the product and around its child
    // therefore make arrays with one object each.
    nlohmann::json data = {
        {"types", {{"Product", nullptr}, {"Part", nullptr}}},
        {"products",
         {{{"name", "Cart"},
           {"type", "Product"},
           {"children", {{{"name", c.inData ? c.name : "x"}, {"type", "Part"}}}}}}}};
    // dump throws on a string that is not UTF-8, which is why the case with the byte \xFF has the
    // child "x" in the data and uses its own name only in the script.
    Write("odd.json", data.dump());
    // A name that the data cannot hold cannot be picked either, so that case checks the error
    // message alone.
    if (c.inData) {
      const std::string picked = kepnav::Quoted("Cart/" + c.name);
      EXPECT_EQ(RunText("load odd.json\nstart ShowPropertiesHdr\npick " + picked + "\n"), 0)
          << _err.str();
      // The name is checked at both places where the transcript shows it: as the hook's argument
      // here and within the box's text below. The line end in the fragment proves that nothing
      // follows the argument.
      EXPECT_NE(_out.str().find("::TreatASelection(" + c.shown + ")\n"), std::string::npos)
          << _out.str();
      EXPECT_NE(_out.str().find("    box      [Information] " + c.shown + ": Part, in Cart\n"),
                std::string::npos)
          << _out.str();
    }
    // An error names it escaped too.
    EXPECT_EQ(RunText("load odd.json\npick " + kepnav::Quoted("Cart/" + c.name + "/x") + "\n"), 2);
    // The added "/x" names a child that no case has, so the path is unknown even for names that
    // are in the data, and each of the four is seen in an error.
    EXPECT_NE(_err.str().find("no object \"Cart/" + c.shown + "/x\""), std::string::npos)
        << _err.str();
  }
#if !defined(_WIN32)  // Windows refuses control characters in file names
  // A line end in the script's file name does not split the line's "file:line: ".
  Write("odd.json", kCart);
  // The file name itself contains a line feed. The second line is the mistake, so the message must
  // read "a\nb.kepsession:2: " with the feed written as a backslash and an n.
  EXPECT_EQ(Run({Write("a\nb.kepsession", "load odd.json\nfly\n")}), 2);
  EXPECT_NE(_err.str().find("a\\nb.kepsession:2: unknown action"), std::string::npos) << _err.str();
  // The same file is written again without the mistake, to see the name in the transcript as well
  // as in an error.
  EXPECT_EQ(Run({Write("a\nb.kepsession", "load odd.json\n")}), 0);
  EXPECT_NE(_out.str().find("a\\nb.kepsession:1: load odd.json\n"), std::string::npos)
      << _out.str();
#endif
}

// Names that a journal line cannot hold unambiguously reach the transcript and the JSON exactly,
// from the data file through the pick, the hook's argument and the box.
TEST_F(KepnavRun, NamesWithQuotesCommasAndParenthesesAreReportedExactly) {
  // Each name imitates a part of a written call: the first looks like two quoted arguments, the
  // second holds the separator between arguments, the third a closing parenthesis with a result,
  // the last a backslash that could be taken for an escape.
  const std::vector<std::string> names = {R"(X", "Fake)", "A, B", "Q) -> 0", R"(back\slash)"};
  nlohmann::json data = {{"types", {{"Product", nullptr}, {"Part", nullptr}}},
                         {"products", {{{"name", "Cart"}, {"type", "Product"}}}}};
  // "children" does not exist at the first turn: the index creates it as null, and push_back makes
  // an array of a null value. All names end up as children of the one Cart.
  for (const std::string& name : names)
    data["products"][0]["children"].push_back({{"name", name}, {"type", "Part"}});
  Write("odd.json", data.dump());
  // Every name is played twice, first for the plain transcript and then for the JSON lines, with
  // the same script.
  for (const std::string& name : names) {
    const std::string message = name + ": Part, in Cart";
    // Path, hook argument and message each pass through Quoted, so that blanks and quotation marks
    // in a name do not break the line into other words. The two expectations make the run itself
    // compare the name before the test looks at the output.
    const std::string script = "load odd.json\nstart ShowPropertiesHdr\npick " +
                               kepnav::Quoted("Cart/" + name) + "\nexpect hook TreatASelection " +
                               kepnav::Quoted(name) + "\nexpect message " +
                               kepnav::Quoted(message) + "\n";
    // Set back explicitly, since the previous turn of the loop left it true.
    _options.json = false;
    EXPECT_EQ(RunText(script), 0) << script << _out.str() << _err.str();
    // The bare name is searched for, so the backslash in the last name must appear once and not
    // doubled: these names hold nothing that needs escaping.
    EXPECT_NE(_out.str().find("    hook     ShowProperties::TreatASelection(" + name + ")\n"),
              std::string::npos)
        << _out.str();
    EXPECT_NE(_out.str().find("    box      [Information] " + message + "\n"), std::string::npos)
        << _out.str();

    // In this form the values are parsed before they are compared, so JSON's own escaping does not
    // matter.
    _options.json = true;
    EXPECT_EQ(RunText(script), 0) << _out.str();
    std::vector<nlohmann::json> hooks;
    std::vector<nlohmann::json> boxes;
    std::istringstream in(_out.str());
    for (std::string line; std::getline(in, line);) {
      const auto event = nlohmann::json::parse(line);
      // Events other than hooks have no "hook" key, so value supplies an empty text for them.
      // "event" is read by plain index on the next line, which on a constant object requires the
      // key to be there: every line must have it.
      if (event.value("hook", "") == "TreatASelection") hooks.push_back(event["args"]);
      if (event["event"] == "box") boxes.push_back(event["text"]);
    }
    // The whole list is compared: one call, with one argument. Had "A, B" been split at its comma,
    // the array would hold two entries.
    EXPECT_EQ(hooks, std::vector<nlohmann::json>{nlohmann::json::array({name})}) << _out.str();
    // Likewise one box and no more, with the complete message.
    EXPECT_EQ(boxes, std::vector<nlohmann::json>{message}) << _out.str();
  }
}

// The library loads and has its entry function, so LoadPlugin reports nothing. The failure appears
// only when the run calls the registration.
TEST_F(KepnavRun, ARegistrationThatFailsIsAnError) {
  auto plugin = kepnav::LoadPlugin(KEPNAV_FAILING_PLUGIN);
  ASSERT_TRUE(plugin.plugin) << *plugin.error;
  // Replaces the whole list, so the samples cannot provide CountPartsHdr here.
  _options.plugins = {*plugin.plugin};
  // Status 2, because without its commands the script cannot be played. The message gives the
  // status that the plugin returned, in hexadecimal.
  EXPECT_EQ(RunText("start CountPartsHdr\n"), 2);
  EXPECT_NE(_err.str().find("KepnavRegisterCommands failed with status 0x80004005"),
            std::string::npos)
      << _err.str();
}

// --junit: a test case a script, with the failure or error where it happened and what was expected,
// those the run did not reach skipped.
struct JunitCase {
  // Names the case in the test's name and, through PrintTo, in a failure message.
  const char* name;
  const char* second;  // the script between one that passes and one more
  int status;
  // "@B" stands for the path of the second script, which is known only once the scratch folder
  // exists; the test puts it in.
  std::vector<std::string> fragments;  // of the report, in order
};

void PrintTo(const JunitCase& c, std::ostream* os) { *os << c.name; }

// Each case plays three scripts in one run with a report, and differs from the others in the
// middle script alone.
class KepnavJunit : public KepnavRun, public testing::WithParamInterface<JunitCase> {};

// The first and the third script pass by themselves, so whatever the report says of them beyond
// that comes from the second: the first was played or not, the third was skipped.
TEST_P(KepnavJunit, TellsEachScriptAsATestCase) {
  const JunitCase& c = GetParam();
  _options.junitFile = (_dir / "report.xml").string();
  const std::vector<std::string> files = {Write("a.kepsession", "start CountPartsHdr\n"),
                                          Write("b.kepsession", c.second),
                                          Write("c.kepsession", "start CountPartsHdr\n")};
  // Also writes the report, which must be complete when Run returns, since it is read right after.
  EXPECT_EQ(Run(files), c.status) << _out.str() << _err.str();
  std::ifstream in(_options.junitFile, std::ios::binary);
  const std::string xml{std::istreambuf_iterator<char>(in), {}};
  // The fragments are compared with the raw XML and not with parsed values, so the path has to be
  // escaped as the report escapes it.
  const std::string b = kepnav::XmlEscaped(files[1], true);
  // Moves forward with each fragment found, to its beginning and not past its end. Fragments may
  // therefore overlap, but one that begins before its predecessor is reported as missing.
  std::size_t at = 0;
  // Taken by value, because the placeholder is replaced within the text while the parameter itself
  // stays constant.
  for (std::string fragment : c.fragments) {
    // Searches from the start until no placeholder is left; it ends because the path put in does
    // not contain "@B" itself.
    for (std::size_t p; (p = fragment.find("@B")) != std::string::npos;) fragment.replace(p, 2, b);
    at = xml.find(fragment, at);
    // Has to stop the test: with npos as the starting point every later fragment would seem to be
    // missing too.
    ASSERT_NE(at, std::string::npos) << "missing in order: " << fragment << "\n" << xml;
  }
}

// The three ways a script can end badly. A failed expectation counts as a failure and leaves the
// third script skipped. A mistake found by the check counts as an error and skips two, as the
// first script was not played either. "set Units km" is well formed and is refused only by the
// dialog while the script plays, so it is an error with just the third script skipped.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, KepnavJunit,
    testing::Values(
        JunitCase{
            "AFailureStopsTheRun",
            "start CountPartsHdr\nexpect message \"no such box\"\n",
            1,
            {R"(tests="3" failures="1" errors="0" skipped="1")", R"(<testcase name="a.kepsession")",
             "<system-out>", R"(<testcase name="b.kepsession")",
             R"(<failure type="expectation" message="@B:2: expect message &quot;no such box&quot;">)",
             "@B:2: expect message \"no such box\"\n    expected a message box \"no such "
             "box\"\n    actual   \"39 parts in Bike\"</failure>",
             R"(<testcase name="c.kepsession")",
             R"(<skipped message="not run: the run stopped at @B"/>)"}},
        JunitCase{"AnErrorFoundBeforeTheRunRunsNone",
                  "start CountPartsHdr\nfly\n",
                  2,
                  {R"(tests="3" failures="0" errors="1" skipped="2")",
                   R"(<skipped message="not run: @B has an error, found before any script ran"/>)",
                   R"(<error type="error" message="@B:2: unknown action &quot;fly&quot;)",
                   R"(<skipped message="not run: @B has an error)"}},
        JunitCase{"AnErrorWhileRunning",
                  "start SettingsHdr\nset Units km\n",
                  2,
                  {R"(tests="3" failures="0" errors="1" skipped="1")",
                   R"(<error type="error" message="@B:2: the field &quot;Units&quot;)",
                   "<system-out>", R"(<skipped message="not run: the run stopped at @B"/>)"}}),
    [](const auto& i) { return std::string(i.param.name); });

// --jobs: the same transcript, status and stop as one process gives, each script in a process.
struct JobsCase {
  // One choice of options under which two processes must tell what one tells. Cases that name only
  // the first three values use the scripts and the status given below.
  const char* name;
  bool json;
  bool keepGoing;
  // Fails at its second line, so the run has a failure in the middle, after which stopping and
  // going on differ.
  const char* b = "start CountPartsHdr\nexpect message \"no such box\"\n";
  // Passes, so with keepGoing its lines appear after the failure of the second script and without
  // it they must not.
  const char* c = "select Bike/Saddle\nstart HideSelectionHdr\nexpect ended\n";
  // Fits the default scripts; a case that replaces them has to give its own status.
  int status = 1;
};

void PrintTo(const JobsCase& c, std::ostream* os) { *os << c.name; }

class KepnavJobs : public KepnavRun, public testing::WithParamInterface<JobsCase> {};

// The scripts are played first in this process and then in two others, and status, both streams
// and the report are compared. The run in one process is the measure, so the test needs no
// transcript of its own.
TEST_P(KepnavJobs, TellWhatOneProcessTellsInTheOrderGiven) {
  _options.json = GetParam().json;
  _options.keepGoing = GetParam().keepGoing;
  const std::vector<std::string> files = {
      Write("a.kepsession", "start ShowPropertiesHdr\npick Bike/Saddle\nexpect ended\n"),
      Write("b.kepsession", GetParam().b), Write("c.kepsession", GetParam().c)};
  // jobs is still at its default for this first run. The two reports get different names, as both
  // are read at the end.
  _options.junitFile = (_dir / "alone.xml").string();
  const int alone = Run(files);
  // Copied now, because the next Run empties both streams.
  const std::string aloneOut = _out.str();
  const std::string aloneErr = _err.str();
  _options.jobs = 2;  // the first job plays a and b
  // The program to start for each job. It cannot reach the objects of this process, so it loads
  // its plugins from pluginPaths; RegisterTestCommands exists only here, and the scripts use
  // nothing but sample commands.
  _options.self = KEPNAV_EXECUTABLE;
  _options.pluginPaths = {KEPNAV_SAMPLES_PLUGIN};
  _options.junitFile = (_dir / "jobs.xml").string();
  EXPECT_EQ(Run(files), alone);
  // Equality alone would also hold if both runs went wrong in the same way, so the status is
  // compared with the expected one too.
  EXPECT_EQ(alone, GetParam().status);
  EXPECT_EQ(_out.str(), aloneOut);
  EXPECT_EQ(_err.str(), aloneErr);
  // The same report too, but for the times taken.
  const auto report = [&](const char* name) {
    // Captures by reference and is called only after both runs, when both files have been written.
    std::ifstream in(_dir / name, std::ios::binary);
    const std::string xml{std::istreambuf_iterator<char>(in), {}};
    // Removes attributes such as time="0.012", the one thing in which two runs of the same scripts
    // may differ.
    return std::regex_replace(xml, std::regex(R"( time="[0-9.]+")"), "");
  };
  EXPECT_EQ(report("jobs.xml"), report("alone.xml"));
  // Without --keep-going the failure of b stops the run there, though c was played too; a problem
  // that a check finds stops it before any script ran, in whichever job's share it is.
  if (GetParam().status == 2)
    EXPECT_EQ(_out.str().find("a.kepsession"), std::string::npos) << _out.str();
  else
    EXPECT_EQ(_out.str().find("c.kepsession") != std::string::npos, GetParam().keepGoing)
        << _out.str();
}

// The first job has a and b, the second has c. "pick Bike/NoSuchPart" therefore puts the mistake
// in the last share and "fly" in the first; in both cases no script may be played in either
// process, even with keepGoing as in the last case.
INSTANTIATE_TEST_SUITE_P(Forms, KepnavJobs,
                         testing::Values(JobsCase{"Plain", false, false},
                                         JobsCase{"Json", true, false},
                                         JobsCase{"KeepGoing", false, true},
                                         JobsCase{"ACheckProblemInTheLastShareRunsNone", false,
                                                  false, "start CountPartsHdr\n",
                                                  "pick Bike/NoSuchPart\n", 2},
                                         JobsCase{"ACheckProblemInTheFirstShareRunsNone", true,
                                                  true, "fly\n", "start CountPartsHdr\n", 2}),
                         [](const auto& i) { return std::string(i.param.name); });

// A job is started without a shell: a script's name is a name, never a command.
TEST_F(KepnavRun, AJobTakesAScriptNamedLikeAShellCommandAsItsName) {
  // Characters that a POSIX shell or cmd would read as commands, all valid in a file name on both.
  const std::string odd = "a$(touch pwned)`touch pwned`;touch pwned & b.kepsession";
  // The second script is there so that two jobs have something to divide. The "expect ended" of
  // the first gives a line of the transcript in which the name can be looked for.
  const std::vector<std::string> files = {Write(odd, "start CountPartsHdr\nexpect ended\n"),
                                          Write("c.kepsession", "start CountPartsHdr\n")};
  _options.jobs = 2;
  _options.self = KEPNAV_EXECUTABLE;
  _options.pluginPaths = {KEPNAV_SAMPLES_PLUGIN};
  EXPECT_EQ(Run(files), 0) << _err.str();
  // The name must come back whole, with each of its characters, which shows that the process
  // opened the very file that was written.
  EXPECT_NE(_out.str().find(odd + ":2: expect ended  ok"), std::string::npos) << _out.str();
  // A touch that had been carried out would leave its file in the working directory of the
  // process, so the current folder is looked at as well as the scratch folder.
  EXPECT_FALSE(std::filesystem::exists(_dir / "pwned"));
  EXPECT_FALSE(std::filesystem::exists("pwned"));
}

// The scripts are correct, so the status 2 comes from the missing process alone and is not
// mistaken for a script that failed.
TEST_F(KepnavRun, AJobThatTellsNoOutcomeIsAnError) {
  _options.jobs = 2;
  // A path in the new scratch folder, where nothing of that name was written, so the start must
  // fail on every system.
  _options.self = (_dir / "no-such-program").string();
  _options.pluginPaths = {KEPNAV_SAMPLES_PLUGIN};
  EXPECT_EQ(Run({Write("a.kepsession", "start CountPartsHdr\n"),
                 Write("b.kepsession", "start CountPartsHdr\n")}),
            2);
  // The error is told under the name of a script that the process should have played, so the
  // reader knows what was not run.
  EXPECT_NE(_err.str().find("a.kepsession: the process to play it could not be started"),
            std::string::npos)
      << _err.str();
}

// Needs no session or scripts, hence a plain TEST without the fixture. The three libraries fail at
// successive stages: the file is not there, it loads but lacks the entry function, or it is there
// but cannot be loaded.
TEST(LoadPlugin, SaysWhyALibraryCannotBeUsed) {
  auto missing = kepnav::LoadPlugin("/nowhere/libnothing.so");
  // Fatal, because the error is dereferenced on the next line; the two checks like it below stop
  // for the same reason.
  ASSERT_TRUE(missing.error);
  EXPECT_NE(missing.error->find("no such plugin file"), std::string::npos) << *missing.error;
  auto noFunction = kepnav::LoadPlugin(KEPNAV_NO_FUNCTION_PLUGIN);
  ASSERT_TRUE(noFunction.error);
  EXPECT_NE(noFunction.error->find("does not export KepnavRegisterCommands"), std::string::npos)
      << *noFunction.error;
  // This source file serves as a file that exists but is no library. It has to be reachable from
  // the working directory, otherwise the message would be that of a missing file.
  auto notALibrary = kepnav::LoadPlugin(__FILE__);
  ASSERT_TRUE(notALibrary.error);
  EXPECT_NE(notALibrary.error->find("cannot load the plugin"), std::string::npos)
      << *notALibrary.error;
}

}  // namespace
