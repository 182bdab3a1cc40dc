// Plays a session script in the window whole, one step per turn of the event loop, as the person's
// actions: each step goes through the window as the transcript's Step button sends it, the window
// brings itself up to date (tree, panels, scene) and the view redraws before the next step. Message
// boxes are not drawn (they are told in the transcript, as a script run tells them), so that
// nothing waits for a person. A step that fails is told on the error stream as `kepnav run` tells
// it, so that a play in CI says why it failed. With timings, each action's cost is written as
// `FILE:LINE: N ms, drawing M ms`: N the window's own work until it is up to date (the session's
// step included), M the view's redraw after it.
#pragma once

#include "SessionAction.h"

#include <QObject>

#include <ostream>

namespace kepnav {
class InteractiveSession;
}

namespace kepnav::gui {

class MainWindow;

class ScriptPlayer : public QObject {
  Q_OBJECT

 public:
  /// `window`, `session` and `err` (borrowed) outlive the player; `err` receives the step that
  /// failed, and the figures when `timings`.
  ScriptPlayer(MainWindow& window, InteractiveSession& session, std::ostream& err, bool timings);
  /// Starts playing at the next turn of the event loop.
  void Start();
  /// The worst outcome of the steps played so far (a failed expectation or an error stops the
  /// play, as a script run stops).
  Outcome Played() const { return _outcome; }

 signals:
  /// Every step played, or the play stopped at a failure.
  void Finished(Outcome outcome);

 private:
  void PlayOne();

  MainWindow& _window;
  InteractiveSession& _session;
  std::ostream& _err;
  bool _timings;
  Outcome _outcome = Outcome::Passed;
};

}  // namespace kepnav::gui
