// Test clients of the eight command classes, written as a client developer writes them: every
// hook is overridden, notes its call in the journal and, for the closing hooks, writes an end
// message. A HookPlan says which hook answers which status and whether the end message is
// written. Each class comes with the user sessions ("routes") that drive it to its ends on the
// sample bike (FurnishBike), for the sweeps that run every route many times over with faults or
// statuses changed.
#pragma once

#include "KEPBikeTest.h"
#include "KEPDlgDialog.h"
#include "KEPHostSession.h"
#include "KEPIType.h"
#include "KEPListValKEPBaseUnknown_var.h"
#include "KEPListValKEPIType_var.h"
#include "KEPUnicodeString.h"
#include "KEPVALGenericCmd_DlgThenOperation.h"
#include "KEPVALGenericCmd_MultipleSelAndDlgThenOperation.h"
#include "KEPVALGenericCmd_OneSelAndDlgThenOperation.h"
#include "KEPVALGenericCmd_OnlyOperation.h"
#include "KEPVALGenericCmd_PLMDocChooser.h"
#include "KEPVALGenericCmd_TwoSelThenOperation.h"
#include "KEPVidFraDialog.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace sweep {

struct HookPlan {
  const char* hook = nullptr;  // the hook that answers `status`; every other one answers S_OK
  HRESULT status = S_OK;
  bool writesMessage = true;  // the closing hooks (Finalize, Cancel) write their end message
  /// Run by the closing hooks on their command before they return (lifetime tests).
  std::function<void(KEPCommand*)> inClosingHook;
  /// Run by the hook named `interruptAt`, on its command, right after its call is noted: code of
  /// the client's that starts another command or cancels its own from inside the hook.
  const char* interruptAt = nullptr;
  std::function<void(KEPCommand*)> interrupt;
};

/// What every client shares: the plan and the answer of each hook.
class Plan {
 public:
  explicit Plan(const HookPlan& plan) : _plan(plan) {}
  HRESULT Answer(const char* hook) const {
    return _plan.hook != nullptr && std::strcmp(_plan.hook, hook) == 0 ? _plan.status : S_OK;
  }
  /// Notes the call of a hook, then runs the plan's interruption if it is this hook's.
  void Reach(KEPCommand* self, const char* hook, const std::string& args = "") const {
    NoteHook(self, hook, args);
    if (_plan.interrupt && _plan.interruptAt != nullptr &&
        std::strcmp(_plan.interruptAt, hook) == 0)
      _plan.interrupt(self);
  }
  /// Notes the call, writes the message if the plan says so, and answers.
  HRESULT Close(KEPCommand* self, const char* hook, KEPUnicodeString& message,
                const std::string& text, const std::string& args = "") const {
    Reach(self, hook, args);
    if (_plan.writesMessage) message = KEPUnicodeString(text.c_str());
    if (_plan.inClosingHook) _plan.inClosingHook(self);
    return Answer(hook);
  }

 private:
  HookPlan _plan;
};

/// The object's name as the user sees it (without the journal's serial).
inline std::string NameOf(const KEPBaseUnknown* object) {
  return object != nullptr ? object->JournalName() : "nothing";
}

// The smallest client: no selection and no dialog, just a closing hook. As in the other clients,
// Plan is a private second base, so Close and Answer are called like the command's own members but
// stay hidden from outside code.
class CountParts : public KEPVALGenericCmd_OnlyOperation, Plan {
 public:
  explicit CountParts(const HookPlan& plan)
      : KEPVALGenericCmd_OnlyOperation("CountParts", KEPCommandModeExclusive), Plan(plan) {}

 protected:
  HRESULT Finalize(KEPUnicodeString& message) override {
    return Close(this, "Finalize", message, "3 parts counted");
  }
};

class EditSettings : public KEPVALGenericCmd_DlgThenOperation, Plan {
 public:
  explicit EditSettings(const HookPlan& plan)
      : KEPVALGenericCmd_DlgThenOperation("EditSettings", KEPCommandModeExclusive), Plan(plan) {}
  using KEPVALGenericCmd_DlgThenOperation::Cancel;

