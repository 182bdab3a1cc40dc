// The transcript of the session in a dock: every action and what it caused, as `kepnav run` prints
// it, failed expectations and errors in red. When a script was given, its controls play it: one
// step, or on to the end (a failed expectation or an error stops the play), and tell where it is.
#pragma once

#include "Transcript.h"

#include <QDockWidget>

#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kepnav::gui {

class TranscriptDock : public QDockWidget {
  Q_OBJECT

 public:
  explicit TranscriptDock(QWidget* parent = nullptr);
  void Append(const std::vector<Event>& events);
  /// Shows the play controls: `next` of `total` steps played, `stopped` at a failure.
  void ShowPlay(std::size_t next, std::size_t total, bool done, bool failed);
  /// The transcript as plain text.
  QString Text() const;
  QPushButton* StepButton() const { return _step; }
  QPushButton* RunButton() const { return _run; }

 signals:
  void StepWanted();
  void RunWanted();

 private:
  QPlainTextEdit* _text;
  QPushButton* _step;
  QPushButton* _run;
  QLabel* _where;
  QWidget* _controls;  // the play controls, shown when there is a script
};

}  // namespace kepnav::gui
