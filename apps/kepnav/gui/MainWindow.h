// The desktop navigator's main window: the product tree, the 3D view, the property panel, the
// transcript, menus and toolbars from the command-access tree, and a status bar that tells which
// command runs, in which state, and what it waits for.
//
// The window holds no command logic. Everything the person does becomes an action of the session
// language, carried out by the interactive session after the Qt event that asked for it is over
// (so that no widget is rebuilt under its own handler); after each action the window shows the
// session as it now is. An action asked for while another is under way (a message box is up) is
// refused and told in the status bar.
//
// Crash recovery: given a recovery file, the window keeps there every action and what it changed,
// flushed before the next action runs (RecoveryFile), and removes the file when the person closes
// the window. A file found when the window opens was left by a session that did not end: the
// window offers to play it back, so that the product is as it was before the crash.
#pragma once

#include "InteractiveSession.h"
#include "RecoveryFile.h"

#include <QMainWindow>

#include <deque>
#include <memory>
#include <string>
#include <vector>

class KEPDialog;
class KEPProductObject;
class QAction;
class QLabel;
class QMenu;
class QToolBar;

namespace kepnav::gui {

class ComparePanel;
class DisplayTexts;
class FileActions;
class ModelView;
class ProductTree;
class PropertyPanel;
class SessionStatus;
class TranscriptDock;
class WindowPresenter;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  /// `session` (borrowed, opened) must outlive the window. `recoveryFile`: where the window keeps
  /// its actions as it goes (empty: nowhere); a file left there by an earlier session is offered
  /// to be played back once the window is shown.
  explicit MainWindow(InteractiveSession& session, const QString& recoveryFile = QString(),
                      QWidget* parent = nullptr);
  ~MainWindow() override;

  /// Asks for an action, as the words of a line of the session language.
  void Act(std::vector<std::string> words);
  /// Writes the recording to `file`; an error text when it cannot.
  std::optional<std::string> SaveRecording(const QString& file);
  /// File → Save Review and Open Review, the questions before the window closes, the layout.
  FileActions& Files() const { return *_files; }
  /// Opens the command palette (modal: it returns once the person has chosen or closed it).
  void OpenPalette();
  /// Session → Reload Plugins: the plugins loaded afresh (rebuilt), the commands' menus and
  /// toolbars made again from what they register; the products and the selection stay.
  void ReloadPlugins();
  /// Asks the person whether to play back the recovery file an earlier session left (Restore) or
  /// keep it aside as NAME.discarded (Discard); then keeps this session's actions there. Nothing
  /// when no file was left.
  void OfferRecovery();
  /// Plays back the lines a recovery file kept, message boxes not drawn; stops at the first
  /// expectation that does not hold (the product is then not as it was: the person is told).
  /// How many actions were played back.
  std::size_t PlayBack(const std::vector<std::string>& lines);

  /// Plays the next step of the script given at the start, as the transcript's Step button does,
  /// and brings the window up to date; what the step did.
  InteractiveSession::Result PlayStep();

  ProductTree* Tree() const { return _tree; }
  ModelView* View() const { return _view; }
  PropertyPanel* Properties() const { return _properties; }
  TranscriptDock* Transcript() const { return _transcript; }
  ComparePanel* Compare() const { return _comparePanel; }
  WindowPresenter* Presenter() const { return _presenter.get(); }
  const DisplayTexts& Texts() const { return *_texts; }
  /// The three texts of the status bar: the command, its state, what it waits for.
  QStringList StatusTexts() const;
  QAction* RecordAction() const { return _record; }
  QAction* CompareAction() const { return _compare; }
  QAction* UndoAction() const { return _undo; }
  QAction* RedoAction() const { return _redo; }

 signals:
  /// After every action carried out or refused (tests wait for it).
  void Acted();

 protected:
  /// The person closes the window: asked first when work is unsaved (and may cancel); then the
  /// layout is kept, the session ends normally, the recovery file goes.
  void closeEvent(QCloseEvent* event) override;

 private:
  /// Starts keeping this session's actions in the recovery file.
  void KeepRecovery();
  void BuildMenus();
  /// The commands' menus and toolbars, from the session's tree as it is now.
  void BuildCommandMenus();
  /// Edit → Undo and Redo, at the top of the commands' Edit menu when they made one.
  void BuildUndo();
  void Flush();
  void Refresh();
  void ShowStatus();
  void ShowHistory();
  void OnClicked(const std::string& path, bool extend);
  void OnViewClicked(const std::string& path, bool extend);
  /// The view shows the object whole (the tree's Zoom To).
  void ZoomTo(const std::string& path);
  void OnBanded(const std::vector<std::string>& paths);
  void OnDialogAct(KEPDialog* dialog, const std::vector<std::string>& words);
  void Played(const InteractiveSession::Result& result);
  std::vector<std::string> Selected() const;

  /// The plugins' display texts read afresh (a reload may bring new catalogues); what could not be
  /// read is told in the status bar.
  void ReadTexts();

  InteractiveSession& _session;
  std::unique_ptr<DisplayTexts> _texts;  // what the person reads for the plugins' identifiers
  std::unique_ptr<WindowPresenter> _presenter;
  std::unique_ptr<SessionStatus> _status;
  FileActions* _files;  // owned as a child  // the session's events as the status bar shows them
  ProductTree* _tree;
  ModelView* _view;
  PropertyPanel* _properties;
  TranscriptDock* _transcript;
  ComparePanel* _comparePanel;
  bool _compareShown = false;  // the panel was shown for compare on (the person may close it)
  QLabel* _command;
  QLabel* _state;
  QLabel* _waits;
  QLabel* _recording;
  QAction* _record = nullptr;
  QAction* _compare = nullptr;
  QAction* _undo = nullptr;
  QAction* _redo = nullptr;
  QMenu* _viewMenu = nullptr;
  std::vector<QMenu*> _commandMenus;  // made from the session's tree, made again by a reload
  std::vector<QToolBar*> _commandBars;
  std::deque<std::vector<std::string>> _queue;
  bool _flushPosted = false;
  /// The object the person last looked at in the tree or clicked (borrowed: the session's objects
  /// outlive the window); null: none.
  const KEPProductObject* _looked = nullptr;
  QString _recoveryPath;
  std::optional<RecoveryFile::Left> _left;  // what an earlier session left, until answered
  std::unique_ptr<RecoveryFile> _recovery;  // this session's, once kept
};

}  // namespace kepnav::gui