 protected:
  KEPDlgDialog* BuildDialog(KEPDialog* parent) override {
    Reach(this, "BuildDialog");
    return new KEPDlgDialog(parent, "SettingsDialog");  // null when there is no memory for it
  }
  HRESULT Finalize(KEPUnicodeString& message) override {
    return Close(this, "Finalize", message, "Settings saved");
  }
  HRESULT Cancel(KEPUnicodeString& message) override {
    return Close(this, "Cancel", message, "Settings unchanged");
  }
};

class ReviewPart : public KEPVALGenericCmd_OneSelThenOperation, Plan {
 public:
  explicit ReviewPart(const HookPlan& plan)
      : KEPVALGenericCmd_OneSelThenOperation("ReviewPart", "PickPart", "Part", 0, 0,
                                             KEPCommandModeExclusive),
        Plan(plan) {}

 protected:
  HRESULT TreatASelection(KEPBaseUnknown* object) override {
    _reviewed = NameOf(object);
    Reach(this, "TreatASelection", _reviewed);
    return Answer("TreatASelection");
  }
  HRESULT Finalize(KEPUnicodeString& message) override {
    return Close(this, "Finalize", message, _reviewed + " reviewed");
  }

 private:
  std::string _reviewed;
};

class TagPickedParts : public KEPVALGenericCmd_OneSelAndDlgThenOperation, Plan {
 public:
  explicit TagPickedParts(const HookPlan& plan)
      : KEPVALGenericCmd_OneSelAndDlgThenOperation("TagPickedParts", "PickParts", "Part", 0, 0,
                                                   KEPCommandModeExclusive),
        Plan(plan) {}
  using KEPVALGenericCmd_OneSelAndDlgThenOperation::Cancel;

 protected:
  KEPDlgDialog* BuildDialog(KEPDialog* parent) override {
    Reach(this, "BuildDialog");
    return new KEPDlgDialog(parent, "TagDialog");
  }
  HRESULT TreatASelection(KEPBaseUnknown* object) override {
    ++_picked;
    Reach(this, "TreatASelection", NameOf(object));
    return Answer("TreatASelection");
  }
  HRESULT Finalize(KEPUnicodeString& message) override {
    return Close(this, "Finalize", message, std::to_string(_picked) + " parts tagged");
  }
  HRESULT Cancel(KEPUnicodeString& message) override {
    return Close(this, "Cancel", message, "Tagging abandoned");
  }

 private:
  int _picked = 0;
};

class MeasureDistance : public KEPVALGenericCmd_TwoSelThenOperation, Plan {
 public:
  explicit MeasureDistance(const HookPlan& plan)
      : KEPVALGenericCmd_TwoSelThenOperation("MeasureDistance", "PickFrom", "PickTo", "Part",
                                             "Part", 0, 0, 0, KEPCommandModeExclusive),
        Plan(plan) {}

 protected:
  HRESULT TreatASelection(KEPBaseUnknown* object) override {
    _from = NameOf(object);
    Reach(this, "TreatASelection", _from);
    return Answer("TreatASelection");
  }
  HRESULT TreatASecondSelection(KEPBaseUnknown* object) override {
    _to = NameOf(object);
    Reach(this, "TreatASecondSelection", _to);
    return Answer("TreatASecondSelection");
  }
  HRESULT Finalize(KEPUnicodeString& message) override {
    return Close(this, "Finalize", message, "From " + _from + " to " + _to + ": 42 mm");
  }

 private:
  std::string _from, _to;
};

class HideSelection : public KEPVALGenericCmd_MultipleSelAndOperation, Plan {
 public:
  explicit HideSelection(const HookPlan& plan)
      : KEPVALGenericCmd_MultipleSelAndOperation("HideSelection", "Selected", "Part", 0, 0,
                                                 KEPCommandModeExclusive),
        Plan(plan) {}

 protected:
  HRESULT TreatASelection(KEPListValKEPBaseUnknown_var* objects) override {
    std::string names;
    for (int i = 1; objects != nullptr && i <= objects->Size(); ++i)
      names += (names.empty() ? "" : ", ") + NameOf((*objects)[i].Get());
    _hidden = objects != nullptr ? objects->Size() : 0;
    Reach(this, "TreatASelection", names);
    return Answer("TreatASelection");
  }
  HRESULT Finalize(KEPUnicodeString& message) override {
    return Close(this, "Finalize", message, std::to_string(_hidden) + " objects hidden");
  }

