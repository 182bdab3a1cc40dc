/*
 * Each observer callback builds an Event and hands it to Append, which first copies in the journal
 * lines written so far, then stamps the place given to Begin and pushes the event to the runner's
 * list and the echo. Begin and End bracket one action; outside them events are dropped, while the
 * bookkeeping of shown dialogs and of command names goes on. That bookkeeping is keyed by serial
 * and feeds ShownDialogs and InstanceName, so those two do not depend on what was recorded.
 */
#include "TranscriptRecorder.h"

#include "KEPCommand.h"
#include "KEPHostSession.h"
#include "KEPIPLMChooser.h"
#include "Quoting.h"

#include <algorithm>

namespace kepnav {

TranscriptRecorder::TranscriptRecorder(KEPHostSession& session, bool withJournal)
    : _session(session), _withJournal(withJournal) {
  _session.Observers().Add(this);
}

TranscriptRecorder::~TranscriptRecorder() { _session.Observers().Remove(this); }

// Only a pointer to `out` and a view of `file` are kept, so both must stay alive until End. Lines
// already in the journal are counted as seen and so do not enter this action.
void TranscriptRecorder::Begin(std::string_view file, int line, std::vector<Event>& out) {
  _pOut = &out;
  _file = file;
  _line = line;
  _journalSeen = _session.Journal().size();
}

void TranscriptRecorder::End() {
  // This has to run while _pOut is still set: lines written after the action's last event are
  // pushed here, and the journal is cleared right after.
  CatchUpJournal();
  _pOut = nullptr;
  // What the transcript has told is not kept, so that a long script runs in the memory of a short
  // one. Only here, between actions: within one, a line may still be amended by its position.
  _session.ClearJournal();
  // The count is a position in the journal, so it goes back to 0 together with the clear.
  _journalSeen = 0;
  _session.Observers().ClearMessageBoxes();
}

std::vector<std::string> TranscriptRecorder::ShownDialogs() const {
  std::vector<std::string> names;
  for (const auto& [serial, name] : _shown) names.push_back(name);
  return names;
}

void TranscriptRecorder::CatchUpJournal() {
  if (!_withJournal) return;  // End clears the journal all the same
  const auto& journal = _session.Journal();
  // A journal shorter than the count has been emptied: with 12 seen and 3 lines there now, reading
  // starts at 0 and takes all 3, where the old count would skip them.
  if (_journalSeen > journal.size()) _journalSeen = 0;  // cleared meanwhile
  for (; _journalSeen < journal.size(); ++_journalSeen)
    if (_pOut)
      Push(Event{
          .kind = EventKind::Journal, .file = _file, .line = _line, .text = journal[_journalSeen]});
}

void TranscriptRecorder::Append(Event&& event) {
  if (_pOut == nullptr) return;  // outside an action (the plugin's registration)
  CatchUpJournal();
  // The callbacks leave the place unset; it is filled in here, just as CatchUpJournal fills it in
  // for the journal lines it pushes.
  event.file = _file;
  event.line = _line;
  Push(std::move(event));
}

void TranscriptRecorder::Push(Event&& event) {
  _pOut->push_back(std::move(event));
  // The echo is given the stored element because `event` has been moved from. The reference holds
  // only for the call, as a later push_back may move the list's storage.
  if (_echo) _echo(_pOut->back());
}

std::string TranscriptRecorder::InstanceName(const KEPCommand& command) const {
  for (const auto& [serial, name] : _instances)
    if (serial == command.Serial()) return name;
  // No entry means the command was not started or has already ended; its plain name then stands
  // without a number.
  return command.JournalName();
}

void TranscriptRecorder::OnCommandStarted(const KEPCommandEvent& event) {
  // A name not met before starts at 0, so its first start gives 1 and the plain name. Ending a
  // command does not lower the count: the third "WhereUsed" is "WhereUsed#3" even when the first
  // two are gone.
  const int nth = ++_startedByName[event.name];
  std::string name = nth == 1 ? event.name : event.name + "#" + std::to_string(nth);
  const unsigned long serial = event.command->Serial();
  const auto same = [&](const auto& instance) { return instance.first == serial; };
  if (auto found = std::find_if(_instances.begin(), _instances.end(), same);
      found != _instances.end())
    found->second = name;  // started again: named anew
  else
    _instances.emplace_back(serial, name);
  Append({.kind = EventKind::Started, .subject = std::move(name)});
}

void TranscriptRecorder::OnCommandSuspended(const KEPCommandEvent& event) {
  Append({.kind = EventKind::Suspended, .subject = InstanceName(*event.command)});
}

void TranscriptRecorder::OnCommandResumed(const KEPCommandEvent& event) {
  Append({.kind = EventKind::Resumed, .subject = InstanceName(*event.command)});
}

void TranscriptRecorder::OnCommandEnded(const KEPCommandEvent& event) {
  // The event is appended before the entry is erased: InstanceName would otherwise fall back to
  // the plain name and lose the "#n".
  Append({.kind = EventKind::Ended, .subject = InstanceName(*event.command)});
  const unsigned long serial = event.command->Serial();
  std::erase_if(_instances, [&](const auto& instance) { return instance.first == serial; });
}

void TranscriptRecorder::OnHookNoted(const KEPHookEvent& event) {
  // A hook of a command made without being started (a graph drawn) has its plain name.
  Append({.kind = EventKind::Hook,
          .subject = event.command ? InstanceName(*event.command) : event.commandName,
          .name = event.hook,
          .args = event.args});
}

void TranscriptRecorder::OnDialogShown(const KEPDialogEvent& event) {
  // Noted before Append, which may drop the event: a dialog shown outside an action still counts
  // as shown.
  _shown[event.dialog->Serial()] = event.name;
  Append({.kind = EventKind::DialogShown, .subject = event.name});
}

void TranscriptRecorder::OnDialogHidden(const KEPDialogEvent& event) {
  _shown.erase(event.dialog->Serial());
  Append({.kind = EventKind::DialogHidden, .subject = event.name});
}

void TranscriptRecorder::OnMessageBox(const KEPMessageBoxEvent& event) {
  Append({.kind = EventKind::Box, .name = event.title, .text = event.text});
}

void TranscriptRecorder::OnChooserShown(const KEPChooserEvent& event) {
  _shown[event.chooser->Serial()] = event.name;
  Append({.kind = EventKind::DialogShown, .subject = event.name});
}

void TranscriptRecorder::OnChooserHidden(const KEPChooserEvent& event) {
  _shown.erase(event.chooser->Serial());
  Append({.kind = EventKind::DialogHidden, .subject = event.name});
}

// A chooser closed while shown is no longer on screen; the transcript tells hiding only.
void TranscriptRecorder::OnChooserClosed(const KEPChooserEvent& event) {
  // Erasing a serial that is not there does nothing, so a chooser hidden before it is closed needs
  // no special case.
  _shown.erase(event.chooser->Serial());
}

// "TopTube-V2: name "TopTube" -> "TopTube-V2"", "Bike: property Units "mm" -> "cm"",
// "HeadTube: note "paint chipped"".
void TranscriptRecorder::OnObjectChanged(const KEPObjectChangedEvent& event) {
  // "Bike/Frame/TopTube" gives "TopTube". Without a slash rfind returns npos, adding 1 wraps to 0,
  // and the whole path is the name.
  const std::string name = event.path.substr(event.path.rfind('/') + 1);
  std::string text = Printable(name) + ": " + KEPProductChangeKindName(event.kind);
  // Removal is tested before the kind, so a removed note is told with its former text and not as a
  // new note.
  if (event.removed) {
    if (!event.key.empty()) text += " " + event.key;
    text += " removed " + Quoted(event.before);
  } else if (event.kind == KEPProductChange::Kind::Note) {
    text += " " + Quoted(event.after);
  } else {
    if (!event.key.empty()) text += " " + event.key;
    text += " " + Quoted(event.before) + " -> " + Quoted(event.after);
  }
  Append({.kind = EventKind::Changed, .subject = event.path, .text = text});
}

// "undone   RenameParts: 1 change".
void TranscriptRecorder::OnHistoryChanged(const KEPHistoryEvent& event) {
  const char* action = "step";
  switch (event.action) {
    case KEPHistoryAction::Committed:
      break;
    case KEPHistoryAction::RolledBack:
      action = "rollback";
      break;
    case KEPHistoryAction::Undone:
      action = "undone";
      break;
    case KEPHistoryAction::Redone:
      action = "redone";
      break;
    case KEPHistoryAction::Dropped:
      action = "dropped";
      break;
  }
  Append({.kind = EventKind::History,
          .name = action,
          .text = event.step,
          .args = {event.undo, event.redo}});
}

// "SettingsDialog.Units: "mm" -> "cm".
void TranscriptRecorder::OnFieldChanged(const KEPFieldChangedEvent& event) {
  // Shares its kind with object changes, but only a field change fills in `name`.
  Append({.kind = EventKind::Changed,
          .subject = event.dialogName,
          .name = event.fieldName,
          .text = event.dialogName + "." + event.fieldName + ": " + Quoted(event.before) + " -> " +
                  Quoted(event.after)});
}

}  // namespace kepnav
