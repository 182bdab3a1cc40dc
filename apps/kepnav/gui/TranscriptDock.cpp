/*
 * Renders session events as coloured text in a read-only pane and shows how far a script has been
 * played. Append formats each event through a TranscriptPrinter of its own and adds it at the end.
 * The buttons play nothing themselves: their clicks leave as StepWanted and RunWanted, and
 * ShowPlay sets the controls from the numbers it is given.
 */
#include "TranscriptDock.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <sstream>

namespace kepnav::gui {

TranscriptDock::TranscriptDock(QWidget* parent)
    : QDockWidget(tr("Transcript"), parent),
      _text(new QPlainTextEdit),
      _step(new QPushButton(tr("Step"))),
      _run(new QPushButton(tr("Run to end"))),
      _where(new QLabel) {
  setObjectName("TranscriptDock");
  _text->setObjectName("Transcript");
  _text->setReadOnly(true);
  _text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // Past this many text blocks the document drops its oldest ones, so Text() returns only what is
  // left.
  _text->setMaximumBlockCount(20000);
  _step->setObjectName("Step");
  _run->setObjectName("RunToEnd");
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(4, 4, 4, 4);
  _controls = new QWidget;
  auto* controls = new QHBoxLayout(_controls);
  controls->setContentsMargins(0, 0, 0, 0);
  controls->addWidget(_step);
  controls->addWidget(_run);
  controls->addWidget(_where, 1);
  column->addWidget(_controls);
  column->addWidget(_text);
  setWidget(body);
  connect(_step, &QPushButton::clicked, this, &TranscriptDock::StepWanted);
  connect(_run, &QPushButton::clicked, this, &TranscriptDock::RunWanted);
  // A total of 0 keeps the controls hidden until a later call brings a script's step count.
  ShowPlay(0, 0, true, false);
}

void TranscriptDock::Append(const std::vector<Event>& events) {
  for (const Event& e : events) {
    // The same text as `kepnav run` prints, errors included (the printer sends those apart).
    std::ostringstream out;
    TranscriptPrinter printer(out, out, false);
    printer.Print(e);
    std::string text = out.str();
    while (!text.empty() && text.back() == '\n') text.pop_back();
    const bool bad = e.kind == EventKind::Failed || e.kind == EventKind::Error;
    // Escaped so that a < or & in the event's text shows as typed instead of being read as markup.
    const QString html = QString::fromStdString(text).toHtmlEscaped();
    // Both values go in through one arg call: a "%1" inside the event's text is then not replaced
    // in turn.
    _text->appendHtml(QStringLiteral("<pre style=\"margin:0;color:%1\">%2</pre>")
                          .arg(bad                           ? "#b00020"
                               : e.kind == EventKind::Action ? "#202060"
                                                             : "#303030",
                               html));
  }
}

// `done` alone disables the buttons; `failed` changes only the label, so 3 of 8 reads "stopped at
// step 3 of 8".
void TranscriptDock::ShowPlay(std::size_t next, std::size_t total, bool done, bool failed) {
  _controls->setVisible(total > 0);
  _step->setEnabled(!done);
  _run->setEnabled(!done);
  if (total == 0)
    _where->clear();
  else if (failed)
    _where->setText(tr("stopped at step %1 of %2").arg(next).arg(total));
  else
    _where->setText(tr("%1 of %2 steps played").arg(next).arg(total));
}

QString TranscriptDock::Text() const { return _text->toPlainText(); }

}  // namespace kepnav::gui
