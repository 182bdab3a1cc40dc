// Builds the transcript of a session from its typed events: registered on the session for its
// whole life, it appends what each action caused to the list the runner gives it, in the order it
// happened. With the journal printed, every platform journal line goes in too, before the events
// that happened after it. It also keeps which dialogs and choosers are shown now, for
// `expect dialog`. Nothing here reads the journal's text: lines are copied, never taken apart.
#pragma once

#include "KEPSessionObserver.h"
#include "Transcript.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class KEPCommand;
class KEPHostSession;

namespace kepnav {

class TranscriptRecorder final : public KEPSessionObserver {
 public:
  /// Registers itself on `session`, which must outlive it; `withJournal` also reports the platform
  /// journal lines (the session's journal must then be on).
  TranscriptRecorder(KEPHostSession& session, bool withJournal);
  TranscriptRecorder(const TranscriptRecorder&) = delete;
  TranscriptRecorder& operator=(const TranscriptRecorder&) = delete;
  ~TranscriptRecorder() override;

  /// From now until End, events are appended to `out` as told at `file`:`line`.
  void Begin(std::string_view file, int line, std::vector<Event>& out);
  /// Appends the journal lines written since the last event, and stops appending.
  void End();
  /// Also gives each event to `echo` the moment it is appended (empty: nobody).
  void SetEcho(std::function<void(const Event&)> echo) { _echo = std::move(echo); }
  /// The names of the dialogs and choosers shown, in the order they were made.
  std::vector<std::string> ShownDialogs() const;
  /// How the transcript names a command: its name, followed by `#n` for the n-th command of that
  /// name started in the session from the second on ("WhereUsed", then "WhereUsed#2").
  std::string InstanceName(const KEPCommand& command) const;

  void OnCommandStarted(const KEPCommandEvent& event) override;
  void OnCommandSuspended(const KEPCommandEvent& event) override;
  void OnCommandResumed(const KEPCommandEvent& event) override;
  void OnCommandEnded(const KEPCommandEvent& event) override;
  void OnHookNoted(const KEPHookEvent& event) override;
  void OnDialogShown(const KEPDialogEvent& event) override;
  void OnDialogHidden(const KEPDialogEvent& event) override;
  void OnMessageBox(const KEPMessageBoxEvent& event) override;
  void OnChooserShown(const KEPChooserEvent& event) override;
  void OnChooserHidden(const KEPChooserEvent& event) override;
  void OnChooserClosed(const KEPChooserEvent& event) override;
  void OnObjectChanged(const KEPObjectChangedEvent& event) override;
  void OnFieldChanged(const KEPFieldChangedEvent& event) override;
  void OnHistoryChanged(const KEPHistoryEvent& event) override;

 private:
  /// Appends the journal lines not appended yet, then `event` (with the action's place).
  void Append(Event&& event);
  void CatchUpJournal();
  void Push(Event&& event);

  KEPHostSession& _session;
  bool _withJournal;
  std::vector<Event>* _pOut = nullptr;  // the runner's, between Begin and End
  std::function<void(const Event&)> _echo;
  std::string_view _file;  // the runner's, as events view it
  int _line = 0;
  std::size_t _journalSeen = 0;                 // journal lines already appended
  std::map<unsigned long, std::string> _shown;  // by serial: the order in which they were made
  std::map<std::string, int> _startedByName;    // commands started, by name
  // InstanceName of each command running or suspended, by serial: a few at a time, so a list.
  std::vector<std::pair<unsigned long, std::string>> _instances;
};

}  // namespace kepnav
