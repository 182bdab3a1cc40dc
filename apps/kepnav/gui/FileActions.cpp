/*
 * Saves and opens reviews and recordings from the File menu, and judges whether unsaved work may
 * be dropped. Whether something is unsaved is decided by comparing texts: the session's present
 * text against the one kept when it was last saved or opened. Writing a file moves that kept text
 * forward, and so does a review action reported to Acted, so both paths end in the same state. The
 * dialog-driven saves return a bool that MayLeave relies on to stop a close. Folders and window
 * layout go through QSettings under fixed keys.
 */
#include "FileActions.h"

#include "DialogWindows.h"
#include "InteractiveSession.h"
#include "KEPHostSession.h"
#include "MainWindow.h"
#include "ModelOpener.h"
#include "ReviewFile.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QStatusBar>

#include <fstream>

namespace kepnav::gui {
namespace {

// QSettings cannot be copied, so this must return a freshly built object directly (C++17 elides
// the copy). Every caller gets its own object onto the same stored settings.
QSettings Settings() { return QSettings("kepnav", "kepnav"); }

/// The folder a file dialog opens in: the one used last for that kind of file.
QString FolderFor(const char* kind) {
  // A kind with no folder kept yet gives an empty string.
  return Settings().value(QString("folders/") + kind).toString();
}

void KeepFolder(const char* kind, const QString& file) {
  Settings().setValue(QString("folders/") + kind, QFileInfo(file).absolutePath());
}

}  // namespace

// The members are built in the order the header declares them: ReviewNow reads _session, so
// _session must stay declared above _savedReview. Taking the text here makes a session that starts
// with edits count as saved. Being a child of the window, this object is deleted with it.
FileActions::FileActions(MainWindow& window, InteractiveSession& session)
    : QObject(&window),
      _window(window),
      _session(session),
      _savedReview(ReviewNow()),
      _models(new ModelOpener(window, session, *this)) {}

std::string FileActions::ReviewNow() const { return ReviewText(ReviewOf(_session.Session())); }

void FileActions::Tell(const QString& text) const { _window.statusBar()->showMessage(text, 10000); }

// Passing `this` as the receiver ties each connection to this object's life, so no lambda runs
// after it is gone. The object names let an action be found whatever language its label is
// translated to.
void FileActions::AddTo(QMenu& file) {
  _models->AddTo(file);
  QAction* open = file.addAction(tr("Open &Review..."), this, [this] {
    const QString name = QFileDialog::getOpenFileName(
        &_window, tr("Open a review"), FolderFor("review"), tr("Reviews (*.json);;All files (*)"));
    // A cancelled dialog returns an empty name.
    if (!name.isEmpty()) OpenReview(name);
  });
  open->setObjectName("OpenReview");
  QAction* save = file.addAction(tr("&Save Review"), QKeySequence::Save, this, [this] { Save(); });
  save->setObjectName("SaveReview");
  QAction* saveAs =
      file.addAction(tr("Save Review &As..."), QKeySequence::SaveAs, this, [this] { SaveAs(); });
  saveAs->setObjectName("SaveReviewAs");
  file.addSeparator();
  QAction* recording = file.addAction(tr("Save Recording..."), this, [this] { SaveRecordingAs(); });
  recording->setObjectName("SaveRecording");
}

// One Review object serves both the file and the kept text, so the two describe the same state.
// The target file, kept text and folder change only after the write has succeeded; on an error the
// work still counts as unsaved.
std::optional<std::string> FileActions::SaveReview(const QString& file) {
  const Review review = ReviewOf(_session.Session());
  if (auto problem = WriteReview(review, file.toStdString())) return problem;
  _reviewFile = file;
  _savedReview = ReviewText(review);
  KeepFolder("review", file);
  const std::size_t n = review.edits.size();
  Tell(tr("Review saved to %1 (%2)")
           .arg(QFileInfo(file).absoluteFilePath(),
                n == 1 ? tr("1 object changed") : tr("%1 objects changed").arg(n)));
  return std::nullopt;
}

std::optional<std::string> FileActions::SaveRecording(const QString& file) {
  const std::string text = _session.Recorded().Text();
  {
    // Binary mode keeps line ends as they are in the text on every platform.
    std::ofstream out(file.toStdString(), std::ios::binary | std::ios::trunc);
    if (!out) return file.toStdString() + ": cannot write the recording there";
    out << text;
    // Closing pushes out what is still buffered, so a full disk shows in the stream's state and
    // the test below catches it.
    out.close();
    if (!out) return file.toStdString() + ": the recording could not be written in full";
  }
  _recordingFile = file;
  _savedRecording = text;
  KeepFolder("recording", file);
  Tell(tr("Recording saved to %1").arg(QFileInfo(file).absoluteFilePath()));
  return std::nullopt;
}

// Only starts the action. The file that Save writes and the kept text are left alone until Acted
// sees the review action pass, so a refused one does not redirect Save.
void FileActions::OpenReview(const QString& file) {
  KeepFolder("review", file);
  _window.Act({"review", file.toStdString()});
}

// Every action is passed to the model opener first; only a passed `review FILE`, such as
// {"review", "pump.json"}, goes on to change the state here.
void FileActions::Acted(const std::vector<std::string>& words,
                        const InteractiveSession::Result& result) {
  _models->Acted(words, result);
  const bool passed = !result.refused && result.outcome != Outcome::Error;
  if (words.size() != 2 || words[0] != "review" || !passed) return;
  // What was opened is saved: Save writes it back there.
  _reviewFile = QString::fromStdString(words[1]);
  // The text comes from the session after the action, not from the file, so a file laid out
  // differently does not make the review look edited.
  _savedReview = ReviewNow();
  Tell(tr("Review opened from %1").arg(QFileInfo(_reviewFile).absoluteFilePath()));
}

// False means nothing was written, because the person cancelled or the write failed; MayLeave then
// keeps the window open.
bool FileActions::Save() {
  if (_reviewFile.isEmpty()) return SaveAs();
  if (auto problem = SaveReview(_reviewFile)) {
    QMessageBox::warning(&_window, tr("Review not saved"), QString::fromStdString(*problem));
    return false;
  }
  return true;
}

bool FileActions::SaveAs() {
  QString start = _reviewFile;
  if (start.isEmpty()) {
    // Beside the model it reviews, named after it.
    const std::string& data = _session.Options().dataFile;
    // A data file "models/pump.dat" suggests "models/pump.dat.review.json"; the model's own
    // extension stays in the name.
    start = data.empty() ? QDir(FolderFor("review")).filePath("review.json")
                         : QString::fromStdString(data) + ".review.json";
  }
  const QString name =
      QFileDialog::getSaveFileName(&_window, tr("Save the review"), start, tr("Reviews (*.json)"));
  if (name.isEmpty()) return false;
  // Must be set before Save is called, since Save comes back here when the name is empty.
  _reviewFile = name;
  return Save();
}

// Asks for a name each time, starting from the last file saved, unlike Save, which writes straight
// to a known file.
bool FileActions::SaveRecordingAs() {
  const QString start = !_recordingFile.isEmpty()
                            ? _recordingFile
                            : QDir(FolderFor("recording")).filePath("recorded.kepsession");
  const QString name = QFileDialog::getSaveFileName(&_window, tr("Save the recording"), start,
                                                    tr("Session scripts (*.kepsession)"));
  if (name.isEmpty()) return false;
  if (auto problem = SaveRecording(name)) {
    QMessageBox::warning(&_window, tr("Recording not saved"), QString::fromStdString(*problem));
    return false;
  }
  return true;
}

// Compares content rather than keeping a changed flag: an edit taken back so that the text is the
// same again counts as saved.
bool FileActions::ReviewUnsaved() const { return ReviewNow() != _savedReview; }

bool FileActions::RecordingUnsaved() const {
  // An empty recording is never unsaved, so a session without recorded actions closes without a
  // question.
  return !_session.Recorded().Empty() && _session.Recorded().Text() != _savedRecording;
}

bool FileActions::MayLeave() {
  const bool review = ReviewUnsaved();
  const bool recording = RecordingUnsaved();
  if (!review && !recording) return true;
  const QString what = review && recording ? tr("The review's edits and the recording are")
                       : review            ? tr("The review's edits are")
                                           : tr("The recording is");
  QMessageBox box(QMessageBox::Warning, tr("Save your work?"), tr("%1 not saved.").arg(what),
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, &_window);
  box.setObjectName("UnsavedWork");
  box.setInformativeText(
      tr("Save writes them (the review beside the model, the recording as a session script); "
         "Discard lets them go; Cancel goes back to the window."));
  box.setDefaultButton(QMessageBox::Save);
  switch (box.exec()) {
    case QMessageBox::Save:
      // Stops at the first save that fails or is cancelled: if the review is not saved, the
      // recording is not asked about and the window stays. A part with nothing unsaved is skipped.
      return (!review || Save()) && (!recording || SaveRecordingAs());
    case QMessageBox::Discard:
      return true;
    // Cancel lands here, and so does closing the box with Escape.
    default:
      return false;
  }
}

// The keys must match those SaveLayout writes. Each is tested first, so on a first run the window
// keeps its default layout.
void FileActions::RestoreLayout() {
  QSettings settings = Settings();
  if (settings.contains("window/geometry"))
    _window.restoreGeometry(settings.value("window/geometry").toByteArray());
  if (settings.contains("window/state"))
    _window.restoreState(settings.value("window/state").toByteArray());
  // Inside the group childKeys gives the bare dialog names, which are the keys SetPlace and Places
  // use.
  settings.beginGroup("dialogs");
  for (const QString& dialog : settings.childKeys())
    _window.Presenter()->SetPlace(dialog.toStdString(), settings.value(dialog).toPoint());
}

void FileActions::SaveLayout() const {
  QSettings settings = Settings();
  settings.setValue("window/geometry", _window.saveGeometry());
  settings.setValue("window/state", _window.saveState());
  settings.beginGroup("dialogs");
  for (const auto& [dialog, place] : _window.Presenter()->Places())
    settings.setValue(QString::fromStdString(dialog), place);
}

}  // namespace kepnav::gui