 private:
  int _hidden = 0;
};

class EditProperties : public KEPVALGenericCmd_MultipleSelAndDlgThenOperation, Plan {
 public:
  explicit EditProperties(const HookPlan& plan)
      : KEPVALGenericCmd_MultipleSelAndDlgThenOperation("EditProperties", "Selected", "Part", 0, 0,
                                                        KEPCommandModeExclusive),
        Plan(plan) {}
  using KEPVALGenericCmd_MultipleSelAndDlgThenOperation::Cancel;

 protected:
  HRESULT TreatASelection(KEPListValKEPBaseUnknown_var* objects) override {
    _shown = objects != nullptr ? objects->Size() : 0;
    Reach(this, "TreatASelection", std::to_string(_shown));
    return Answer("TreatASelection");
  }
  KEPVidFraDialog* BuildDialog() override {
    Reach(this, "BuildDialog");
    auto* dialog = new KEPVidFraDialog(nullptr, "PropertiesDialog");
    if (dialog == nullptr) return nullptr;
    dialog->AddButton("Ok");
    dialog->AddButton("Cancel");
    return dialog;
  }
  HRESULT Finalize(KEPUnicodeString& message) override {
    return Close(this, "Finalize", message, "Properties of " + std::to_string(_shown) + " applied");
  }
  HRESULT Cancel(KEPUnicodeString& message) override {
    return Close(this, "Cancel", message, "Properties unchanged");
  }

 private:
  int _shown = 0;
};

class OpenDocuments : public KEPVALGenericCmd_PLMDocChooser, Plan {
 public:
  explicit OpenDocuments(const HookPlan& plan)
      : KEPVALGenericCmd_PLMDocChooser("OpenDocuments", "Start", 0, KEPCommandModeExclusive, 1, 0),
        Plan(plan) {}

 protected:
  HRESULT GetTitle(KEPUnicodeString& title) override {
    Reach(this, "GetTitle");
    title = KEPUnicodeString("Open drawings");
    return Answer("GetTitle");
  }
  HRESULT GetComponentInfo(KEPListValKEPIType_var& types) override {
    Reach(this, "GetComponentInfo");
    types.Append(KEPIType::Named("Drawing"));
    return Answer("GetComponentInfo");
  }
  HRESULT Finalize(KEPBaseUnknown* object, KEPUnicodeString& message) override {
    return Close(this, "Finalize", message, "Opened " + NameOf(object), NameOf(object));
  }
};

/// One user action of a route, as one event of the session.
using Step = std::function<void(KEPHostSession&)>;

