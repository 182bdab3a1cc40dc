// Carries out the steps of a session language script on a headless session, one user action per
// event, and tells what happened as transcript events. The code of each step is its row's
// (SessionActions.cpp); the runner frames it: an action is one event, whose events it records, and
// expectations judge the events of the last action (the last step that is neither an expectation
// nor an aid such as `menu`) and the state of the session.
#pragma once

#include "ActionRun.h"
#include "ProductData.h"
#include "SessionScript.h"
#include "Transcript.h"
#include "TranscriptRecorder.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class KEPHostSession;

namespace kepnav {

class SessionHost;

class SessionRunner {
 public:
  /// `loads` gives the data of a `load` step (checked beforehand); `withJournal` also reports the
  /// platform journal lines. The runner observes the host's session from now until it is
  /// destroyed. The events it makes view the `file` they are told at (Event::file): the caller
  /// keeps that name alive as long as the events.
  using DataLookup = kepnav::DataLookup;
  SessionRunner(SessionHost& host, DataLookup loads, bool withJournal);

  /// Runs one step and appends its events to `out`.
  Outcome Run(const SessionStep& step, std::string_view file, std::vector<Event>& out);
  /// Also gives every event to `echo` as soon as it is known, in the order of `out`: those the
  /// action causes at the moment they happen (a front end that blocks inside the action, as the
  /// shell's message box does, has then shown what came before).
  void SetEcho(std::function<void(const Event&)> echo);

 private:
  SessionHost& _host;
  DataLookup _loads;
  TranscriptRecorder _recorder;
  std::function<void(const Event&)> _echo;
  std::vector<Event> _lastAction;  // the message boxes and hooks of the last action
  std::vector<Event> _caused;      // what the action running caused: room kept between actions
};

}  // namespace kepnav
