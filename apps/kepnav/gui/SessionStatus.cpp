/*
 * Keeps an up-to-date picture of a session purely from the events it sends, registered as an
 * observer from construction to destruction. Handlers add to and take from lists keyed by command
 * name, which the const accessors read back. Names may repeat, so removal works from the back.
 */
#include "SessionStatus.h"

#include "KEPHostSession.h"

#include <algorithm>

namespace kepnav::gui {

// Events tell only changes, so the compare state has to be read once at the start.
SessionStatus::SessionStatus(KEPHostSession& session)
    : _session(session), _compareOn(session.Compare().IsOn()) {
  _session.Observers().Add(this);
}

SessionStatus::~SessionStatus() { _session.Observers().Remove(this); }

std::string SessionStatus::StateOf(const std::string& command) const {
  const auto it = _states.find(command);
  return it == _states.end() ? std::string() : it->second;
}

void SessionStatus::OnCommandStarted(const KEPCommandEvent& event) {
  _running.push_back(event.name);
}

void SessionStatus::OnCommandSuspended(const KEPCommandEvent& event) {
  _suspended.push_back(event.name);
}

void SessionStatus::OnCommandResumed(const KEPCommandEvent& event) {
  // The search runs backwards; next(it).base() is the forward iterator to the very element found,
  // as erase needs.
  if (const auto it = std::find(_suspended.rbegin(), _suspended.rend(), event.name);
      it != _suspended.rend())
    _suspended.erase(std::next(it).base());
}

void SessionStatus::OnCommandEnded(const KEPCommandEvent& event) {
  // The latest of that name: a command ends after those started from within it.
  if (const auto it = std::find(_running.rbegin(), _running.rend(), event.name);
      it != _running.rend())
    _running.erase(std::next(it).base());
  // A command may end while still suspended, so its entry there goes too.
  if (const auto it = std::find(_suspended.rbegin(), _suspended.rend(), event.name);
      it != _suspended.rend())
    _suspended.erase(std::next(it).base());
  // States are shared by name: forget one only when no other run of that name remains.
  if (std::find(_running.begin(), _running.end(), event.name) == _running.end())
    _states.erase(event.name);
}

void SessionStatus::OnStateEntered(const KEPStateEvent& event) {
  _states[event.commandName] = event.state;
}

void SessionStatus::OnCompareChanged(const KEPCompareEvent& event) { _compareOn = event.on; }

void SessionStatus::OnHistoryChanged(const KEPHistoryEvent& event) {
  _undo = event.undo;
  _redo = event.redo;
}

}  // namespace kepnav::gui
