/*
 * Turns callbacks about commands, picks, states, dialogs, fields and choosers into event
 * structures and hands each to the session's Publish, together with the observer member that is to
 * receive it. The small helpers build the payloads that several callbacks share, so related
 * callbacks differ only in the member they name. Nothing is kept between calls: each event is
 * built on the spot from the object passed in. Where an event points at a command, dialog, field
 * or chooser, it refers to the caller's object and carries its name beside it.
 */
#include "KEPHostSessionPublisher.h"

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
  return {.command = &command, .name = command.JournalName()};
}

KEPDialogEvent DialogEvent(const KEPDialog& dialog) {
  // The pointer form of dynamic_cast gives null instead of throwing, so a dialog that does not
  // derive from KEPVidFraWindow is reported as Classic.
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
  // The slash goes in only once there is text: Root, then Root/Child, then Root/Child/Leaf. A path
  // without elements gives an empty string.
  std::string text;
  for (const KEPBaseUnknown* element : path.Elements()) {
    if (!text.empty()) text += '/';
    text += element->JournalName();
  }
  return text;
}
}  // namespace

void KEPHostSession::Publisher::CommandStarted(const KEPCommand& command) {
  _session.Publish(&KEPSessionObserver::OnCommandStarted, CommandEvent(command));
}

void KEPHostSession::Publisher::CommandSuspended(const KEPCommand& command) {
  _session.Publish(&KEPSessionObserver::OnCommandSuspended, CommandEvent(command));
}

void KEPHostSession::Publisher::CommandResumed(const KEPCommand& command) {
  _session.Publish(&KEPSessionObserver::OnCommandResumed, CommandEvent(command));
}

void KEPHostSession::Publisher::CommandEnded(const KEPCommand& command) {
  _session.Publish(&KEPSessionObserver::OnCommandEnded, CommandEvent(command));
}

void KEPHostSession::Publisher::HookNoted(const KEPCommand& command, const std::string& hook,
                                          const std::vector<std::string>& args) {
  _session.Publish(
      &KEPSessionObserver::OnHookNoted,
      KEPHookEvent{
          .command = &command, .commandName = command.JournalName(), .hook = hook, .args = args});
}

// A null taker means that no agent took the pick: the event then goes to OnPickRefused with an
// empty agent name, otherwise to OnPickAccepted with the taker's name.
void KEPHostSession::Publisher::PickOffered(const KEPPathElement& path,
                                            const KEPDialogAgent* taker) {
  const KEPPickEvent event{.path = PathText(path),
                           .agent = taker ? taker->JournalName() : std::string()};
  // Both members must accept the same event type, or the conditional would have no common member
  // pointer type.
  _session.Publish(taker ? &KEPSessionObserver::OnPickAccepted : &KEPSessionObserver::OnPickRefused,
                   event);
}

void KEPHostSession::Publisher::StateEntered(const KEPStateCommand& command,
                                             const KEPDialogState& state) {
  // The state is passed by name only, while the command is passed by pointer as well.
  _session.Publish(
      &KEPSessionObserver::OnStateEntered,
      KEPStateEvent{
          .command = &command, .commandName = command.JournalName(), .state = state.JournalName()});
}

void KEPHostSession::Publisher::DialogShown(const KEPDialog& dialog) {
  _session.Publish(&KEPSessionObserver::OnDialogShown, DialogEvent(dialog));
}

void KEPHostSession::Publisher::DialogHidden(const KEPDialog& dialog) {
  _session.Publish(&KEPSessionObserver::OnDialogHidden, DialogEvent(dialog));
}

// The old value has to come from the caller, while the new one is read from the field here, so
// this must be called after the change. If a field goes from 10 to 12, the caller passes 10 and
// Value() supplies 12.
void KEPHostSession::Publisher::FieldChanged(const KEPDialogField& field,
                                             const std::string& before) {
  // A field may have no dialog; the event then has a null dialog and an empty dialog name.
  const KEPDialog* dialog = field.Dialog();
  _session.Publish(
      &KEPSessionObserver::OnFieldChanged,
      KEPFieldChangedEvent{.dialog = dialog,
                           .dialogName = dialog ? dialog->JournalName() : std::string(),
                           .field = &field,
                           .fieldName = field.Name().Text(),
                           .fieldKind = field.Kind(),
                           .before = before,
                           .after = field.Value()});
}

void KEPHostSession::Publisher::ChooserShown(const KEPIPLMChooser& chooser) {
  _session.Publish(&KEPSessionObserver::OnChooserShown, ChooserEvent(chooser));
}

void KEPHostSession::Publisher::ChooserHidden(const KEPIPLMChooser& chooser) {
  _session.Publish(&KEPSessionObserver::OnChooserHidden, ChooserEvent(chooser));
}

// Carries the same payload as ChooserHidden, so an observer tells closing from hiding by the
// member called.
void KEPHostSession::Publisher::ChooserClosed(const KEPIPLMChooser& chooser) {
  _session.Publish(&KEPSessionObserver::OnChooserClosed, ChooserEvent(chooser));
}
