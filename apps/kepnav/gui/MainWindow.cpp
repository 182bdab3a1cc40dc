#include "MainWindow.h"

#include "AboutBox.h"
#include "ActionLine.h"
#include "CommandPalette.h"
#include "ComparePanel.h"
#include "DialogWindows.h"
#include "DisplayTexts.h"
#include "FileActions.h"
#include "MenuBuilder.h"
#include "ModelView.h"
#include "ProductDifferences.h"
#include "ProductTree.h"
#include "PropertyPanel.h"
#include "Scene.h"
#include "SessionStatus.h"
#include "TranscriptDock.h"

#include "KEPCommand.h"
#include "KEPCommandHeader.h"
#include "KEPDialogAgent.h"
#include "KEPDialogState.h"
#include "KEPHostSession.h"
#include "KEPIPLMChooser.h"
#include "KEPPLMChooserDialog.h"
#include "KEPPathElementAgent.h"
#include "KEPProductObject.h"
#include "KEPStateCommand.h"
#include "KEPVidFraWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <algorithm>

namespace kepnav::gui {
namespace {
/// "1 action", "6 actions".
QString Count(std::size_t n, const QString& one, const QString& many) {
  return QString::number(n) + " " + (n == 1 ? one : many);
}
}  // namespace

MainWindow::MainWindow(InteractiveSession& session, const QString& recoveryFile, QWidget* parent)
    : QMainWindow(parent),
      _session(session),
      _tree(new ProductTree(session.Session())),
      _view(new ModelView),
      _properties(new PropertyPanel),
      _transcript(new TranscriptDock(this)),
      _comparePanel(new ComparePanel(this)),
      _command(new QLabel),
      _state(new QLabel),
      _waits(new QLabel),
      _recording(new QLabel),
      _recoveryPath(recoveryFile) {
  _files = new FileActions(*this, session);
  setObjectName("MainWindow");
  const PreparedScript* script = session.Script();
  setWindowTitle(script ? tr("kepnav - %1").arg(QString::fromStdString(script->script.file))
                        : tr("kepnav"));
  _texts = std::make_unique<DisplayTexts>();
  _presenter = std::make_unique<WindowPresenter>(session.Session(), this);
  ReadTexts();
  _status = std::make_unique<SessionStatus>(session.Session());
  connect(_presenter.get(), &WindowPresenter::Acted, this, &MainWindow::OnDialogAct);
  // While a command's message box is up the session waits inside the command's event: the status
  // bar says what the person is waited for, until the next action shows the session again.
  connect(_presenter.get(), &WindowPresenter::BoxShown, this, [this](const QString& title) {
    statusBar()->clearMessage();
    _waits->setText(tr("Waits for: the message box \"%1\" to be closed").arg(title));
  });
  connect(_presenter.get(), &WindowPresenter::BoxClosed, this, [this] { ShowStatus(); });

  auto* side = new QSplitter(Qt::Vertical);
  side->addWidget(_tree);
  side->addWidget(_properties);
  side->setStretchFactor(0, 3);
  side->setStretchFactor(1, 2);
  auto* body = new QSplitter(Qt::Horizontal);
  body->addWidget(side);
  body->addWidget(_view);
  body->setStretchFactor(1, 1);
  body->setSizes({380, 820});
  setCentralWidget(body);
  addDockWidget(Qt::BottomDockWidgetArea, _transcript);
  addDockWidget(Qt::BottomDockWidgetArea, _comparePanel);
  splitDockWidget(_transcript, _comparePanel, Qt::Horizontal);
  _comparePanel->hide();
  connect(_comparePanel, &ComparePanel::Looked, this, [this](const std::string& path) {
    _looked = _session.Session().Model().FindObject(path);
    _properties->ShowObject(_session.Session(), path);
  });

  statusBar()->addWidget(_command);
  statusBar()->addWidget(_state);
  statusBar()->addWidget(_waits, 1);
  for (QLabel* label : {_command, _state}) label->setContentsMargins(0, 0, 24, 0);
  _recording->setObjectName("StatusRecording");
  _recording->setStyleSheet("color: #b00020; font-weight: bold");
  statusBar()->addPermanentWidget(_recording);
  _command->setObjectName("StatusCommand");
  _state->setObjectName("StatusState");
  _waits->setObjectName("StatusWaits");

  connect(_tree, &ProductTree::Clicked, this, &MainWindow::OnClicked);
  const auto look = [this](const std::string& path) {
    _looked = _session.Session().Model().FindObject(path);
    _properties->ShowObject(_session.Session(), path);
  };
  connect(_tree, &ProductTree::Looked, this, look);
  connect(_tree, &ProductTree::PropertiesWanted, this, [this, look](const std::string& path) {
    look(path);
    _properties->setFocus();
  });
  connect(_tree, &ProductTree::ZoomWanted, this, &MainWindow::ZoomTo);
  connect(_tree, &ProductTree::Wanted, this, &MainWindow::Act);
  connect(_properties, &PropertyPanel::Wanted, this, &MainWindow::Act);
  _view->SetHitTest([&session](const Vec3& origin, const Vec3& direction) {
    return session.Session().Picks().HitAt(origin, direction);
  });
  connect(_view, &ModelView::Clicked, this, &MainWindow::OnViewClicked);
  connect(_view, &ModelView::Banded, this, &MainWindow::OnBanded);
  // The view's camera, projection and section are session actions: recorded, replayed.
  _view->SetAsk([this](const std::vector<std::string>& words) { Act(words); });
  connect(_transcript, &TranscriptDock::StepWanted, this, &MainWindow::PlayStep);
  connect(_transcript, &TranscriptDock::RunWanted, this, [this] { Played(_session.RunToEnd()); });
  _session.onEvents = [this](const std::vector<Event>& events) { _transcript->Append(events); };
  const auto unwritten = [this] {
    statusBar()->showMessage(
        tr("The recovery file %1 could not be written: a crash would lose this action.")
            .arg(_recoveryPath),
        8000);
  };
  _session.onStarting = [this, unwritten](const std::string& line) {
    if (_recovery && !_recovery->Starting(line)) unwritten();
  };
  _session.onDone = [this, unwritten](const std::string& line,
                                      const std::vector<KEPProductChange>& changes) {
    if (_recovery && !_recovery->Append(RecoveryFile::LinesOf(line, changes))) unwritten();
  };

  // Esc cancels the running command from the main window; in a dialog's window it is that
  // dialog's Cancel, as on every desktop.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  escape->setContext(Qt::WindowShortcut);
  connect(escape, &QShortcut::activated, this, [this] { Act(Words<BuiltLine::Escape>()); });

  BuildMenus();
  resize(1280, 800);
  resizeDocks({_transcript}, {190}, Qt::Vertical);
  _files->RestoreLayout();
  Refresh();

  if (!_recoveryPath.isEmpty()) {
    _left = RecoveryFile::Read(_recoveryPath.toStdString());
    // Asked once the window is up, so that the person sees what the answer is about.
    if (_left)
      QTimer::singleShot(0, this, &MainWindow::OfferRecovery);
    else
      KeepRecovery();
  }
}

MainWindow::~MainWindow() {
  _session.onEvents = nullptr;
  _session.onStarting = nullptr;
  _session.onDone = nullptr;
}

void MainWindow::KeepRecovery() {
  _recovery = std::make_unique<RecoveryFile>(_recoveryPath.toStdString());
  if (auto problem = _recovery->Begin()) {
    _recovery.reset();
    statusBar()->showMessage(tr("No recovery file: %1; a crash would lose what is done.")
                                 .arg(QString::fromStdString(*problem)),
                             8000);
  }
}

void MainWindow::OfferRecovery() {
  if (!_left) return;
  const RecoveryFile::Left left = std::move(*_left);
  _left.reset();
  const QString discarded =
      QString::fromStdString(RecoveryFile::DiscardedName(_recoveryPath.toStdString()));
  QString text = tr("kepnav did not end normally last time.");
  if (left.actions > 0)
    text += " " +
            tr("Its recovery file holds %1, the last one:")
                .arg(Count(left.actions, tr("action"), tr("actions"))) +
            "\n\n    " + QString::fromStdString(left.lastAction);
  if (left.running)
    text += "\n\n" + tr("It ended while this action was running:") + "\n\n    " +
            QString::fromStdString(*left.running) + "\n\n" +
            tr("Restore does not play that one back: it would end kepnav again.");
  text += "\n\n" + tr("Restore plays back what was done, so that the product is as it was before "
                      "the crash. Discard starts afresh and keeps the file as %1.")
                       .arg(discarded);
  QMessageBox box(QMessageBox::Question, tr("Recover the last session?"), text,
                  QMessageBox::Yes | QMessageBox::Discard, this);
  box.setObjectName("RecoveryOffer");
  box.button(QMessageBox::Yes)->setText(tr("Restore"));
  box.setDefaultButton(QMessageBox::Yes);
  const bool restore = box.exec() == QMessageBox::Yes;
  if (!restore)
    if (auto problem = RecoveryFile::Discard(_recoveryPath.toStdString()))
      statusBar()->showMessage(QString::fromStdString(*problem), 8000);
  // Kept again from the start: a crash during the play back loses nothing either.
  KeepRecovery();
  if (!restore) return;
  PlayBack(left.lines);
  if (left.running) {
    // Kept in the new file too, as a comment: what ended the last session is not lost on a
    // second crash.
    if (_recovery)
      _recovery->Append({"# not played back, it was running when kepnav ended: " + *left.running});
    statusBar()->showMessage(statusBar()->currentMessage() + " " +
                                 tr("Not played back, as it was running when kepnav ended: %1")
                                     .arg(QString::fromStdString(*left.running)),
                             8000);
  }
}

std::size_t MainWindow::PlayBack(const std::vector<std::string>& lines) {
  _presenter->SetQuiet(true);
  std::size_t played = 0;
  QString stopped;
  for (const std::string& line : lines) {
    if (line == RecoveryFile::kRecordOn || line == RecoveryFile::kRecordOff) {
      _record->setChecked(line == RecoveryFile::kRecordOn);
      continue;
    }
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    const bool expectation = line.compare(first, 7, "expect ") == 0;
    const InteractiveSession::Result result = _session.DoLine(line);
    // An action that failed when the person did it fails again; what it changed is judged by the
    // expectations after it.
    if (result.outcome == Outcome::Error || (expectation && result.outcome != Outcome::Passed)) {
      stopped = QString::fromStdString(line);
      break;
    }
    if (!expectation) ++played;
  }
  _presenter->SetQuiet(false);
  Refresh();
  if (stopped.isEmpty()) {
    statusBar()->showMessage(
        tr("Restored: %1 played back.").arg(Count(played, tr("action"), tr("actions"))), 8000);
  } else {
    QMessageBox::warning(this, tr("Not restored in full"),
                         tr("The play back stopped after %1, at\n\n    %2\n\nThe product is "
                            "not as it was; the transcript tells what differs.")
                             .arg(Count(played, tr("action"), tr("actions")), stopped));
  }
  emit Acted();
  return played;
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (!_files->MayLeave()) {
    event->ignore();
    return;
  }
  _files->SaveLayout();
  if (_recovery) {
    _recovery->Remove();
    _recovery.reset();
  }
  QMainWindow::closeEvent(event);
}

void MainWindow::BuildMenus() {
  QMenu* file = menuBar()->addMenu(tr("&File"));
  _files->AddTo(*file);
  file->addSeparator();
  file->addAction(tr("&Quit"), QKeySequence::Quit, this, &QWidget::close);

  QMenu* session = menuBar()->addMenu(tr("&Session"));
  _record = session->addAction(tr("&Record"));
  _record->setObjectName("Record");
  _record->setCheckable(true);
  connect(_record, &QAction::toggled, this, [this](bool on) {
    _session.SetRecording(on);
    if (_recovery) _recovery->Append({on ? RecoveryFile::kRecordOn : RecoveryFile::kRecordOff});
    _recording->setText(on ? tr("Recording") : QString());
  });
  _compare = session->addAction(tr("&Compare"));
  _compare->setObjectName("Compare");
  _compare->setCheckable(true);
  connect(_compare, &QAction::triggered, this, [this](bool on) {
    Act(on ? Words<BuiltLine::CompareOn>() : Words<BuiltLine::CompareOff>());
  });
  QAction* palette = session->addAction(tr("Command &Palette..."), QKeySequence(tr("Ctrl+K")), this,
                                        &MainWindow::OpenPalette);
  palette->setObjectName("Palette");
  QAction* cancel = session->addAction(tr("Cancel Command (Esc)"), this,
                                       [this] { Act(Words<BuiltLine::Escape>()); });
  cancel->setObjectName("CancelCommand");
  QAction* reload = session->addAction(tr("Reload &Plugins"), this, &MainWindow::ReloadPlugins);
  reload->setObjectName("ReloadPlugins");

  QMenu* view = menuBar()->addMenu(tr("&View"));
  QAction* fit = view->addAction(tr("&Fit All"), _view, &ModelView::FitAll);
  fit->setObjectName("FitAll");
  view->addActions({_view->ViewActions().begin(), _view->ViewActions().end()});

  QToolBar* bar = addToolBar(tr("Session"));
  bar->setObjectName("SessionBar");
  bar->addAction(_record);
  bar->addAction(_compare);
  bar->addAction(fit);
  bar->addAction(palette);
  // The commands' toolbars on a row of their own: there are as many as the plugins made.
  addToolBarBreak();

  _viewMenu = view;
  BuildCommandMenus();

  QMenu* help = menuBar()->addMenu(tr("&Help"));
  QAction* about = help->addAction(tr("&About kepnav..."), this,
                                   [this] { ShowAbout(this, _session.Host().Plugins()); });
  about->setObjectName("About");
}

void MainWindow::ReadTexts() {
  *_texts = DisplayTexts(_session.Host().Plugins(), DisplayTexts::ChosenLocale());
  _presenter->SetTexts(_texts.get());
  _tree->SetTexts(_texts.get());
  if (!_texts->Problems().isEmpty())
    statusBar()->showMessage(tr("Identifiers shown for want of a message catalogue: %1")
                                 .arg(_texts->Problems().join("; ")),
                             15000);
}

void MainWindow::BuildCommandMenus() {
  // The commands' own menus go between Session and View, their toolbars after the session's.
  gui::BuiltMenus built = gui::BuildMenus(
      *this, _session.Session().Menu().Entries(), _viewMenu,
      [this](const std::string& starter) { Act(Words<BuiltLine::ClickStarter>(starter)); },
      _texts.get());
  _commandMenus = std::move(built.menus);
  _commandBars = std::move(built.toolbars);
  BuildUndo();
}

void MainWindow::ReloadPlugins() {
  // Carried out at once, not queued: the menus are made again from what it registered.
  const InteractiveSession::Result result = _session.Do(Words<BuiltLine::Reload>());
  if (result.refused) return;
  // What the old code's registrations made goes; what the new code's registered is drawn. An
  // Edit menu of the window's own (none of the commands made one) stays and takes Undo again.
  for (QAction* action : {_undo, _redo}) {
    removeAction(action);
    delete action;
  }
  for (QMenu* menu : _commandMenus) {
    menuBar()->removeAction(menu->menuAction());
    delete menu;
  }
  for (QToolBar* bar : _commandBars) {
    removeToolBar(bar);
    delete bar;
  }
  ReadTexts();
  BuildCommandMenus();
  Refresh();
  if (result.outcome == Outcome::Error && !result.events.empty())
    statusBar()->showMessage(QString::fromStdString(result.events.back().text), 8000);
  emit Acted();
}

void MainWindow::BuildUndo() {
  QMenu* edit = findChild<QMenu*>("EditMenu");
  QAction* first = nullptr;
  if (edit) {
    first = edit->actions().isEmpty() ? nullptr : edit->actions().front();
  } else {
    edit = new QMenu(tr("&Edit"), this);
    edit->setObjectName("EditMenu");
    menuBar()->insertMenu(menuBar()->actions().size() > 1 ? menuBar()->actions()[1] : nullptr,
                          edit);
  }
  _undo = new QAction(tr("Undo"), this);
  _undo->setObjectName("Undo");
  _undo->setShortcut(QKeySequence::Undo);
  connect(_undo, &QAction::triggered, this, [this] { Act(Words<BuiltLine::Undo>()); });
  _redo = new QAction(tr("Redo"), this);
  _redo->setObjectName("Redo");
  _redo->setShortcut(QKeySequence(tr("Ctrl+Shift+Z")));
  connect(_redo, &QAction::triggered, this, [this] { Act(Words<BuiltLine::Redo>()); });
  edit->insertAction(first, _undo);
  edit->insertAction(first, _redo);
  if (first) edit->insertSeparator(first);
  // The shortcuts work wherever the person is in the window, the menu closed.
  addAction(_undo);
  addAction(_redo);
}

void MainWindow::OpenPalette() {
  std::vector<CommandPalette::Entry> entries;
  for (const std::string& header : KEPCommandHeader::Names())
    entries.push_back({header, _texts->HeaderName(header), _texts->HeaderDescription(header),
                       _texts->HeaderShortcut(header)});
  CommandPalette palette(std::move(entries), this);
  connect(&palette, &CommandPalette::Chosen, this,
          [this](const std::string& header) { Act(Words<BuiltLine::Start>(header)); });
  palette.exec();
}

// Several calls within one event share a single posted Flush, which carries them out in the order
// they were asked for.
void MainWindow::Act(std::vector<std::string> words) {
  _queue.push_back(std::move(words));
  if (_flushPosted) return;
  _flushPosted = true;
  QTimer::singleShot(0, this, &MainWindow::Flush);
}

void MainWindow::Flush() {
  _flushPosted = false;
  while (!_queue.empty()) {
    std::vector<std::string> words = std::move(_queue.front());
    _queue.pop_front();
    const InteractiveSession::Result result = _session.Do(words);
    _files->Acted(words, result);
    if (result.refused) {
      statusBar()->showMessage(tr("Close the message box first: the command waits for it."), 4000);
      _queue.clear();
    }
    Refresh();
    emit Acted();
  }
}

InteractiveSession::Result MainWindow::PlayStep() {
  InteractiveSession::Result result = _session.Step();
  Played(result);
  return result;
}

void MainWindow::Played(const InteractiveSession::Result& result) {
  if (result.refused)
    statusBar()->showMessage(tr("Close the message box first: the command waits for it."), 4000);
  Refresh();
  emit Acted();
}

// Read from the scene the view holds, which Refresh sets, so actions still waiting in the queue
// are not reflected.
std::vector<std::string> MainWindow::Selected() const { return _view->CurrentScene().selected; }

void MainWindow::OnViewClicked(const std::string& path, bool extend) {
  // A click on a part's face selects the part: a person points at the part they see, and a face
  // selected would sit in a branch the tree has not opened. A command that waits for a pick gets
  // the face: its agent takes the part from it, or the face when it asks for one.
  std::string wanted = path;
  if (!_session.Session().Running())
    for (const KEPProductObject* object = _session.Session().Model().FindObject(path);
         object && object->Parent() && object->Type() == "Face"; object = object->Parent())
      wanted = object->Parent()->Path();
  OnClicked(wanted, extend);
  _tree->Reveal(wanted);
}

void MainWindow::OnClicked(const std::string& path, bool extend) {
  // The property panel follows what the person clicked last (through renames: the object is kept).
  _looked = path.empty() ? nullptr : _session.Session().Model().FindObject(path);
  if (extend) {
    // Ctrl adds an object to the selection, or takes it out when it is in.
    std::vector<std::string> selection = Selected();
    const auto it = std::find(selection.begin(), selection.end(), path);
    if (path.empty()) return;
    if (it == selection.end())
      selection.push_back(path);
    else
      selection.erase(it);
    Act(Words<BuiltLine::Select>(selection));
    return;
  }
  // A command that runs takes the click as its pick; with none, the click selects. A click on
  // nothing is no pick: a person who missed the part expects the command to wait on.
  if (_session.Session().Running() && path.empty()) {
    const QString waits = _waits->text();
    statusBar()->showMessage(
        waits.isEmpty() ? tr("Nothing there to pick.") : tr("Nothing there to pick. %1").arg(waits),
        6000);
    emit Acted();
    return;
  }
  if (_session.Session().Running())
    Act(Words<BuiltLine::Pick>(path));
  else
    Act(Words<BuiltLine::Select>(path.empty() ? std::vector<std::string>{}
                                              : std::vector<std::string>{path}));
}

void MainWindow::ZoomTo(const std::string& path) {
  // Fits the view to the boxes drawn for the object and what lies under it; a hidden object has
  // none, and the view stays as it is.
  std::optional<std::pair<Vec3, Vec3>> around;
  for (const SceneBox& box : _view->CurrentScene().boxes) {
    if (!IsUnder(box.path, path)) continue;
    if (!around) around.emplace(box.min, box.max);
    for (int i = 0; i < 3; ++i) {
      around->first[i] = std::min(around->first[i], box.min[i]);
      around->second[i] = std::max(around->second[i], box.max[i]);
    }
  }
  if (!around) {
    statusBar()->showMessage(tr("Nothing of it is shown: nothing to zoom to."), 4000);
    return;
  }
  _view->Camera().Fit(around->first, around->second);
  _view->update();
}

void MainWindow::OnBanded(const std::vector<std::string>& paths) {
  std::vector<std::string> selection = Selected();
  for (const auto& p : paths)
    if (std::find(selection.begin(), selection.end(), p) == selection.end()) selection.push_back(p);
  Act(Words<BuiltLine::Select>(selection));
}

void MainWindow::OnDialogAct(KEPDialog* dialog, const std::vector<std::string>& words) {
  // The session's dialog actions reach the dialog shown last: a window behind it waits its turn.
  KEPHostSession& session = _session.Session();
  KEPIPLMChooser* chooser = session.Chooser().Shown();
  const bool target = dialog == session.Dialogs().ShownDialog() ||
                      dialog == static_cast<KEPDialog*>(session.Dialogs().ShownFrame()) ||
                      (chooser && dialog == static_cast<KEPDialog*>(chooser->Dialog()));
  if (!target) {
    statusBar()->showMessage(tr("Answer the dialog shown last first."), 4000);
    return;
  }
  Act(words);
}

void MainWindow::Refresh() {
  KEPHostSession& session = _session.Session();
  Scene scene = SceneOf(session, &_view->CurrentScene());
  // Compare shows what differs while it is on, and nothing is tinted while it is off.
  if (_status->CompareOn()) {
    const std::vector<ProductDifference> differences = ProductDifferences(session);
    scene.tints = ComparePanel::TintsOf(differences);
    _comparePanel->Show(differences);
    if (!_compareShown) _comparePanel->show();
    _compareShown = true;
  } else if (_compareShown) {
    _comparePanel->hide();
    _compareShown = false;
  }
  _tree->Update(scene.selected);
  const std::string shown =
      _looked ? _looked->Path() : (scene.selected.empty() ? std::string() : scene.selected.back());
  _properties->ShowObject(session, shown);
  _view->SetScene(std::move(scene));
  _view->Follow(_session.Host().View().now);
  _presenter->ShowFields();
  {
    const QSignalBlocker quiet(_compare);
    _compare->setChecked(_status->CompareOn());
  }
  ShowStatus();
  ShowHistory();
  if (const PreparedScript* script = _session.Script()) {
    const std::size_t total = script->script.steps.size();
    _transcript->ShowPlay(_session.NextStep(), total, _session.ScriptDone(),
                          _session.ScriptDone() && _session.NextStep() < total);
  }
}

void MainWindow::ShowStatus() {
  KEPHostSession& session = _session.Session();
  const std::string name = _status->Running();
  KEPCommand* running = session.Running();
  if (name.empty() || !running) {
    _command->setText(tr("No command running"));
    _state->clear();
    _waits->clear();
    return;
  }
  QString command = tr("Running: %1").arg(QString::fromStdString(name));
  for (const std::string& behind : _status->Suspended())
    command += tr(" (%1 suspended)").arg(QString::fromStdString(behind));
  _command->setText(command);
  const std::string stateName = _status->StateOf(name);
  _state->setText(stateName.empty() ? QString()
                                    : tr("State: %1").arg(QString::fromStdString(stateName)));
  // What it waits for: the agents of the state it is in.
  QStringList waits;
  KEPStateCommand* states = running->AsStateCommand();
  KEPDialogState* state = states ? states->CurrentState() : nullptr;
  if (state)
    for (KEPDialogAgent* agent : state->Agents()) {
      if (KEPPathElementAgent* pick = agent->AsPathElementAgent())
        waits << tr("a pick of a %1").arg(QString::fromStdString(pick->GetElementType().Text()));
      else if (!waits.contains(tr("a button of its dialog")))
        waits << tr("a button of its dialog");
    }
  // The chooser's own agents wait for its buttons: what the person sees is the chooser.
  if (session.Chooser().Shown()) waits = QStringList{tr("a choice in the chooser")};
  if (waits.isEmpty() && (session.Dialogs().ShownDialog() || session.Dialogs().ShownFrame()))
    waits << tr("a button of its dialog");
  _waits->setText(waits.isEmpty() ? QString() : tr("Waits for: %1").arg(waits.join(tr(" or "))));
}

void MainWindow::ShowHistory() {
  // Named after the step they would take; greyed when there is none, or while a command runs
  // (the session refuses then: its changes are not a step yet).
  const bool idle = _session.Session().Running() == nullptr;
  // An empty step leaves the bare verb; a step called Move gives Undo "Move". While a command runs
  // the name stays readable, but the action is disabled.
  const auto show = [&](QAction* action, const QString& verb, const std::string& step) {
    action->setText(step.empty() ? verb : tr("%1 \"%2\"").arg(verb, QString::fromStdString(step)));
    action->setEnabled(idle && !step.empty());
  };
  show(_undo, tr("Undo"), _status->UndoStep());
  show(_redo, tr("Redo"), _status->RedoStep());
}

QStringList MainWindow::StatusTexts() const {
  return {_command->text(), _state->text(), _waits->text()};
}

std::optional<std::string> MainWindow::SaveRecording(const QString& file) {
  return _files->SaveRecording(file);
}

}  // namespace kepnav::gui
