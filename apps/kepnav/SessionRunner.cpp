#include "SessionRunner.h"

#include "FrameButtons.h"
#include "KEPCommandEngine.h"
#include "KEPDialogField.h"
#include "KEPHostSession.h"
#include "KEPProductChange.h"
#include "KEPProductObject.h"
#include "KEPVALGenericCmd_MultipleSelAndDlgThenOperation.h"
#include "KEPVidFraWindow.h"
#include "Quoting.h"
#include "SessionHost.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <unordered_map>

namespace kepnav {
namespace {

std::string Listed(const std::vector<std::string>& items, const std::string& none) {
  if (items.empty()) return none;
  std::string text;
  for (const auto& i : items) text += (text.empty() ? "" : "; ") + i;
  return text;
}

/// The note of a click that reached no one: the command that waited still waits, for a button that
/// the frame may have under another name (the dialog-frame pattern answers two names exactly).
std::string UnansweredClick(const std::string& button, const std::string& frame,
                            const KEPCommand* waiting, const std::string& waitingName) {
  std::string text = "nothing answers the button " + Quoted(button) + " of " + frame +
                     ": the click changed nothing";
  if (waiting == nullptr) return text;
  text += ", the command " + waitingName + " goes on waiting";
  if (dynamic_cast<const KEPVALGenericCmd_MultipleSelAndDlgThenOperation*>(waiting))
    text += " (it answers the buttons named exactly \"Ok\" and \"Cancel\")";
  return text;
}

std::string HookText(const Event& e) {
  std::string text = e.name + "(";
  for (std::size_t i = 0; i < e.args.size(); ++i) text += (i ? ", " : "") + e.args[i];
  return text + ")";
}

}  // namespace

SessionRunner::SessionRunner(SessionHost& host, DataLookup loads, bool withJournal)
    : _host(host), _loads(std::move(loads)), _recorder(host.Session(), withJournal) {}

Outcome SessionRunner::Error(const SessionStep& step, std::string_view file,
                             const std::string& message, std::vector<Event>& out) {
  out.push_back({.kind = EventKind::Error,
                 .file = file,
                 .line = step.line,
                 .text = std::string(file)
                             .append(":")
                             .append(std::to_string(step.line))
                             .append(": ")
                             .append(message)});
  return Outcome::Error;
}

Outcome SessionRunner::Fail(const SessionStep& step, std::string_view file,
                            const std::string& expected, const std::string& actual,
                            std::vector<Event>& out) {
  out.push_back({.kind = EventKind::Failed,
                 .file = file,
                 .line = step.line,
                 .name = expected,
                 .text = std::string(step.text),
                 .args = {actual}});
  return Outcome::Failed;
}

std::string SessionRunner::WhatIsShown(bool cancelling) const {
  KEPHostSession& session = _host.Session();
  if (const KEPVidFraWindow* frame = session.Dialogs().ShownFrame())
    return "; the dialog frame " + Quoted(frame->JournalName()) +
           " is shown: click one of its buttons (click NAME), or close it";
  if (session.Chooser().Shown())
    return std::string("; the PLM chooser is shown: write ") +
           (cancelling ? "chooser cancel" : "chooser ok");
  if (!cancelling) return {};
  if (const KEPCommand* running = session.Running())
    return "; to cancel the command " + _recorder.InstanceName(*running) +
           " as the Esc key would, write escape";
  return ", and no command is running";
}

void SessionRunner::SetEcho(std::function<void(const Event&)> echo) {
  _echo = echo;
  _recorder.SetEcho(std::move(echo));
}

Outcome SessionRunner::Run(const SessionStep& step, std::string_view file,
                           std::vector<Event>& out) {
  const auto echoFrom = [&](std::size_t from) {
    if (_echo)
      for (std::size_t i = from; i < out.size(); ++i) _echo(out[i]);
  };
  if (IsExpectation(step.action)) {
    const std::size_t first = out.size();
    const Outcome outcome = Judge(step, file, out);
    echoFrom(first);
    return outcome;
  }
  out.push_back(
      {.kind = EventKind::Action, .file = file, .line = step.line, .text = std::string(step.text)});
  echoFrom(out.size() - 1);
  const std::size_t first = out.size();
  std::vector<Event>& caused = _caused;  // echoed as they come
  caused.clear();
  _recorder.Begin(file, step.line, caused);
  Outcome outcome = Act(step, file, out);
  _recorder.End();
  // The engine caught what client code threw during the action and ended its command.
  for (KEPClientException& thrown : _host.Session().Engine().TakeClientExceptions()) {
    out.push_back({.kind = EventKind::Exception,
                   .file = file,
                   .line = step.line,
                   .subject = thrown.command,
                   .name = thrown.ended ? "ended" : "",
                   .text = thrown.what});
    outcome = Worse(outcome, Outcome::Failed);
  }
  // The events the action caused come before the notes the action made of itself.
  out.insert(out.begin() + static_cast<std::ptrdiff_t>(first),
             std::make_move_iterator(caused.begin()), std::make_move_iterator(caused.end()));
  echoFrom(first + caused.size());
  if (step.action != Action::Menu && step.action != Action::Tree) {
    // Expectations judge the message boxes and the hooks of the last action: only those are kept.
    _lastAction.clear();
    for (auto e = out.begin() + static_cast<std::ptrdiff_t>(first); e != out.end(); ++e)
      if (e->kind == EventKind::Box || e->kind == EventKind::Hook) _lastAction.push_back(*e);
  }
  return outcome;
}

Outcome SessionRunner::Act(const SessionStep& step, std::string_view file,
                           std::vector<Event>& out) {
  KEPHostSession& session = _host.Session();
  const auto note = [&](const std::string& text) {
    out.push_back({.kind = EventKind::Note, .file = file, .line = step.line, .text = text});
  };
  switch (step.action) {
    case Action::Load: {
      DataResult data = _loads(step, file);
      if (data.error) return Error(step, file, data.error->Describe(), out);
      if (auto clash = AddToSession(*data.value, session)) return Error(step, file, *clash, out);
      return Outcome::Passed;
    }
    case Action::Select: {
      // Each path is looked up once, by the selection itself.
      std::string unknown;
      if (!session.Picks().Select(step.ArgStrings(), &unknown))
        return Error(step, file, SessionHost::MissingObject(unknown), out);
      return Outcome::Passed;
    }
    case Action::Start:
      if (auto problem = _host.StartHeader(std::string(step.args[0])))
        return Error(step, file, *problem, out);
      return Outcome::Passed;
    case Action::ClickStarter:
      if (auto problem = _host.ClickStarter(std::string(step.args[0])))
        return Error(step, file, *problem, out);
      return Outcome::Passed;
    case Action::Pick: {
      const std::string path(step.args[0]);
      bool found = false;
      const bool taken = session.Picks().Pick(path, &found);
      if (!found) return Error(step, file, SessionHost::MissingObject(path), out);
      if (!taken) note("no agent took the pick");
      return Outcome::Passed;
    }
    case Action::PickNothing:
      if (!session.Picks().PickNothing()) note("no agent took the pick");
      return Outcome::Passed;
    case Action::PickAt: {
      // The parser has checked that every word is a number.
      KEPVector3 origin{};
      KEPVector3 direction{};
      for (std::size_t i = 0; i < 3; ++i) {
        origin[i] = std::strtod(std::string(step.args[i]).c_str(), nullptr);
        direction[i] = std::strtod(std::string(step.args[i + 3]).c_str(), nullptr);
      }
      if (direction == KEPVector3{})
        return Error(step, file, "expected a direction DX DY DZ other than 0 0 0", out);
      std::string hit;
      const bool taken = session.Picks().PickAt(origin, direction, &hit);
      note(hit.empty() ? "the ray meets nothing: a pick in the void" : "the ray meets " + hit);
      if (!taken) note("no agent took the pick");
      return Outcome::Passed;
    }
    case Action::Set: {
      const std::string field(step.args[0]);
      if (!session.Dialogs().ShownField(field))
        return Fail(step, file, "a dialog shown with a field " + Quoted(field),
                    session.Dialogs().DescribeMissingField(field), out);
      if (auto refused = session.Dialogs().SetField(field, std::string(step.args[1])))
        return Error(step, file, *refused, out);
      return Outcome::Passed;
    }
    case Action::Ok:
      if (session.Dialogs().PressOK()) return Outcome::Passed;
      return Fail(step, file, "a classic dialog shown, to press OK in",
                  "no classic dialog is shown" + WhatIsShown(false), out);
    case Action::Cancel:
      if (session.Dialogs().PressCancel()) return Outcome::Passed;
      return Fail(step, file, "a classic dialog shown, to press Cancel in",
                  "no classic dialog is shown" + WhatIsShown(true), out);
    case Action::Close:
      if (session.Dialogs().CloseWindow() || session.Dialogs().CloseFrame()) return Outcome::Passed;
      return Fail(step, file, "a dialog shown, to close", "no dialog is shown", out);
    case Action::Click: {
      const std::string name(step.args[0]);
      const KEPVidFraWindow* frame = session.Dialogs().ShownFrame();
      const bool answered = frame && IsButtonAnswered(*frame, name);
      const std::string frameName = frame ? frame->Name().Text() : std::string();
      if (session.Dialogs().ClickButton(name)) {
        // Nothing ran, so what waited before the click still waits.
        if (const KEPCommand* waiting = session.Running(); !answered)
          note(UnansweredClick(name, frameName, waiting,
                               waiting ? _recorder.InstanceName(*waiting) : std::string()));
        return Outcome::Passed;
      }
      return Fail(step, file, "a dialog frame shown with a button " + Quoted(name),
                  frame ? DescribeMissingButton(*frame, name) : "no dialog frame is shown", out);
    }
    case Action::Choose:
      for (const std::string_view name : step.args)
        if (auto missing = _host.UnknownDocument(std::string(name)))
          return Error(step, file, *missing, out);
      if (auto problem = _host.Choose(step.ArgStrings()))
        return Fail(step, file, "documents of the open chooser", *problem, out);
      return Outcome::Passed;
    case Action::Chooser:
      if (step.args[0] == "ok" ? _host.ChooserOk() : _host.ChooserCancel()) return Outcome::Passed;
      return Fail(step, file, "an open chooser", "no chooser is open", out);
    case Action::Compare:
      _host.SetCompare(step.args[0] == "on");
      return Outcome::Passed;
    case Action::Deactivate:
      if (!session.Running())
        return Fail(step, file, "a running command to deactivate", "no command is running", out);
      session.DeactivateRunning();
      return Outcome::Passed;
    case Action::Resume:
      if (!session.Suspended())
        return Fail(step, file, "a suspended command to resume",
                    "no command is suspended (one that deactivate suspends is activated again at "
                    "the end of that action, when nothing else runs)",
                    out);
      if (const KEPCommand* running = session.Running())
        return Fail(step, file, "a suspended command to resume, and none running",
                    "the command " + _recorder.InstanceName(*running) + " runs; " +
                        _recorder.InstanceName(*session.Suspended()) +
                        " resumes once it has ended (escape cancels it)",
                    out);
      session.ResumeRunning();
      return Outcome::Passed;
    case Action::Escape:
      // Esc with nothing running does nothing, in an application as here: no failure.
      if (!session.Running()) note("no command is running");
      session.CancelRunning();
      return Outcome::Passed;
    case Action::Menu:
      note("menu and toolbar:\n" + _host.Menu());
      return Outcome::Passed;
    case Action::Tree:
      note("product structures:\n" + _host.Tree());
      return Outcome::Passed;
    case Action::Undo:
    case Action::Redo:
      if (auto refused =
              step.action == Action::Undo ? session.History().Undo() : session.History().Redo())
        return Fail(step, file, std::string("a step to ").append(step.text), *refused, out);
      return Outcome::Passed;
    default:
      return Error(step, file, "not an action", out);
  }
}

Outcome SessionRunner::Judge(const SessionStep& step, std::string_view file,
                             std::vector<Event>& out) {
  // What the last action showed, made only for the text of a failure.
  const auto told = [&](EventKind kind) {
    std::vector<std::string> texts;
    for (const Event& e : _lastAction)
      if (e.kind == kind) texts.push_back(kind == EventKind::Box ? Quoted(e.text) : HookText(e));
    return texts;
  };
  const auto anyBox = [&] {
    return std::any_of(_lastAction.begin(), _lastAction.end(),
                       [](const Event& e) { return e.kind == EventKind::Box; });
  };
  const auto matchesHook = [&](const Event& e) {
    if (e.kind != EventKind::Hook || e.name != step.args[0]) return false;
    if (step.args.size() == 1) return true;
    return std::equal(step.args.begin() + 1, step.args.end(), e.args.begin(), e.args.end());
  };
  const auto passed = [&] {
    out.push_back({.kind = EventKind::Passed,
                   .file = file,
                   .line = step.line,
                   .text = std::string(step.text)});
    return Outcome::Passed;
  };
  const bool running = _host.Session().Running() != nullptr;
  switch (step.action) {
    case Action::ExpectMessage: {
      const bool shown = std::any_of(_lastAction.begin(), _lastAction.end(), [&](const Event& e) {
        return e.kind == EventKind::Box && e.text == step.args[0];
      });
      if (shown) return passed();
      return Fail(step, file, "a message box " + Quoted(step.args[0]),
                  Listed(told(EventKind::Box), "no message box"), out);
    }
    case Action::ExpectNoMessage:
      if (!anyBox()) return passed();
      return Fail(step, file, "no message box", Listed(told(EventKind::Box), ""), out);
    case Action::ExpectHook: {
      if (std::any_of(_lastAction.begin(), _lastAction.end(), matchesHook)) return passed();
      std::string wanted(step.args[0]);
      for (std::size_t i = 1; i < step.args.size(); ++i)
        wanted.append(i > 1 ? ", " : "(").append(step.args[i]);
      if (step.args.size() > 1) wanted += ")";
      return Fail(step, file, "the hook " + wanted,
                  Listed(told(EventKind::Hook), "no hook was called"), out);
    }
    case Action::ExpectNoHook: {
      const bool called = std::any_of(_lastAction.begin(), _lastAction.end(), matchesHook);
      if (!called) return passed();
      return Fail(step, file, std::string("no call of ").append(step.args[0]),
                  Listed(told(EventKind::Hook), ""), out);
    }
    case Action::ExpectEnded:
      if (!running) return passed();
      return Fail(
          step, file, "no command running",
          "the command " + _recorder.InstanceName(*_host.Session().Running()) + " still runs", out);
    case Action::ExpectWaiting:
      if (running) return passed();
      return Fail(step, file, "a command waiting for the user", "no command is running", out);
    case Action::ExpectDialog: {
      const std::vector<std::string> shown = _recorder.ShownDialogs();
      if (std::find(shown.begin(), shown.end(), step.args[0]) != shown.end()) return passed();
      return Fail(step, file, "a dialog " + Quoted(step.args[0]) + " shown",
                  Listed(shown, "no dialog is shown"), out);
    }
    case Action::ExpectField: {
      const std::string name(step.args[0]);
      const KEPDialogField* field = _host.Session().Dialogs().ShownField(name);
      if (field == nullptr)
        return Fail(step, file, "a field " + Quoted(name) + " of a dialog shown",
                    _host.Session().Dialogs().DescribeMissingField(name), out);
      if (field->Value() == step.args[1]) return passed();
      return Fail(step, file,
                  "the field " + Quoted(step.args[0]) + " to be " + Quoted(step.args[1]),
                  Quoted(field->Value()), out);
    }
    case Action::ExpectObject:
    case Action::ExpectHidden:
    case Action::ExpectVisible:
    case Action::ExpectProperty:
    case Action::ExpectNote:
      return JudgeObject(step, file, out);
    case Action::ExpectName:
      return JudgeName(step, file, out);
    default:
      return Error(step, file, "not an expectation", out);
  }
}

Outcome SessionRunner::JudgeName(const SessionStep& step, std::string_view file,
                                 std::vector<Event>& out) {
  const KEPHostSession& session = _host.Session();
  // An object's name as loaded is what its first rename replaced, else the name it has.
  std::unordered_map<const KEPProductObject*, const std::string*> loaded;
  for (const KEPProductChange& change : session.Model().Changes())
    if (change.kind == KEPProductChange::Kind::Name)
      loaded.try_emplace(change.object, &change.before);
  const auto loadedName = [&](const KEPProductObject* o) -> const std::string& {
    const auto found = loaded.find(o);
    return found != loaded.end() ? *found->second : o->Name();
  };
  const KEPProductObject* object = nullptr;
  const std::vector<KEPProductObject*>* level = &session.Model().Products();
  std::size_t from = 0;
  const std::string_view path = step.args[0];
  while (from <= path.size()) {
    const std::size_t slash = std::min(path.find('/', from), path.size());
    const std::string_view part = path.substr(from, slash - from);
    const auto it = std::find_if(level->begin(), level->end(),
                                 [&](const KEPProductObject* o) { return loadedName(o) == part; });
    if (it == level->end()) {
      object = nullptr;
      break;
    }
    object = *it;
    level = &object->Children();
    from = slash + 1;
  }
  if (object == nullptr)
    return Fail(step, file, "an object loaded at " + Quoted(path),
                "the data loaded no object there", out);
  if (object->Name() == step.args[1]) {
    out.push_back({.kind = EventKind::Passed,
                   .file = file,
                   .line = step.line,
                   .text = std::string(step.text)});
    return Outcome::Passed;
  }
  return Fail(step, file, Quoted(path) + " to be named " + Quoted(step.args[1]),
              "it is named " + Quoted(object->Name()) + ", at " + Quoted(object->Path()), out);
}

Outcome SessionRunner::JudgeObject(const SessionStep& step, std::string_view file,
                                   std::vector<Event>& out) {
  const KEPProductObject* object = _host.Session().Model().FindObject(std::string(step.args[0]));
  if (object == nullptr)
    return Fail(step, file, "an object " + Quoted(step.args[0]), "there is no such object", out);
  const auto passed = [&] {
    out.push_back({EventKind::Passed, file, step.line, {}, {}, std::string(step.text), {}});
    return Outcome::Passed;
  };
  switch (step.action) {
    case Action::ExpectObject:
      return passed();
    case Action::ExpectHidden:
      if (!object->IsSeen()) return passed();
      return Fail(step, file, Quoted(step.args[0]) + " hidden", "it is visible", out);
    case Action::ExpectVisible: {
      const bool seen = step.args.size() < 2 || step.args[1] == "yes";
      if (object->IsSeen() == seen) return passed();
      if (!seen) return Fail(step, file, Quoted(step.args[0]) + " hidden", "it is visible", out);
      return Fail(step, file, Quoted(step.args[0]) + " visible",
                  object->IsVisible() ? "a father of it is hidden" : "it is hidden", out);
    }
    case Action::ExpectProperty: {
      const std::string* value = object->FindProperty(std::string(step.args[1]));
      if (value && *value == step.args[2]) return passed();
      return Fail(step, file,
                  "the property " + Quoted(step.args[1]) + " to be " + Quoted(step.args[2]),
                  value ? Quoted(*value) : "the object has no such property", out);
    }
    default: {
      const auto& notes = object->Notes();
      if (std::find(notes.begin(), notes.end(), step.args[1]) != notes.end()) return passed();
      std::vector<std::string> quoted;
      for (const auto& n : notes) quoted.push_back(Quoted(n));
      return Fail(step, file, "a note " + Quoted(step.args[1]), Listed(quoted, "no notes"), out);
    }
  }
}

}  // namespace kepnav
