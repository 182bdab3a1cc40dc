// KEPSessionObserver: what happens in a session, as typed events, for the front ends that show it
// (a transcript, JSON lines, a shell, a window). Register observers with
// KEPSessionObservers::Add; several may be registered, each is told every event in the order
// registered, and the session does not own them (remove one before destroying it).
//
// Contract:
// - Each event is told once, at the moment it happens, inside the session action (the event of
//   the engine) that caused it; so an observer sees the events of one action in the order they
//   happened, interleaved exactly with the journal lines written meanwhile.
// - Events carry values: names and texts as the platform objects have them, exactly (no quoting,
//   no escaping). The pointers they also carry are borrowed for the call only, for an observer
//   that wants more than the names; never keep them.
// - An observer only observes: it must not call session actions from an event.
// - Every field of an event has an initialiser: build events with named fields and leave out what
//   does not apply (`KEPPickEvent{.path = "Bike/Frame"}`).
// - Every method does nothing by default: an observer overrides what it shows, and a new event
//   added here breaks no observer. To add one: a struct below, a method with an empty body, and
//   the session's publishing of it.
#pragma once

#include "KEPDialog.h"
#include "KEPDialogField.h"
#include "KEPHostFramework_export.h"
#include "KEPProductChange.h"

#include <string>
#include <vector>

class KEPCommand;
class KEPIPLMChooser;
class KEPProductObject;
class KEPStateCommand;

/// A command started, suspended (a shared command took over, or the session deactivated it),
/// resumed, or ended.
struct KEPCommandEvent {
  const KEPCommand* command = nullptr;
  std::string name{};  // the command's name ("ShowProperties")
};

/// A client command noted that one of its hooks ran, with what it received.
struct KEPHookEvent {
  const KEPCommand* command = nullptr;
  std::string commandName{};
  std::string hook{};               // "TreatASelection"
  std::vector<std::string> args{};  // as the command wrote them, one string each
};

/// A pick offered to the running command: accepted by an agent, or refused by all.
struct KEPPickEvent {
  std::string path{};   // the path picked, "Root/Child/Leaf"; empty for a pick of nothing
  std::string agent{};  // the agent that took it; empty when refused
};

/// The user set the current selection.
struct KEPSelectionEvent {
  std::vector<std::string> paths{};  // in selection order, each "Root/Child/Leaf" ("" empty path)
};

enum class KEPDialogKind {
  Classic,  // a dialog of the classic toolkit (OK, Cancel, close)
  Frame,    // a modern dialog frame (named buttons, close)
};

/// A dialog or dialog frame shown or hidden.
struct KEPDialogEvent {
  const KEPDialog* dialog = nullptr;
  std::string name{};
  KEPDialogKind kind = KEPDialogKind::Classic;
};

/// A message box, as the user saw it; also what KEPSessionObservers::MessageBoxes keeps.
struct KEPMessageBoxRecord {
  std::string parent{};  // the parent window's journal name, or "null"
  std::string name{};
  KEPDlgStyle style = 0;
  std::string title{};
  std::string text{};
  std::vector<std::string> visible{};  // the other dialogs shown while the box was up
};
using KEPMessageBoxEvent = KEPMessageBoxRecord;

/// A PLM chooser shown, hidden or closed.
struct KEPChooserEvent {
  const KEPIPLMChooser* chooser = nullptr;
  std::string name{};
};

/// The user chose documents in the chooser shown (replacing an earlier choice).
struct KEPChosenEvent {
  const KEPIPLMChooser* chooser = nullptr;
  std::string name{};                    // the chooser's
  std::vector<std::string> documents{};  // in the order chosen; empty: nothing chosen
};

/// Compare mode switched on or off.
struct KEPCompareEvent {
  bool on = false;
};

/// A state command entered a state.
struct KEPStateEvent {
  const KEPStateCommand* command = nullptr;
  std::string commandName{};
  std::string state{};
};

/// An object of a product structure changed through KEPProductServices; also what
/// KEPSessionModel::Changes keeps (as a KEPProductChange, with the object).
struct KEPObjectChangedEvent {
  const KEPProductObject* object = nullptr;
  std::string path{};  // "Root/Child/Leaf", after the change (the new name for a rename)
  KEPProductChange::Kind kind = KEPProductChange::Kind::Name;
  std::string key{};     // the property's name, for a property
  std::string before{};  // the name; "shown" or "hidden"; the property's value (empty when added)
  std::string after{};   // ... after the change; for a note, the note added
  bool removed = false;  // a property or the last note taken away (an undo): `before` was it
};

/// A field of a dialog changed value, by the user or by the command.
struct KEPFieldChangedEvent {
  const KEPDialog* dialog = nullptr;
  std::string dialogName{};
  const KEPDialogField* field = nullptr;
  std::string fieldName{};
  KEPFieldKind fieldKind = KEPFieldKind::Text;
  std::string before{};  // the values as text (KEPDialogField::Value)
  std::string after{};
};

/// What the history of changes did (see KEPUndoHistory).
enum class KEPHistoryAction {
  Committed,   // a command ended: its changes are the newest step
  RolledBack,  // the engine cancelled a command: its changes were taken back (no step)
  Undone,
  Redone,
  Dropped,  // steps beyond a smaller depth were dropped
};

/// The history of changes moved: what a window needs to name and grey its Undo and Redo.
struct KEPHistoryEvent {
  KEPHistoryAction action = KEPHistoryAction::Committed;
  std::string
      step{};  // the step committed, rolled back, undone or redone ("RenameParts: 1 change")
  std::string undo{};  // the step that Undo would now take back; empty: nothing to undo
  std::string redo{};  // the step that Redo would now make again; empty: nothing to redo
};

class KEPHOST_API KEPSessionObserver {
 public:
  virtual ~KEPSessionObserver() = default;

  virtual void OnCommandStarted(const KEPCommandEvent& /*event*/) {}
  virtual void OnCommandSuspended(const KEPCommandEvent& /*event*/) {}
  virtual void OnCommandResumed(const KEPCommandEvent& /*event*/) {}
  virtual void OnCommandEnded(const KEPCommandEvent& /*event*/) {}
  virtual void OnHookNoted(const KEPHookEvent& /*event*/) {}
  virtual void OnPickAccepted(const KEPPickEvent& /*event*/) {}
  virtual void OnPickRefused(const KEPPickEvent& /*event*/) {}
  virtual void OnSelectionChanged(const KEPSelectionEvent& /*event*/) {}
  virtual void OnDialogShown(const KEPDialogEvent& /*event*/) {}
  virtual void OnDialogHidden(const KEPDialogEvent& /*event*/) {}
  /// Told when the box is displayed, before the user has answered it.
  virtual void OnMessageBox(const KEPMessageBoxEvent& /*event*/) {}
  virtual void OnChooserShown(const KEPChooserEvent& /*event*/) {}
  virtual void OnChooserHidden(const KEPChooserEvent& /*event*/) {}
  virtual void OnDocumentsChosen(const KEPChosenEvent& /*event*/) {}
  virtual void OnChooserClosed(const KEPChooserEvent& /*event*/) {}
  virtual void OnCompareChanged(const KEPCompareEvent& /*event*/) {}
  virtual void OnStateEntered(const KEPStateEvent& /*event*/) {}
  virtual void OnObjectChanged(const KEPObjectChangedEvent& /*event*/) {}
  virtual void OnFieldChanged(const KEPFieldChangedEvent& /*event*/) {}
  /// Told after the object changes of the step, once the history has moved.
  virtual void OnHistoryChanged(const KEPHistoryEvent& /*event*/) {}
};
