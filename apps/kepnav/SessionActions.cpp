// The session language: one row per action, with the code that carries it out or judges it. An
// action is added here (its row and its code), on docs/session-language.md (a test holds the page
// to these rows) and in a test of its own; the parser, the check, the runner, the shell and the
// recorders read it from here.
#include "ActionLine.h"
#include "ActionRun.h"
#include "FrameButtons.h"
#include "KEPCommandEngine.h"
#include "KEPDialogField.h"
#include "KEPHostSession.h"
#include "KEPProductChange.h"
#include "KEPProductObject.h"
#include "KEPProductServices.h"
#include "KEPVALGenericCmd_MultipleSelAndDlgThenOperation.h"
#include "KEPVidFraWindow.h"
#include "PreparedScript.h"
#include "Quoting.h"
#include "ReviewFile.h"
#include "SessionAction.h"
#include "SessionHost.h"
#include "TranscriptRecorder.h"
#include "ViewState.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace kepnav {
namespace {

using enum WordKind;
using enum Times;

// The items are joined with "; ", so "a" and "b" give "a; b". The text `none` stands in only for
// an empty list, which lets a failure say that nothing was there instead of ending in a blank.
std::string Listed(const std::vector<std::string>& items, const std::string& none) {
  if (items.empty()) return none;
  std::string text;
  for (const auto& i : items) text += (text.empty() ? "" : "; ") + i;
  return text;
}

// Writes an event as a call: the name Save with the arguments a and b gives "Save(a, b)", and
// without arguments "Save()". `expect hook` builds what it wanted in the same form, so that both
// halves of a failure read alike.
std::string HookText(const Event& e) {
  std::string text = e.name + "(";
  for (std::size_t i = 0; i < e.args.size(); ++i) text += (i ? ", " : "") + e.args[i];
  return text + ")";
}

/// What the last action showed of one kind, for the text of a failure: boxes quoted, hooks with
/// their arguments.
std::vector<std::string> Told(const ActionRun& run, EventKind kind) {
  std::vector<std::string> texts;
  for (const Event& e : run.LastAction())
    if (e.kind == kind) texts.push_back(kind == EventKind::Box ? Quoted(e.text) : HookText(e));
  return texts;
}

// Stops at the first box. It decides `expect no-message`, and Told gathers the texts only once
// that line has failed.
bool AnyBox(const ActionRun& run) {
  return std::any_of(run.LastAction().begin(), run.LastAction().end(),
                     [](const Event& e) { return e.kind == EventKind::Box; });
}

/// True when the last action called the hook of the step's first word, with the words after it
/// as its arguments when there are any.
bool HookCalled(const ActionRun& run) {
  // words[0] is there to read because both rows that call this, `expect hook` and `expect
  // no-hook`, demand at least one word. A new caller must demand it too.
  const std::span<const std::string_view> words = run.Step().args;
  return std::any_of(run.LastAction().begin(), run.LastAction().end(), [&](const Event& e) {
    if (e.kind != EventKind::Hook || e.name != words[0]) return false;
    // The name alone matches a call with whatever arguments, so `expect no-hook` fails on a call
    // of that hook however it was made.
    if (words.size() == 1) return true;
    // With an end given for both ranges, std::equal compares the lengths as well: `expect hook
    // Save a` does not match Save(a, b). The comparison is exact and in order.
    return std::equal(words.begin() + 1, words.end(), e.args.begin(), e.args.end());
  });
}

/// When `ok` or `cancel` finds no classic dialog: what is shown instead and what the user would
/// do there, or for `cancel` with nothing shown, how to cancel the running command.
std::string WhatIsShown(const ActionRun& run, bool cancelling) {
  // Each text starts with its own "; " or ", " because the callers append it directly to "no
  // classic dialog is shown". The order of the tests ranks the advice: a frame comes before the
  // chooser, and a running command is mentioned only when neither is shown.
  KEPHostSession& session = run.Session();
  if (const KEPVidFraWindow* frame = session.Dialogs().ShownFrame())
    return "; the dialog frame " + Quoted(frame->JournalName()) +
           " is shown: click one of its buttons (click NAME), or close it";
  if (session.Chooser().Shown())
    return std::string("; the PLM chooser is shown: write ") +
           (cancelling ? "chooser cancel" : "chooser ok");
  // For `ok` there is nothing more to advise, so the failure keeps its plain text. Only `cancel`
  // goes on to the running command, because someone who writes it may have meant to end that
  // command.
  if (!cancelling) return {};
  if (const KEPCommand* running = session.Running())
    return "; to cancel the command " + run.Recorder().InstanceName(*running) +
           " as the Esc key would, write escape";
  return ", and no command is running";
}

/// The note of a click that reached no one: the command that waited still waits, for a button that
/// the frame may have under another name (the dialog-frame pattern answers two names exactly).
std::string UnansweredClick(const std::string& button, const std::string& frame,
                            const KEPCommand* waiting, const std::string& waitingName) {
  // `waitingName` is read only when `waiting` is not null, so the caller may pass an empty name
  // when no command runs. The hint on exact button names is added just for commands of the one
  // class that the cast below recognises.
  std::string text = "nothing answers the button " + Quoted(button) + " of " + frame +
                     ": the click changed nothing";
  if (waiting == nullptr) return text;
  text += ", the command " + waitingName + " goes on waiting";
  if (dynamic_cast<const KEPVALGenericCmd_MultipleSelAndDlgThenOperation*>(waiting))
    text += " (it answers the buttons named exactly \"Ok\" and \"Cancel\")";
  return text;
}

/// Judges the object at the path of the step's first word with `judge`; fails when there is none.
template <typename Judge>
Outcome OnObject(ActionRun& run, Judge judge) {
  // A missing object is a failed expectation here, whereas the actions that change an object
  // report an error for it. The test is needed even for words of kind Path: the check before the
  // run keeps a name once found, while a rename during the run can leave that path without an
  // object. `judge` therefore gets an object that exists.
  const KEPProductObject* object = run.Session().Model().FindObject(run.WordString(0));
  if (object == nullptr)
    return run.Fail("an object " + Quoted(run.Word(0)), "there is no such object");
  return judge(*object);
}

/// While it lives, what the line changes is one step of the history, named after the line.
class OneStep {
 public:
  // Create it after the line's words have been looked up and found good, as its users here do; a
  // line refused before that opens no step.
  OneStep(ActionRun& run, const std::string& name) : _run(run) {
    _run.Session().History().BeginStep(name);
  }
  // The destructor closes the step on each way out of the row's code, including the early returns
  // after the product services refuse a change. Without it, such a return would leave the step
  // open for the lines that follow.
  ~OneStep() { _run.Session().History().EndStep(); }
  // A copy would close the same step a second time when it is destroyed.
  OneStep(const OneStep&) = delete;
  OneStep& operator=(const OneStep&) = delete;