// One row of the sweep table. It holds a maker, not a command, so each run can build a fresh
// command with its own plan.
struct Route {
  const char* name;
  KEPCommand* (*make)(const HookPlan&);
  std::vector<std::string> selection;  // the current selection when the command starts
  std::vector<Step> steps;             // the user's actions after the start
  /// Hooks whose status gives the truth value of the action that calls them.
  std::vector<const char*> truthHooks;
  /// The hooks the route reaches, with a status the library may look at.
  std::vector<const char*> hooks;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Route.
inline void PrintTo(const Route& route, std::ostream* os) { *os << route.name; }

template <class Client>
KEPCommand* Make(const HookPlan& plan) {
  return new Client(plan);
}

inline Step Pick(const char* path) {
  return [path](KEPHostSession& s) { s.Picks().Pick(path); };
}
inline Step Select(std::vector<std::string> paths) {
  return [paths](KEPHostSession& s) { s.Picks().Select(paths); };
}
inline Step Choose(std::vector<std::string> names) {
  return [names](KEPHostSession& s) { s.Chooser().Choose(names); };
}
inline Step Click(const char* button) {
  return [button](KEPHostSession& s) { s.Dialogs().ClickButton(button); };
}
inline void PressOK(KEPHostSession& s) { s.Dialogs().PressOK(); }
inline void PressCancel(KEPHostSession& s) { s.Dialogs().PressCancel(); }
inline void CloseWindow(KEPHostSession& s) { s.Dialogs().CloseWindow(); }
inline void CloseFrame(KEPHostSession& s) { s.Dialogs().CloseFrame(); }
inline void EngineCancel(KEPHostSession& s) { s.CancelRunning(); }
inline void Confirm(KEPHostSession& s) { s.Chooser().Confirm(); }
inline void Dismiss(KEPHostSession& s) { s.Chooser().Cancel(); }

inline const std::vector<Route>& Routes() {
  const std::vector<std::string> kTwoParts = {"Bike/Frame", "Bike/Saddle"};
  static const std::vector<Route> routes = {
      {"OnePreselected",
       &Make<ReviewPart>,
       {"Bike/Frame"},
       {},
       {"TreatASelection"},
       {"TreatASelection", "Finalize"}},
      {"OnlyOperation", &Make<CountParts>, {}, {}, {}, {"Finalize"}},
      {"DialogOk", &Make<EditSettings>, {}, {PressOK}, {}, {"Finalize"}},
      {"DialogCancel", &Make<EditSettings>, {}, {PressCancel}, {}, {"Cancel"}},
      {"DialogClose", &Make<EditSettings>, {}, {CloseWindow}, {}, {"Cancel"}},
      {"DialogEngineCancel", &Make<EditSettings>, {}, {EngineCancel}, {}, {}},
      {"OnePick",
       &Make<ReviewPart>,
       {},
       {Pick("Bike/Frame")},
       {"TreatASelection"},
       {"TreatASelection", "Finalize"}},
      {"OnePickNothing",
       &Make<ReviewPart>,
       {},
       {[](KEPHostSession& s) { s.Picks().PickNothing(); }},
       {},
       {}},
      {"PicksWithDialogOk",
       &Make<TagPickedParts>,
       {},
       {Pick("Bike/Frame"), Pick("Bike/Fork"), PressOK},
       {"TreatASelection"},
       {"TreatASelection", "Finalize"}},
      {"PickWithDialogCancel",
       &Make<TagPickedParts>,
       {},
       {Pick("Bike/Frame"), PressCancel},
       {"TreatASelection"},
       {"TreatASelection", "Cancel"}},
      {"DialogOfPicksClosed", &Make<TagPickedParts>, {}, {CloseWindow}, {}, {"Cancel"}},
      {"TwoPicks",
       &Make<MeasureDistance>,
       {},
       {Pick("Bike/Frame"), Pick("Bike/Fork")},
       {"TreatASelection", "TreatASecondSelection"},
       {"TreatASelection", "TreatASecondSelection", "Finalize"}},
      {"MultipleSelection",
       &Make<HideSelection>,
       kTwoParts,
       {},
       {},
       {"TreatASelection", "Finalize"}},
      {"MultipleSelectionDialogOk",
       &Make<EditProperties>,
       kTwoParts,
       {Click("Ok")},
       {},
       {"TreatASelection", "Finalize"}},
      {"MultipleSelectionDialogCancel",
       &Make<EditProperties>,
       kTwoParts,
       {Click("Cancel")},
       {},
       {"TreatASelection", "Cancel"}},
      {"MultipleSelectionDialogClosed",
       &Make<EditProperties>,
       kTwoParts,
       {CloseFrame},
       {},
       {"TreatASelection", "Cancel"}},
      {"ChooserOk",
       &Make<OpenDocuments>,
       {},
       {Choose({"Fork", "Wheel"}), Confirm},
       {},
       {"GetTitle", "GetComponentInfo", "Finalize"}},
      {"ChooserNothingChosen",
       &Make<OpenDocuments>,
       {},
       {Confirm},
       {},
       {"GetTitle", "GetComponentInfo"}},
      {"ChooserCancel",
       &Make<OpenDocuments>,
       {},
       {Choose({"Wheel"}), Dismiss},
       {},
       {"GetTitle", "GetComponentInfo"}},
  };
  return routes;
}

/// Starts the route's command (null when its allocation failed: the start then does nothing)
/// on the route's selection and carries out the route's steps; `after` runs after the start and
/// after each step.
inline void Run(KEPHostSession& session, const Route& route, KEPCommand* command,
                const std::function<void()>& after = {}) {
  if (!route.selection.empty()) session.Picks().Select(route.selection);
  session.Start(command);
  if (after) after();
  for (const Step& step : route.steps) {
    step(session);
    if (after) after();
  }
}

}  // namespace sweep
