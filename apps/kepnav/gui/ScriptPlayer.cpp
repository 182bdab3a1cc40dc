#include "ScriptPlayer.h"

#include "InteractiveSession.h"
#include "MainWindow.h"
#include "ModelView.h"
#include "Transcript.h"

#include <QTimer>

#include <chrono>
#include <cstdio>

namespace kepnav::gui {
namespace {

double MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

}  // namespace

ScriptPlayer::ScriptPlayer(MainWindow& window, InteractiveSession& session, std::ostream& err,
                           bool timings)
    : _window(window), _session(session), _err(err), _timings(timings) {}

void ScriptPlayer::Start() { QTimer::singleShot(0, this, &ScriptPlayer::PlayOne); }

void ScriptPlayer::PlayOne() {
  const PreparedScript* script = _session.Script();
  if (script == nullptr || _session.ScriptDone()) {
    emit Finished(_outcome);
    return;
  }
  const SessionStep& step = script->script.steps[_session.NextStep()];
  const bool action = step.action->Recorded();
  const auto start = std::chrono::steady_clock::now();
  const InteractiveSession::Result result = _window.PlayStep();
  const double work = MsSince(start);
  if (result.refused) {
    // Only a box drawn by the person's own hand holds the session: try again once it is gone.
    QTimer::singleShot(50, this, &ScriptPlayer::PlayOne);
    return;
  }
  _outcome = Worse(_outcome, result.outcome);
  if (result.outcome != Outcome::Passed) {
    TranscriptPrinter printer(_err, _err, false);
    for (const Event& event : result.events) printer.Print(event);
  }
  if (_timings && action) {
    // The view's redraw, now rather than when the event loop gets to it, to be measured alone.
    const auto drawn = std::chrono::steady_clock::now();
    _window.View()->repaint();
    char figures[64];
    std::snprintf(figures, sizeof figures, ": %.1f ms, drawing %.1f ms\n", work, MsSince(drawn));
    _err << script->script.file << ':' << step.line << figures << std::flush;
  }
  QTimer::singleShot(0, this, &ScriptPlayer::PlayOne);
}

}  // namespace kepnav::gui