 private:
  // Held by reference, so the run must outlive the guard. The guards here are locals of a function
  // that was handed the run, which keeps that order.
  ActionRun& _run;
};

// The order of the enumerators is the order of kNames in ChangeVisibility, which is indexed by
// their value: ShowOnly is 2 and gives "show-only". Change both together.
enum class Visibility { Hide, Show, ShowOnly, ShowAll };

/// Sets the object's flag; false when the product services refused.
bool SetShown(KEPProductObject* object, bool shown) {
  // An object whose flag is already right counts as done and the services are not called for it,
  // so hiding a hidden object asks for no change. Only the object's own flag is looked at, not
  // whether a father hides it.
  return object->IsVisible() == shown || SUCCEEDED(KEPProductServices::SetVisible(object, shown));
}

/// Shows every object under `object` (it included) that is hidden.
bool ShowBelow(KEPProductObject* object) {
  bool done = SetShown(object, true);
  // The call stands to the left of `&& done` so that it is made even after a refusal. Written as
  // `done && ShowBelow(child)`, the first refusal would leave the remaining children untouched.
  for (KEPProductObject* child : object->Children()) done = ShowBelow(child) && done;
  return done;
}

/// hide, show, show-only and show-all: each line is one step of the history.
Outcome ChangeVisibility(ActionRun& run, Visibility what) {
  KEPSessionModel& model = run.Session().Model();
  std::vector<KEPProductObject*> objects;
  // Every path is resolved before the step opens and before the first change. With `hide A B` and
  // no object B, the line ends in an error and A stays as it was.
  for (std::size_t i = 0; i < run.WordCount(); ++i) {
    KEPProductObject* object = model.FindObject(run.WordString(i));
    if (object == nullptr) return run.Error(SessionHost::MissingObject(run.WordString(i)));
    objects.push_back(object);
  }
  // Indexed by the value of Visibility, so the two orders must agree. The names are those of the
  // actions, and the step of the history is called by them.
  static constexpr const char* kNames[] = {"hide", "show", "show-only", "show-all"};
  OneStep step(run, kNames[static_cast<int>(what)]);
  bool done = true;
  switch (what) {
    case Visibility::Hide:
    case Visibility::Show:
      // Hide and show share this loop: the comparison with Show gives the flag to set. As in
      // ShowBelow, the change comes before `&& done`, so one refusal does not stop the objects
      // after it.
      for (KEPProductObject* object : objects)
        done = SetShown(object, what == Visibility::Show) && done;
      break;
    case Visibility::ShowAll:
      // `show-all` takes no words, so `objects` is empty here and the walk starts from the
      // products instead, down through their children.
      for (KEPProductObject* product : model.Products()) done = ShowBelow(product) && done;
      break;
    case Visibility::ShowOnly: {
      // The objects and their fathers are shown; every other child of those fathers (but of a
      // father that is one of the objects, shown whole), and every other product, is hidden; what
      // lies under the objects stays as it was. In tree order, so that a line always makes the
      // same changes in the same order.
      std::unordered_set<const KEPProductObject*> kept(objects.begin(), objects.end());
      // Each object is followed up to its product, nearest father first. The insertion succeeds
      // once for each object, so a shared father is listed once, and an object named on the line
      // is not listed as a father, being in `kept` from the start. For P/A/B and P/A/C the first
      // gives A, then P, and the second adds nothing.
      std::vector<KEPProductObject*> fathers;
      for (KEPProductObject* object : objects)
        for (KEPProductObject* up = object->Parent(); up; up = up->Parent())
          if (kept.insert(up).second) fathers.push_back(up);
      // Read backwards, the list gives the top of a branch first: for P/A/B the fathers were
      // gathered as A, P and are shown as P, A.
      for (auto it = fathers.rbegin(); it != fathers.rend(); ++it)
        done = SetShown(*it, true) && done;
      // The fathers alone would not do: an object named on the line may itself be hidden, and it
      // is not in `fathers`.
      for (KEPProductObject* object : objects) done = SetShown(object, true) && done;
      // A product in `kept` is either named on the line or holds something that is. The others get
      // their own flag cleared, and the flags of the objects under them are left as they are.
      for (KEPProductObject* product : model.Products())
        if (!kept.count(product)) done = SetShown(product, false) && done;
      const std::unordered_set<const KEPProductObject*> whole(objects.begin(), objects.end());
      // Take `show-only P/A` where P holds A and B. The only father is P, and `kept` holds A and
      // P, so of the children of P just B is hidden. The children of A are not visited, because A
      // is not in `fathers`.
      for (KEPProductObject* father : fathers)
        if (!whole.count(father))
          for (KEPProductObject* child : father->Children())
            if (!kept.count(child)) done = SetShown(child, false) && done;
      break;
    }
  }
  // One refusal fails the line, but the other changes were still tried and those that succeeded
  // stay. They belong to the step that `step` closes on return.
  if (!done) return run.Fail("every object changed", "the product services refused a change");
  return Outcome::Passed;
}

// What a person does, in the order `help` lists it.
/// Changes the 3D view's state and counts the change, so that the window follows it.
template <typename Change>
Outcome ChangeView(ActionRun& run, Change change) {
  // The change is made first and counted after it. A row that alters `now` has to come through
  // here, because the count is how the window learns of it; setting the state to what it already
  // was counts as well.
  SessionView& view = run.Host().View();
  change(view.now);
  ++view.changes;
  return Outcome::Passed;
}

// The named view and a camera placed by hand exclude each other. This drops the camera when it
// sets a name, and `view camera` clears the name when it sets a camera.
Outcome TurnView(ActionRun& run, const char* standard) {
  return ChangeView(run, [standard](ViewState& v) {
    v.standard = standard;
    v.camera.reset();
  });
}

/// Isolates (hides the others) or ghosts (draws them see-through) the step's paths.
Outcome Focus(ActionRun& run, bool ghost) {
  // The paths are copied into strings because the view's state outlives the line, whose words are
  // only views of its text. They can be moved on below because ChangeView calls the change exactly
  // once.
  std::vector<std::string> paths = run.Step().ArgStrings();
  return ChangeView(run, [&](ViewState& v) {
    v.focus = std::move(paths);
    v.ghost = ghost;
  });
}

// `help` lists the rows in this order. A row without `words` takes none, and its whole usage is
// its name, as in "view iso". Otherwise Name() cuts one token from the end for each word: "rename
// PATH NAME" has two words, which leaves "rename". That is why the usage and the words must agree,
// as the checks below the table demand.
constexpr SessionAction kActions[] = {
    {.usage = "load FILE",
     .words = {{File}},
     .what = "adds the product structures and documents of a data file",
     .run =
         [](ActionRun& run) {
           // The word is of kind File, so the file is read before the script runs, and a reading
           // error is reported from the result. That error is tested first, then the absence of
           // data, because the line after them dereferences the data.
           const StepData data = run.LoadData();
           if (data.read.error) return run.Error(data.read.error->Describe());
           if (!data.Data()) return run.Error("no data was read for this line");
           // A clash is a product or document whose name is already loaded. The returned text says
           // which, and an empty optional means that the data was added.
           if (auto clash = AddToSession(*data.Data(), run.Session())) return run.Error(*clash);
           return Outcome::Passed;
         }},
    {.usage = "review FILE",
     .words = {{Word}},
     .what = "opens a review file on top of the products (one step of the history)",
     .run =
         [](ActionRun& run) {
           // The word is of kind Word and not File, so the review is not read ahead: a missing or
           // malformed review file shows only when this line runs. The name is resolved through
           // the file that the line stands in.
           const std::string file = ResolveLoad(std::string(run.File()), run.WordString(0));
           InputResult<Review> review = ReadReview(file);
           if (review.error) return run.Error(review.error->Describe());
           // Opened after the file has been read without error, so an unreadable review begins no
           // step. What ApplyReview changes then becomes a single step, which one `undo` takes
           // back.
           OneStep step(run, "review");
           InputResult<std::size_t> applied = ApplyReview(*review.value, run.Session());
           if (applied.error) return run.Error(file + ": " + applied.error->message);
           return Outcome::Passed;
         }},
    {.usage = "select PATH...",
     .words = {{Path, Many}},
     .what = "sets the current selection (no path: clears it)",
     .run =
         [](ActionRun& run) {
           // Each path is looked up once, by the selection itself.
           std::string unknown;
           if (!run.Session().Picks().Select(run.Step().ArgStrings(), &unknown))
             return run.Error(SessionHost::MissingObject(unknown));
           return Outcome::Passed;
         }},
    {.usage = "start HEADER",
     .words = {{Header}},
     .what = "starts the command of a registered command header",
     .run =
         [](ActionRun& run) {
           // The host's calls of this shape return an error text when they fail and an empty
           // optional when they succeed, so the branch is taken only on failure. The same holds in
           // the rows for starters, choosing and reloading.
           if (auto problem = run.Host().StartHeader(run.WordString(0))) return run.Error(*problem);
           return Outcome::Passed;
         }},
    {.usage = "click-starter NAME",
     .words = {{Starter}},
     .what = "clicks a starter of the menu and toolbar tree",
     .run =
         [](ActionRun& run) {
           if (auto problem = run.Host().ClickStarter(run.WordString(0)))
             return run.Error(*problem);
           return Outcome::Passed;
         }},
    {.usage = "pick PATH",
     .words = {{Path}},
     .what = "picks an object, as a click in the 3D view or the tree",
     .run =
         [](ActionRun& run) {
           const std::string path = run.WordString(0);
           bool found = false;
           // The pick has two answers: `found` tells whether the path names an object, and the
           // result whether an agent took it. An unknown path is an error and must be tested
           // first. A pick that nobody took is something a user can do as well, so it only leaves
           // a note and the line passes.
           const bool taken = run.Session().Picks().Pick(path, &found);
           if (!found) return run.Error(SessionHost::MissingObject(path));
           if (!taken) run.Note("no agent took the pick");
           return Outcome::Passed;
         }},
    {.usage = "pick-nothing",
     .what = "picks in the void (an empty path)",
     .run =
         [](ActionRun& run) {
           // There is no path that could be wrong, so this line does not fail: a pick that no
           // agent takes leaves a note, as in `pick`.
           if (!run.Session().Picks().PickNothing()) run.Note("no agent took the pick");
           return Outcome::Passed;
         }},
    {.usage = "pick-at X Y Z DX DY DZ",
     .words = {{Number}, {Number}, {Number}, {Number}, {Number}, {Number}},
     .what = "picks what a ray from X Y Z along DX DY DZ meets first (product coordinates)",
     .run =
         [](ActionRun& run) {
           // The parser has checked that every word is a number.
           KEPVector3 origin{};
           KEPVector3 direction{};
           // The first three words are the origin and the next three the direction: for i = 1 the
           // loop reads word 1 as Y and word 4 as DY.
           for (std::size_t i = 0; i < 3; ++i) {
             // strtod needs text that ends in a null character, which WordString gives as a string
             // of its own and a view of the line does not. The temporary lives until the
             // conversion is done.
             origin[i] = std::strtod(run.WordString(i).c_str(), nullptr);
             direction[i] = std::strtod(run.WordString(i + 3).c_str(), nullptr);
           }
           // The parser judges each number alone and cannot see that three valid zeros give no
           // direction. The test comes before the pick, so nothing has been picked when the line
           // ends in this error.
           if (direction == KEPVector3{})
             return run.Error("expected a direction DX DY DZ other than 0 0 0");
           std::string hit;
           const bool taken = run.Session().Picks().PickAt(origin, direction, &hit);
           // What the ray met is noted in both cases, since the line names no object itself and
           // the transcript would not show it otherwise. An empty `hit` means that it met nothing,
           // which still passes.
           run.Note(hit.empty() ? "the ray meets nothing: a pick in the void"
                                : "the ray meets " + hit);
           if (!taken) run.Note("no agent took the pick");
           return Outcome::Passed;
         }},
    {.usage = "set FIELD VALUE",
     .words = {{Field}, {FieldValue}},
     .what = "sets a field of the dialog shown, as the user would",
     .run =
         [](ActionRun& run) {
           const std::string field = run.WordString(0);
           // The field is looked for before it is set so that the two cases stay apart: a field
           // that is not shown is a failure, with the text of what is missing, while a value that
           // the dialog refuses is an error.
           if (!run.Session().Dialogs().ShownField(field))
             return run.Fail("a dialog shown with a field " + Quoted(field),
                             run.Session().Dialogs().DescribeMissingField(field));
           if (auto refused = run.Session().Dialogs().SetField(field, run.WordString(1)))
             return run.Error(*refused);
           return Outcome::Passed;
         }},
    {.usage = "ok",
     .what = "presses OK in the classic dialog shown",
     .run =
         [](ActionRun& run) {
           if (run.Session().Dialogs().PressOK()) return Outcome::Passed;
           return run.Fail("a classic dialog shown, to press OK in",
                           "no classic dialog is shown" + WhatIsShown(run, false));
         }},
    {.usage = "cancel",
     .what = "presses Cancel in the classic dialog shown",
     .run =
         [](ActionRun& run) {
           // The flag true asks WhatIsShown for advice on cancelling, so the failure may name the
           // running command and suggest `escape`. The `ok` row passes false and gets no such
           // advice.
           if (run.Session().Dialogs().PressCancel()) return Outcome::Passed;
           return run.Fail("a classic dialog shown, to press Cancel in",
                           "no classic dialog is shown" + WhatIsShown(run, true));
         }},
    {.usage = "close",
     .what = "closes the window of the dialog shown",
     .run =
         [](ActionRun& run) {
           // The frame is tried only when CloseWindow found nothing to close, so one line closes
           // at most one dialog. Reaching the failure means that both calls found none.
           if (run.Session().Dialogs().CloseWindow() || run.Session().Dialogs().CloseFrame())
             return Outcome::Passed;
           return run.Fail("a dialog shown, to close", "no dialog is shown");
         }},
    {.usage = "click BUTTON",
     .words = {{Word}},
     .what = "clicks a named button of the dialog frame shown",
     .run =
         [](ActionRun& run) {
           KEPHostSession& session = run.Session();
           const std::string name = run.WordString(0);
           const KEPVidFraWindow* frame = session.Dialogs().ShownFrame();
           // Whether the button is answered and what the frame is called are taken before the
           // click, because what the click runs can change what is shown. With no frame,
           // `answered` is false and the name is empty.
           const bool answered = frame && IsButtonAnswered(*frame, name);
           const std::string frameName = frame ? frame->Name().Text() : std::string();
           // A click that succeeds can still have reached no command. The line passes then, since
           // the button was there to click, but a note says that nothing came of it. The frame is
           // used again only after a click that failed.
           if (session.Dialogs().ClickButton(name)) {
             // Nothing ran, so what waited before the click still waits.
             if (const KEPCommand* waiting = session.Running(); !answered)
               run.Note(UnansweredClick(
                   name, frameName, waiting,
                   waiting ? run.Recorder().InstanceName(*waiting) : std::string()));
             return Outcome::Passed;
           }
           return run.Fail(
               "a dialog frame shown with a button " + Quoted(name),
               frame ? DescribeMissingButton(*frame, name) : "no dialog frame is shown");
         }},
    {.usage = "choose DOC...",
     .words = {{Document, OneOrMore}},
     .what = "chooses documents by name in the open chooser",
     .run =
         [](ActionRun& run) {
           // All names are looked up before the chooser is touched, so one unknown name means that
           // none is chosen. It is an error, being a mistake in the script, while a refusal by the
           // chooser below is a failure of what the session shows.
           for (const std::string_view name : run.Step().args)
             if (auto missing = run.Host().UnknownDocument(std::string(name)))
               return run.Error(*missing);
           if (auto problem = run.Host().Choose(run.Step().ArgStrings()))
             return run.Fail("documents of the open chooser", *problem);
           return Outcome::Passed;
         }},
    {.usage = "chooser ok|cancel",
     .words = {{Choice}},
     .what = "confirms or cancels the open chooser",
     .run =
         [](ActionRun& run) {
           // The parser lets only the sub-words of the usage through, so a word other than "ok"
           // can only be "cancel". A third sub-word added to the usage would silently cancel here
           // until this line changes.
           if (run.Word(0) == "ok" ? run.Host().ChooserOk() : run.Host().ChooserCancel())
             return Outcome::Passed;
           return run.Fail("an open chooser", "no chooser is open");
         }},
    {.usage = "compare on|off",
     .words = {{Choice}},
     .what = "opens or closes the compare viewer",
     .run =
         [](ActionRun& run) {
           run.Host().SetCompare(run.Word(0) == "on");
           return Outcome::Passed;
         }},
    // The 3D view as session state (ViewState.h): each row changes what the host keeps, and the
    // window follows it.
    {.usage = "view iso",
     .what = "turns the 3D view to the isometric view (from the front, right and above), "
             "everything shown in sight",
     .run = [](ActionRun& run) { return TurnView(run, "iso"); }},
    {.usage = "view front",
     .what = "turns the 3D view to look along +Y (X right, Z up), everything shown in sight",
     .run = [](ActionRun& run) { return TurnView(run, "front"); }},
    {.usage = "view back",
     .what = "turns the 3D view to look along -Y",
     .run = [](ActionRun& run) { return TurnView(run, "back"); }},
    {.usage = "view left",
     .what = "turns the 3D view to look along +X, from the left",
     .run = [](ActionRun& run) { return TurnView(run, "left"); }},
    {.usage = "view right",
     .what = "turns the 3D view to look along -X, from the right",
     .run = [](ActionRun& run) { return TurnView(run, "right"); }},
    {.usage = "view top",
     .what = "turns the 3D view to look down along -Z (X right, Y up)",
     .run = [](ActionRun& run) { return TurnView(run, "top"); }},
    {.usage = "view bottom",
     .what = "turns the 3D view to look up along +Z",
     .run = [](ActionRun& run) { return TurnView(run, "bottom"); }},
    {.usage = "view camera YAW PITCH X Y Z DISTANCE",
     .words = {{Number}, {Number}, {Number}, {Number}, {Number}, {Number}},
     .what = "puts the 3D view's camera where the person left it: turned by YAW and PITCH "
             "(radians), looking at X Y Z from DISTANCE",
     .run =
         [](ActionRun& run) {
           // The numbers keep the order of the usage: yaw and pitch at 0 and 1, the point looked
           // at from 2 to 4, the distance at 5.
           std::array<double, 6> camera{};
           for (std::size_t i = 0; i < 6; ++i)
             camera[i] = std::strtod(run.WordString(i).c_str(), nullptr);
           // Written as "not above 0" so that a NaN would be refused along with zero and negative
           // distances. It stands before ChangeView, so a refused line leaves the view and its
           // count alone.
           if (!(camera[5] > 0)) return run.Error("view camera takes a DISTANCE above 0");
           return ChangeView(run, [&](ViewState& v) {
             v.camera = camera;
             v.standard.clear();
           });
         }},
    {.usage = "view perspective on|off",
     .words = {{Choice}},
     .what = "draws the 3D view in perspective, or orthographically",
     .run =
         [](ActionRun& run) {
           const bool on = run.Word(0) == "on";
           return ChangeView(run, [on](ViewState& v) { v.perspective = on; });
         }},
    {.usage = "view section x|y|z|-x|-y|-z|off [OFFSET]",
     .words = {{Choice}, {Number, Optional}},
     .what = "cuts away what lies before OFFSET along the axis (x: where x < OFFSET; -x: where x > "
             "OFFSET), or takes the cut away",
     .run =
         [](ActionRun& run) {
           const std::string axis = run.WordString(0);
           // Whether OFFSET is needed depends on the axis, which the row cannot express: to the
           // parser one or two words are right. So `view section off 3` and `view section x` both
           // get as far as this code and are refused here.
           if (axis == "off") {
             if (run.WordCount() > 1) return run.Error("view section off takes no OFFSET");
             // An empty axis means no cut. The offset keeps its last value, which does no harm
             // because setting an axis again always sets an offset with it.
             return ChangeView(run, [](ViewState& v) { v.sectionAxis.clear(); });
           }
           if (run.WordCount() < 2)
             return run.Error("view section " + axis + " takes an OFFSET, a number");
           const double offset = std::strtod(run.WordString(1).c_str(), nullptr);
           return ChangeView(run, [&](ViewState& v) {
             v.sectionAxis = axis;
             v.sectionOffset = offset;
           });
         }},
    {.usage = "view isolate PATH...",
     .words = {{Path, Many}},
     .what = "shows only these objects in the 3D view (no path: all again)",
     .run = [](ActionRun& run) { return Focus(run, false); }},
    {.usage = "view ghost PATH...",
     .words = {{Path, Many}},
     .what = "draws the parts other than these objects see-through (no path: all opaque again)",
     .run = [](ActionRun& run) { return Focus(run, true); }},
    {.usage = "view save NAME",
     .words = {{Word}},
     .what = "saves the 3D view as it is (camera, projection, section, isolation) under NAME",
     .run =
         [](ActionRun& run) {
           // Saving copies the state and leaves `now` alone, so it does not go through ChangeView
           // and the window has nothing to follow. A name used before is overwritten.
           SessionView& view = run.Host().View();
           view.saved[run.WordString(0)] = view.now;
           return Outcome::Passed;
         }},
    {.usage = "view restore NAME",
     .words = {{Word}},
     .what = "puts the 3D view back as it was saved under NAME",
     .run =
         [](ActionRun& run) {
           const SessionView& view = run.Host().View();
           const auto it = view.saved.find(run.WordString(0));
           if (it == view.saved.end()) {
             // A mistyped name is the likely cause, so the failure lists the names that were
             // saved, or "none".
             std::vector<std::string> names;
             for (const auto& [name, state] : view.saved) names.push_back(name);
             return run.Fail("a view saved as " + Quoted(run.WordString(0)),
                             "saved: " + Listed(names, "none"));
           }
           // The whole state is put back as one counted change, replacing whatever was set since.
           // The saved view stays under its name and can be restored again.
           const ViewState saved = it->second;
           return ChangeView(run, [&](ViewState& v) { v = saved; });
         }},
    {.usage = "deactivate",
     .what = "suspends the running command, as a shared command would",
     .run =
         [](ActionRun& run) {
           if (!run.Session().Running())
             return run.Fail("a running command to deactivate", "no command is running");
           run.Session().DeactivateRunning();
           return Outcome::Passed;
         }},
    {.usage = "resume",
     .what = "activates the suspended command again",
     .run =
         [](ActionRun& run) {
           KEPHostSession& session = run.Session();
           // The order of the two tests matters: with nothing suspended the line ends here, so the
           // text of the next failure can dereference Suspended().
           if (!session.Suspended())
             return run.Fail("a suspended command to resume",
                             "no command is suspended (one that deactivate suspends is activated "
                             "again at the end of that action, when nothing else runs)");
           // A suspended command cannot be resumed over one that runs. The text names both, so
           // that the reader sees which command has to end first.
           if (const KEPCommand* running = session.Running())
             return run.Fail("a suspended command to resume, and none running",
                             "the command " + run.Recorder().InstanceName(*running) + " runs; " +
                                 run.Recorder().InstanceName(*session.Suspended()) +
                                 " resumes once it has ended (escape cancels it)");
           session.ResumeRunning();
           return Outcome::Passed;
         }},
    {.usage = "escape",
     .what = "presses Esc: the engine cancels the running command",
     .run =
         [](ActionRun& run) {
           // Esc with nothing running does nothing, in an application as here: no failure.
           if (!run.Session().Running()) run.Note("no command is running");
           // Called whether or not a command runs; the note above is the only difference, and the
           // line passes in both cases.
           run.Session().CancelRunning();
           return Outcome::Passed;
         }},
    {.usage = "reload",
     .what = "loads the plugins afresh (rebuilt) and registers them again: the running command "
             "ends first, the products, the selection and the history stay",
     .run =
         [](ActionRun& run) {
           if (auto problem = run.Host().Reload()) return run.Error(*problem);
           std::string names;
           // A plugin is listed by its name, or by its path when it has no name. A record with
           // neither is left out of the list but is still part of the count below.
           for (const PluginRecord& record : run.Host().Plugins())
             if (!record.name.empty() || !record.path.empty())
               names +=
                   (names.empty() ? "" : ", ") + (record.name.empty() ? record.path : record.name);
           const std::size_t count = run.Host().Plugins().size();
           run.Note("reloaded " + std::to_string(count) +
                    (count == 1 ? " plugin (" : " plugins (") + names +
                    "); the products, the selection and the history are kept");
           return Outcome::Passed;
         }},
    {.usage = "menu",
     .what = "prints the menu and toolbar tree",
     .aid = true,
     .run =
         [](ActionRun& run) {
           // As an aid, this row does not become the last action: an `expect message` written
           // after `menu` still judges the action before it. The tree is given as a note, and
           // nothing in the session changes.
           run.Note("menu and toolbar:\n" + run.Host().Menu());
           return Outcome::Passed;
         }},
    {.usage = "tree",
     .what = "prints the product structures, as the tree of the navigator shows them",
     .aid = true,
     .run =
         [](ActionRun& run) {
           run.Note("product structures:\n" + run.Host().Tree());
           return Outcome::Passed;
         }},
    {.usage = "undo",
     .what = "takes back what the last command changed (one step of the history)",
     .run =
         [](ActionRun& run) {
           // The history answers with its reason when there is no step to take back, and the line
           // then fails with that reason. An empty optional means that the step was undone.
           if (auto refused = run.Session().History().Undo())
             return run.Fail("a step to undo", *refused);
           return Outcome::Passed;
         }},
    {.usage = "redo",
     .what = "makes the step undone last again",
     .run =
         [](ActionRun& run) {
           if (auto refused = run.Session().History().Redo())
             return run.Fail("a step to redo", *refused);
           return Outcome::Passed;
         }},
    {.usage = "hide PATH...",
     .words = {{Path, OneOrMore}},
     .what = "hides objects, as the tree's check box or its menu would (one step of the history)",
     .run = [](ActionRun& run) { return ChangeVisibility(run, Visibility::Hide); }},
    {.usage = "show PATH...",
     .words = {{Path, OneOrMore}},
     .what = "shows objects again (one step of the history)",
     .run = [](ActionRun& run) { return ChangeVisibility(run, Visibility::Show); }},
    {.usage = "show-only PATH...",
     .words = {{Path, OneOrMore}},
     .what = "shows these objects and their fathers and hides everything else beside them",
     .run = [](ActionRun& run) { return ChangeVisibility(run, Visibility::ShowOnly); }},
    {.usage = "show-all",
     .what = "shows every object of every product structure (one step of the history)",
     .run = [](ActionRun& run) { return ChangeVisibility(run, Visibility::ShowAll); }},
    {.usage = "rename PATH NAME",
     .words = {{Path}, {NewName}},
     .what = "renames an object, as an edit of its name in the property panel would",
     .run =
         [](ActionRun& run) {
           KEPProductObject* object = run.Session().Model().FindObject(run.WordString(0));
           if (object == nullptr) return run.Error(SessionHost::MissingObject(run.WordString(0)));
           const std::string name = run.WordString(1);
           // A '/' inside a name would read as a separator in the object's path. An empty name
           // does not get here, because a word of kind NewName may not be empty. Both this test
           // and the lookup come before the step is opened.
           if (name.find('/') != std::string::npos)
             return run.Error("expected a name without '/', got " + Quoted(name));
           OneStep step(run, "rename");
           if (FAILED(KEPProductServices::Rename(object, name)))
             return run.Fail("a name that no object beside it has", Quoted(name) + " is taken");
           return Outcome::Passed;
         }},
    {.usage = "set-property PATH NAME VALUE",
     .words = {{Path}, {Word}, {Text}},
     .what = "sets a property of an object, as an edit in the property panel would",
     .run =
         [](ActionRun& run) {
           KEPProductObject* object = run.Session().Model().FindObject(run.WordString(0));
           if (object == nullptr) return run.Error(SessionHost::MissingObject(run.WordString(0)));
           // The value is of kind Text, so an empty one is passed on like any other. The step is
           // opened once the object is known to exist.
           OneStep step(run, "set-property");
           if (FAILED(
                   KEPProductServices::SetProperty(object, run.WordString(1), run.WordString(2))))
             return run.Fail("the property set", "the product services refused it");
           return Outcome::Passed;
         }},

    // What the person sees: the expectations.
    {.usage = "expect message TEXT",
     .words = {{Text}},
     .what = "the last action showed a box with this text",
     .run =
         [](ActionRun& run) {
           // One box with exactly this text is enough, even if the action showed others. Part of a
           // text does not match, and a failure lists every box that the last action showed.
           const bool shown = std::any_of(
               run.LastAction().begin(), run.LastAction().end(),
               [&](const Event& e) { return e.kind == EventKind::Box && e.text == run.Word(0); });
           if (shown) return Outcome::Passed;
           return run.Fail("a message box " + Quoted(run.Word(0)),
                           Listed(Told(run, EventKind::Box), "no message box"));
         }},
    {.usage = "expect no-message",
     .what = "the last action showed no box",
     .run =
         [](ActionRun& run) {
           if (!AnyBox(run)) return Outcome::Passed;
           // A box was found to get here, so the list is not empty and its fallback text is not
           // used.
           return run.Fail("no message box", Listed(Told(run, EventKind::Box), ""));
         }},
    {.usage = "expect hook NAME [ARG...]",
     .words = {{Text}, {Text, Many}},
     .what = "the last action called this hook (with these arguments, when given)",
     .run =
         [](ActionRun& run) {
           if (HookCalled(run)) return Outcome::Passed;
           std::string wanted = run.WordString(0);
           // Builds the wanted call piece by piece: for the words Save, a and b, the first
           // argument adds "(a", the second ", b", and the line after the loop closes it to
           // "Save(a, b)". The name alone stays without brackets, because then the arguments were
           // not asked for.
           for (std::size_t i = 1; i < run.WordCount(); ++i)
             wanted.append(i > 1 ? ", " : "(").append(run.Word(i));
           if (run.WordCount() > 1) wanted += ")";
           return run.Fail("the hook " + wanted,
                           Listed(Told(run, EventKind::Hook), "no hook was called"));
         }},
    {.usage = "expect no-hook NAME",
     .words = {{Text}},
     .what = "the last action did not call this hook",
     .run =
         [](ActionRun& run) {
           if (!HookCalled(run)) return Outcome::Passed;
           return run.Fail("no call of " + run.WordString(0),
                           Listed(Told(run, EventKind::Hook), ""));
         }},
    {.usage = "expect ended",
     .what = "no command is running",
     .run =
         [](ActionRun& run) {
           // Unlike the expectations on boxes and hooks, this looks at the session as it is now
           // and not at the events of the last action. It asks for the running command only, not
           // for a suspended one.
           const KEPCommand* running = run.Session().Running();
           if (running == nullptr) return Outcome::Passed;
           return run.Fail("no command running",
                           "the command " + run.Recorder().InstanceName(*running) + " still runs");
         }},
    {.usage = "expect waiting",
     .what = "a command is running and waits for the user",
     .run =
         [](ActionRun& run) {
           if (run.Session().Running()) return Outcome::Passed;
           return run.Fail("a command waiting for the user", "no command is running");
         }},
    {.usage = "expect dialog NAME",
     .words = {{Word}},
     .what = "a dialog of this name is shown",
     .run =
         [](ActionRun& run) {
           const std::vector<std::string> shown = run.Recorder().ShownDialogs();
           if (std::find(shown.begin(), shown.end(), run.Word(0)) != shown.end())
             return Outcome::Passed;
           return run.Fail("a dialog " + Quoted(run.Word(0)) + " shown",
                           Listed(shown, "no dialog is shown"));
         }},
    {.usage = "expect no-dialog [NAME]",
     .words = {{Word, Optional}},
     .what = "no dialog of this name is shown (no name: no dialog at all)",
     .run =
         [](ActionRun& run) {
           const std::vector<std::string> shown = run.Recorder().ShownDialogs();
           // Without a name, one dialog shown is enough to fail; with a name, other dialogs may be
           // open. In both failures at least one dialog is shown, so the list has an entry.
           if (run.WordCount() == 0) {
             if (shown.empty()) return Outcome::Passed;
             return run.Fail("no dialog shown", Listed(shown, ""));
           }
           if (std::find(shown.begin(), shown.end(), run.Word(0)) == shown.end())
             return Outcome::Passed;
           return run.Fail("no dialog " + Quoted(run.Word(0)) + " shown", Listed(shown, ""));
         }},
    {.usage = "expect field FIELD VALUE",
     .words = {{Field}, {FieldValue}},
     .what = "a field of a dialog shown has this value",
     .run =
         [](ActionRun& run) {
           const std::string name = run.WordString(0);
           const KEPDialogField* field = run.Session().Dialogs().ShownField(name);
           // A field that is not shown and a field with another value fail with different texts.
           // The test also has to come before the value is read.
           if (field == nullptr)
             return run.Fail("a field " + Quoted(name) + " of a dialog shown",
                             run.Session().Dialogs().DescribeMissingField(name));
           // The values are compared as text: a field that holds "5.0" does not match an expected
           // "5".
           if (field->Value() == run.Word(1)) return Outcome::Passed;
           return run.Fail("the field " + Quoted(name) + " to be " + Quoted(run.Word(1)),
                           Quoted(field->Value()));
         }},
    {.usage = "expect object PATH",
     .words = {{MadePath}},
     .what = "an object of this path exists",
     .run =
         [](ActionRun& run) {
           // OnObject has already failed the line when nothing has this path, so there is nothing
           // left to judge and the object passes as it is.
           return OnObject(run, [](const KEPProductObject&) { return Outcome::Passed; });
         }},
    {.usage = "expect no-object PATH",
     .words = {{AnyPath}},
     .what = "no object has this path (it was renamed, or never loaded)",
     .run =
         [](ActionRun& run) {
           // This does not go through OnObject, which fails when the object is missing: here the
           // missing object is what passes.
           const KEPProductObject* object = run.Session().Model().FindObject(run.WordString(0));
           if (object == nullptr) return Outcome::Passed;
           return run.Fail("no object " + Quoted(run.Word(0)),
                           "there is such an object, of type " + object->Type());
         }},
    {.usage = "expect hidden PATH",
     .words = {{Path}},
     .what = "the object is hidden (it or a father is)",
     .run =
         [](ActionRun& run) {
           return OnObject(run, [&](const KEPProductObject& object) {
             // IsSeen takes the fathers into account, so an object whose own flag is on still
             // counts as hidden when a father is hidden.
             if (!object.IsSeen()) return Outcome::Passed;
             return run.Fail(Quoted(run.Word(0)) + " hidden", "it is visible");
           });
         }},
    {.usage = "expect visible PATH [yes|no]",
     .words = {{Path}, {Choice, Optional}},
     .what = "the object is seen (it and its fathers are), or with no: is not",
     .run =
         [](ActionRun& run) {
           return OnObject(run, [&](const KEPProductObject& object) {
             // A missing second word means yes. With `no` the wanted state is false, and the line
             // then judges just as `expect hidden` does.
             const bool seen = run.WordCount() < 2 || run.Word(1) == "yes";
             if (object.IsSeen() == seen) return Outcome::Passed;
             if (!seen) return run.Fail(Quoted(run.Word(0)) + " hidden", "it is visible");
             // The object is known not to be seen here. If its own flag is on nevertheless, the
             // cause must lie above it, and the failure sends the reader to a father instead of to
             // the object.
             return run.Fail(Quoted(run.Word(0)) + " visible",
                             object.IsVisible() ? "a father of it is hidden" : "it is hidden");
           });
         }},
    {.usage = "expect property PATH NAME VALUE",
     .words = {{Path}, {Word}, {Text}},
     .what = "the object's property has this value",
     .run =
         [](ActionRun& run) {
           return OnObject(run, [&](const KEPProductObject& object) {
             // The pointer keeps two cases apart: null means that the object has no such property,
             // while a property with an empty value is found and can match an expected empty text.
             const std::string* value = object.FindProperty(run.WordString(1));
             if (value && *value == run.Word(2)) return Outcome::Passed;
             return run.Fail(
                 "the property " + Quoted(run.Word(1)) + " to be " + Quoted(run.Word(2)),
                 value ? Quoted(*value) : "the object has no such property");
           });
         }},
    {.usage = "expect no-property PATH NAME",
     .words = {{Path}, {Word}},
     .what = "the object has no property of this name",
     .run =
         [](ActionRun& run) {
           return OnObject(run, [&](const KEPProductObject& object) {
             const std::string* value = object.FindProperty(run.WordString(1));
             // Only the absence of the property passes. One that exists with an empty value fails
             // the line.
             if (value == nullptr) return Outcome::Passed;
             return run.Fail("no property " + Quoted(run.Word(1)), "it is " + Quoted(*value));
           });
         }},
    {.usage = "expect note PATH TEXT",
     .words = {{Path}, {Word}},
     .what = "the object has a note with this text",
     .run =
         [](ActionRun& run) {
           return OnObject(run, [&](const KEPProductObject& object) {
             const auto& notes = object.Notes();
             // The whole text of a note must match, and one matching note is enough.
             if (std::find(notes.begin(), notes.end(), run.Word(1)) != notes.end())
               return Outcome::Passed;
             std::vector<std::string> quoted;
             for (const auto& n : notes) quoted.push_back(Quoted(n));
             return run.Fail("a note " + Quoted(run.Word(1)), Listed(quoted, "no notes"));
           });
         }},
    {.usage = "expect name PATH NAME",
     .words = {{Path}, {Word}},
     .what = "the object that the data loaded at PATH is named NAME now (renames followed)",
     .run =
         [](ActionRun& run) {
           const std::string_view path = run.Word(0);
           // Looked up by the path at which the data loaded the object and not by its present one.
           // After `rename P/A B`, the line `expect name P/A B` therefore still finds the object,
           // where a lookup of P/A by present path would not.
           const KEPProductObject* object = ObjectLoadedAt(run.Session(), path);
           if (object == nullptr)
             return run.Fail("an object loaded at " + Quoted(path),
                             "the data loaded no object there");
           if (object->Name() == run.Word(1)) return Outcome::Passed;
           // The present path is given beside the name, because the path on the line may no longer
           // lead to the object.
           return run.Fail(
               Quoted(path) + " to be named " + Quoted(run.Word(1)),
               "it is named " + Quoted(object->Name()) + ", at " + Quoted(object->Path()));
         }},
};

// --- The table's own rules, checked as it compiles ---------------------------------------------

constexpr bool IsGroupWord(std::string_view word) {
  for (const ActionGroup& g : kActionGroups)
    if (g.word == word) return true;
  return false;
}

/// A name of one word, or of a group's word and one more.
constexpr bool NameIsWellFormed(const SessionAction& row) {
  const std::string_view name = row.Name();
  if (name.empty()) return false;
  const std::size_t blank = name.find(' ');
  // A name of one word must not be a group's word: "pick" is accepted, while "expect" alone would
  // clash with the lines that begin a group.
  if (blank == std::string_view::npos) return !IsGroupWord(name);
  // With a blank in it, the name must start with a group's word and have one more: "view iso" is
  // accepted, "open file" is refused for its first word and "expect hook now" for its third.
  return IsGroupWord(name.substr(0, blank)) && name.find(' ', blank + 1) == std::string_view::npos;
}

/// A token for each word, written as its kind and count say: sub-words `a|b` for a choice and for
/// nothing else, `[...]` around an optional word, `...` after a repeated one.
constexpr bool WordsAreWellFormed(const SessionAction& row) {
  // "view save NAME" has two blanks: one within the name and one for its word. The test comes
  // before the loop because Token(i) relies on a token for each word. A usage with a token too
  // many keeps the surplus in its name, where NameIsWellFormed refuses it: "pick PATH" without
  // words would be named "pick PATH".
  if (std::count(row.usage.begin(), row.usage.end(), ' ') !=
      static_cast<std::ptrdiff_t>(std::count(row.Name().begin(), row.Name().end(), ' ') +
                                  row.words.size()))
    return false;
  bool optionalSeen = false;
  for (std::size_t i = 0; i < row.words.size(); ++i) {
    const ActionWord& word = row.words[i];
    const std::string_view token = row.Token(i);
    const bool last = i + 1 == row.words.size();
    const bool repeats = word.times == Many || word.times == OneOrMore;
    // The test works both ways: a choice must write its sub-words with '|', since EachChoice
    // splits the token there, and a word of another kind must not contain one.
    if (token.empty() || (word.kind == Choice) != (token.find('|') != std::string_view::npos))
      return false;
    if (repeats != token.ends_with("...") && repeats != token.ends_with("...]")) return false;
    // Brackets promise that the word may be left out, so they go with Optional and Many. A
    // OneOrMore word is written without them, as in "hide PATH...".
    if (token.starts_with('[') && word.times != Optional && word.times != Many) return false;
    // What a word of a line means is told by its position alone, so a word that may be missing or
    // repeated cannot stand before a required one: the words after it would shift. In "view
    // section x|y|z|-x|-y|-z|off [OFFSET]" the optional word comes last.
    if ((repeats && !last) || (optionalSeen && word.times == One)) return false;
    // LoadsData looks only at the first word, so a file named further on would not be read before
    // the run.
    if (word.kind == File && i != 0) return false;
    optionalSeen = optionalSeen || word.times != One;
  }
  return true;
}

constexpr bool TableIsWellFormed() {
  for (std::size_t i = 0; i < std::size(kActions); ++i) {
    const SessionAction& row = kActions[i];
    if (row.what.empty() || !NameIsWellFormed(row) || !WordsAreWellFormed(row)) return false;
    // Each row is compared with the rows before it, so each pair is compared once. The names are
    // compared and not the usages: two rows that differ only in their words would still be the
    // same action to a line.
    for (std::size_t k = 0; k < i; ++k)
      if (kActions[k].Name() == row.Name()) return false;
  }
  return true;
}

// The table is a constant, so the check runs while this file is compiled and costs nothing at run
// time. It gives one answer for the whole table and does not say which row is wrong.
static_assert(TableIsWellFormed(),
              "each row of the session language needs a line of what it does, a name of one word "
              "(or a group's word and one more) that no other row has, and a token in its usage "
              "for each word, written as the word's kind and count say (a file first)");

// Every line that a front end builds (ActionLine.h) is a line of a row here. One assertion for
// each, so that the compiler names the shape that does not fit (ShapeFits<N>: kLineShapes[N]).
template <std::size_t N>
constexpr bool ShapeFits() {
  // N is a template parameter because a static_assert needs a constant, and because the compiler
  // then writes the number of the shape in its message. A function argument would give neither.
  static_assert(ShapeFitsRows(kLineShapes[N], kActions),
                "a shape of ActionLine.h names no row here, offers a word that its row does not "
                "take, or gives it too few or too many words");
  return true;
}
template <std::size_t... N>
constexpr bool ShapesFit(std::index_sequence<N...>) {
  // The fold instantiates ShapeFits for each index, and the assertion inside each instance does
  // the checking. The value is true whenever the code compiles.
  return (ShapeFits<N>() && ...);
}
static_assert(ShapesFit(std::make_index_sequence<std::size(kLineShapes)>()));

}  // namespace

// The span refers to a constant array that lives as long as the program, so callers may keep it,
// as well as pointers to its rows.
std::span<const SessionAction> SessionActions() { return kActions; }

}  // namespace kepnav
