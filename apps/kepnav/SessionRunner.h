// Carries out the steps of a session language script on a headless session, one user action per
// event, and tells what happened as transcript events. Expectations judge the events of the last
// action (the last step that is neither an expectation nor `menu` nor `tree`) and the state of the
// session.
#pragma once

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

/// The worst outcome wins: a script error outweighs a failed expectation.
enum class Outcome { Passed = 0, Failed = 1, Error = 2 };
inline Outcome Worse(Outcome a, Outcome b) { return a > b ? a : b; }

class SessionHost;

class SessionRunner {
 public:
  /// `loads` gives the data of a `load` step (checked beforehand); `withJournal` also reports the
  /// platform journal lines. The runner observes the host's session from now until it is
  /// destroyed. The events it makes view the `file` they are told at (Event::file): the caller
  /// keeps that name alive as long as the events.
  using DataLookup = std::function<DataResult(const SessionStep& step, std::string_view file)>;
  SessionRunner(SessionHost& host, DataLookup loads, bool withJournal);

  /// Runs one step and appends its events to `out`.
  Outcome Run(const SessionStep& step, std::string_view file, std::vector<Event>& out);
  /// Also gives every event to `echo` as soon as it is known, in the order of `out`: those the
  /// action causes at the moment they happen (a front end that blocks inside the action, as the
  /// shell's message box does, has then shown what came before).
  void SetEcho(std::function<void(const Event&)> echo);

 private:
  Outcome Act(const SessionStep& step, std::string_view file, std::vector<Event>& out);
  Outcome Judge(const SessionStep& step, std::string_view file, std::vector<Event>& out);
  /// The expectations on an object of the product structures.
  Outcome JudgeObject(const SessionStep& step, std::string_view file, std::vector<Event>& out);
  /// `expect name`: the object that the data loaded at a path, by the names it was loaded with.
  Outcome JudgeName(const SessionStep& step, std::string_view file, std::vector<Event>& out);
  Outcome Error(const SessionStep& step, std::string_view file, const std::string& message,
                std::vector<Event>& out);
  Outcome Fail(const SessionStep& step, std::string_view file, const std::string& expected,
               const std::string& actual, std::vector<Event>& out);
  /// When `ok` or `cancel` finds no classic dialog: what is shown instead and what the user would
  /// do there, or for `cancel` with nothing shown, how to cancel the running command.
  std::string WhatIsShown(bool cancelling) const;

  SessionHost& _host;
  DataLookup _loads;
  TranscriptRecorder _recorder;
  std::function<void(const Event&)> _echo;
  std::vector<Event> _lastAction;  // the message boxes and hooks of the last action
  std::vector<Event> _caused;      // what the action running caused: room kept between actions
};

}  // namespace kepnav
