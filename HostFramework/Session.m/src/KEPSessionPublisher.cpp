/*
 * Turns the callbacks of the engine, the dialogs and the catalogue into events for the session's
 * observers. Each method fills an event from the live objects it is given and hands it to Publish
 * with the observer method to call, keeping nothing itself. KEPSessionObservers::Listen installs
 * the publisher only while there is an observer, so otherwise these events are not built.
 */
#include "KEPSessionPublisher.h"

#include "KEPCommand.h"
#include "KEPDialogAgent.h"
#include "KEPDialogField.h"
#include "KEPDialogState.h"
#include "KEPIPLMChooser.h"
#include "KEPPathElement.h"
#include "KEPStateCommand.h"
#include "KEPVidFraWindow.h"

namespace {
KEPCommandEvent CommandEvent(const KEPCommand& command) {
  // The event points at the live command and takes no reference to it, so an observer must not use
  // the pointer once the command may be gone.
  return {.command = &command, .name = command.JournalName()};
}

KEPDialogEvent DialogEvent(const KEPDialog& dialog) {
  // The cast gives null, not an exception, for another type of dialog, so whatever is not a frame
  // window is told as Classic.
  const bool frame = dynamic_cast<const KEPVidFraWindow*>(&dialog) != nullptr;
  return {.dialog = &dialog,
          .name = dialog.JournalName(),
          .kind = frame ? KEPDialogKind::Frame : KEPDialogKind::Classic};
}

KEPChooserEvent ChooserEvent(const KEPIPLMChooser& chooser) {
  return {.chooser = &chooser, .name = chooser.JournalName()};
}

/// "Root/Child/Leaf" from the names of the elements, as written in a script.
std::string PathText(const KEPPathElement& path) {
  // The separator goes in only once there is text: A, B, C gives "A/B/C", and a path without
  // elements gives an empty text.
  std::string text;
  for (const KEPBaseUnknown* element : path.Elements()) {
    if (!text.empty()) text += '/';
    text += element->JournalName();
  }
  return text;
}
}  // namespace

// The four command events carry the same data; only the observer method called tells which of them
// happened.
void KEPSessionObservers::Publisher::CommandStarted(const KEPCommand& command) {
  _observers.Publish(&KEPSessionObserver::OnCommandStarted, CommandEvent(command));
}

void KEPSessionObservers::Publisher::CommandSuspended(const KEPCommand& command) {
  _observers.Publish(&KEPSessionObserver::OnCommandSuspended, CommandEvent(command));
}

void KEPSessionObservers::Publisher::CommandResumed(const KEPCommand& command) {
  _observers.Publish(&KEPSessionObserver::OnCommandResumed, CommandEvent(command));
}

void KEPSessionObservers::Publisher::CommandEnded(const KEPCommand& command) {
  _observers.Publish(&KEPSessionObserver::OnCommandEnded, CommandEvent(command));
}

void KEPSessionObservers::Publisher::HookNoted(const KEPCommand& command, const std::string& hook,
                                               const std::vector<std::string>& args) {
  _observers.Publish(
      &KEPSessionObserver::OnHookNoted,
      KEPHookEvent{
          .command = &command, .commandName = command.JournalName(), .hook = hook, .args = args});
}

// One callback serves both outcomes: a null taker means that no agent took the pick, which is
// published as refused with an empty agent name.
void KEPSessionObservers::Publisher::PickOffered(const KEPPathElement& path,
                                                 const KEPDialogAgent* taker) {
  const KEPPickEvent event{.path = PathText(path),
                           .agent = taker ? taker->JournalName() : std::string()};
  _observers.Publish(
      taker ? &KEPSessionObserver::OnPickAccepted : &KEPSessionObserver::OnPickRefused, event);
}

void KEPSessionObservers::Publisher::StateEntered(const KEPStateCommand& command,
                                                  const KEPDialogState& state) {
  _observers.Publish(
      &KEPSessionObserver::OnStateEntered,
      KEPStateEvent{
          .command = &command, .commandName = command.JournalName(), .state = state.JournalName()});
}

void KEPSessionObservers::Publisher::DialogShown(const KEPDialog& dialog) {
  _observers.Publish(&KEPSessionObserver::OnDialogShown, DialogEvent(dialog));
}

void KEPSessionObservers::Publisher::DialogHidden(const KEPDialog& dialog) {
  _observers.Publish(&KEPSessionObserver::OnDialogHidden, DialogEvent(dialog));
}

// To be called once the new value is set: the old one comes as an argument, but the new one is
// read from the field.
void KEPSessionObservers::Publisher::FieldChanged(const KEPDialogField& field,
                                                  const std::string& before) {
  // Can be null; the event then has a null dialog and an empty dialog name, and is still
  // published.
  const KEPDialog* dialog = field.Dialog();
  _observers.Publish(
      &KEPSessionObserver::OnFieldChanged,
      KEPFieldChangedEvent{.dialog = dialog,
                           .dialogName = dialog ? dialog->JournalName() : std::string(),
                           .field = &field,
                           .fieldName = field.Name().Text(),
                           .fieldKind = field.Kind(),
                           .before = before,
                           .after = field.Value()});
}

void KEPSessionObservers::Publisher::ChooserShown(const KEPIPLMChooser& chooser) {
  _observers.Publish(&KEPSessionObserver::OnChooserShown, ChooserEvent(chooser));
}

// Hidden and closed are passed on separately; neither is worked out from the other.
void KEPSessionObservers::Publisher::ChooserHidden(const KEPIPLMChooser& chooser) {
  _observers.Publish(&KEPSessionObserver::OnChooserHidden, ChooserEvent(chooser));
}

void KEPSessionObservers::Publisher::ChooserClosed(const KEPIPLMChooser& chooser) {
  _observers.Publish(&KEPSessionObserver::OnChooserClosed, ChooserEvent(chooser));
}
