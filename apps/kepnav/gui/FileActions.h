// The window's File menu and what keeps a day's work from being lost: Save Review (the review
// file of what the session changed: renames, visibility, properties, notes), Save Review As, Open
// Review (on top of the products, as the session's `review` action), Save Recording; each save
// says in the status bar where it wrote. Before the window closes (or anything else that would
// drop the session's work) the person is asked to save, discard or cancel when a recording or the
// review's edits are unsaved. The window's layout and settings are kept between runs (QSettings
// "kepnav"): its size and place, its docks and toolbars, the dialogs' places, the folders used.
#pragma once

#include "InteractiveSession.h"

#include <QObject>
#include <QString>

#include <optional>
#include <string>

class QMenu;

namespace kepnav {
class InteractiveSession;
}

namespace kepnav::gui {

class MainWindow;
class ModelOpener;

class FileActions : public QObject {
  Q_OBJECT

 public:
  /// Both borrowed; the window owns this.
  FileActions(MainWindow& window, InteractiveSession& session);

  /// The entries of the File menu above Quit.
  void AddTo(QMenu& file);
  /// Writes the review to `file` (and keeps it as the file that Save writes); an error text when
  /// it cannot.
  std::optional<std::string> SaveReview(const QString& file);
  /// Writes the recording to `file`; an error text when it cannot.
  std::optional<std::string> SaveRecording(const QString& file);
  /// Opens a review on top of the products, as the line `review FILE` (recorded so).
  void OpenReview(const QString& file);
  /// Whether the session's work may be let go: true when nothing is unsaved, or the person chose
  /// to save it (and it was saved) or to discard it; false when they cancelled.
  bool MayLeave();
  bool ReviewUnsaved() const;
  bool RecordingUnsaved() const;
  /// After an action the window carried out (the review opened counts as saved; a load is told).
  void Acted(const std::vector<std::string>& words, const InteractiveSession::Result& result);
  /// File → Open, Open Recent and a dropped file.
  ModelOpener& Models() const { return *_models; }

  /// The window's size, place, docks and toolbars and the dialogs' places, as the last run left
  /// them (nothing when there was none).
  void RestoreLayout();
  void SaveLayout() const;

 private:
  /// Save: to the file the review was saved to or opened from, else as Save As asks.
  bool Save();
  bool SaveAs();
  bool SaveRecordingAs();
  std::string ReviewNow() const;
  void Tell(const QString& text) const;

  MainWindow& _window;
  InteractiveSession& _session;
  QString _reviewFile;       // where Save writes the review; empty until saved or opened
  std::string _savedReview;  // the review's text as last saved, opened or at the start
  QString _recordingFile;    // where the recording was last saved
  std::string _savedRecording;
  ModelOpener* _models;  // owned as a child
};

}  // namespace kepnav::gui
