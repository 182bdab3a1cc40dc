// What the window's status bar and toggles show, kept from the session's typed events as they come:
// the commands that run (the one in front, those suspended), the state each entered last, whether
// compare is on, and the steps that Undo and Redo would take. An observer only: it takes note and
// never acts on the session.
#pragma once

#include "KEPSessionObserver.h"

#include <map>
#include <string>
#include <vector>

class KEPHostSession;

namespace kepnav::gui {

class SessionStatus final : public KEPSessionObserver {
 public:
  /// Registers itself on `session`, which must outlive it.
  explicit SessionStatus(KEPHostSession& session);
  SessionStatus(const SessionStatus&) = delete;
  SessionStatus& operator=(const SessionStatus&) = delete;
  ~SessionStatus() override;

  /// The command in front (the one the person's actions reach), or empty.
  std::string Running() const { return _running.empty() ? std::string() : _running.back(); }
  /// The commands suspended behind it, the earliest first.
  std::vector<std::string> Suspended() const { return _suspended; }
  /// The state the command entered last, or empty (a command without states).
  std::string StateOf(const std::string& command) const;
  bool CompareOn() const { return _compareOn; }
  /// The step that Undo would take back / Redo make again ("RenameParts: 2 changes"), or empty.
  const std::string& UndoStep() const { return _undo; }
  const std::string& RedoStep() const { return _redo; }

  void OnCommandStarted(const KEPCommandEvent& event) override;
  void OnCommandSuspended(const KEPCommandEvent& event) override;
  void OnCommandResumed(const KEPCommandEvent& event) override;
  void OnCommandEnded(const KEPCommandEvent& event) override;
  void OnStateEntered(const KEPStateEvent& event) override;
  void OnCompareChanged(const KEPCompareEvent& event) override;
  void OnHistoryChanged(const KEPHistoryEvent& event) override;

 private:
  KEPHostSession& _session;
  std::vector<std::string> _running;  // started and not ended, in order (the last in front)
  std::vector<std::string> _suspended;
  std::map<std::string, std::string> _states;  // by command name
  bool _compareOn = false;
  std::string _undo;
  std::string _redo;
};

}  // namespace kepnav::gui
