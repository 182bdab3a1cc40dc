// The toolkit's windows drawn for a person: each classic dialog, dialog frame and PLM chooser that
// a command shows becomes a dialog window of the main window (transient for it, so that the window
// manager keeps it over the main window; centred over it when first shown, where the person left
// it when shown again), not modal, with its fields in a column (a label, a text field, a check
// box, a choice, a number field) and its buttons in the desktop's order (OK and Cancel, the
// frame's named buttons in their rows, the chooser's table of documents); Enter presses its OK,
// Esc its Cancel. Each message box is a modal box. What the person does in them is reported as the
// words of a session-language action; the windows never call the session themselves.
#pragma once

#include "KEPDialogPresenter.h"

#include <QDialog>
#include <QObject>
#include <QPoint>
#include <QPointer>

#include <map>
#include <string>
#include <vector>

class KEPDialog;
class KEPDialogField;
class KEPHostSession;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QVBoxLayout;

namespace kepnav::gui {

class DisplayTexts;

/// One window of a dialog, a frame or a chooser.
class DialogWindow : public QDialog {
  Q_OBJECT

 public:
  /// `texts` (borrowed for the window's life) gives its title, labels, tooltips and buttons.
  DialogWindow(KEPHostSession& session, KEPDialog& dialog, const DisplayTexts& texts,
               QWidget* parent);
  ~DialogWindow() override;
  KEPDialog* Dialog() const { return _pDialog; }
  /// Closes the window because the command hid or ended its dialog: no action is reported.
  void Dismiss();
  /// The words that closing the window means (close, or chooser cancel).
  const std::vector<std::string>& CloseWords() const { return _closeWords; }
  /// The words that Esc means: Cancel where the window has one, else closing it.
  const std::vector<std::string>& EscapeWords() const { return _escapeWords; }
  /// The chooser's filter box, or null.
  QLineEdit* Filter() const { return _filter; }
  /// Shows the field's new value (set by the command), without reporting it as the person's.
  void ShowField(const KEPDialogField& field);
  /// The widget of a field, or null.
  QWidget* FieldWidget(const std::string& name) const;

 signals:
  void Acted(KEPDialog* dialog, const std::vector<std::string>& words);

 protected:
  void closeEvent(QCloseEvent* event) override;
  /// Esc: the dialog is asked, as for its Cancel; the window stays until the command hides it.
  void reject() override;

 private:
  /// A button named `name` that reports `words` (empty: the chooser's OK, see the source).
  QPushButton* MakeButton(const std::string& name, const QString& text,
                          std::vector<std::string> words);
  /// The row of buttons under the window, in the desktop's order by what each does (OK, Cancel,
  /// the others); the one that accepts is pressed by Enter, the one that cancels by Esc.
  void AddButtonBox(QVBoxLayout* column, const std::vector<std::string>& names,
                    const std::vector<std::vector<std::string>>& words, const DisplayTexts& texts);
  void BuildChooser(KEPHostSession& session, QVBoxLayout* column);
  void BuildFields(const KEPDialog& dialog, const DisplayTexts& texts, QVBoxLayout* column);
  /// Reports the person's value of a field, unless it is the one the window shows already.
  void Set(const std::string& field, const std::string& value);

  KEPDialog* _pDialog;  // borrowed: the window is dismissed before the dialog goes
  std::vector<std::string> _closeWords;
  std::vector<std::string> _escapeWords;
  QTreeWidget* _documents = nullptr;  // the chooser's table, or null
  QLineEdit* _filter = nullptr;       // the chooser's filter, or null
  std::vector<std::string> _chosen;   // its documents chosen, in the order the person chose them
  bool _dismissed = false;
  std::map<std::string, QWidget*> _fields;          // by field name, owned by the window
  std::map<std::string, std::string> _shownValues;  // what each field's widget shows
};

/// The presenter the window installs in the session.
class WindowPresenter : public QObject, public KEPDialogPresenter {
  Q_OBJECT

 public:
  WindowPresenter(KEPHostSession& session, QWidget* parent);
  ~WindowPresenter() override;
  void Shown(KEPDialog& dialog) override;
  void Hidden(KEPDialog& dialog) override;
  void FieldChanged(KEPDialog& dialog, const KEPDialogField& field) override;
  int Display(KEPDlgNotify& box, const KEPUnicodeString& message,
              const KEPUnicodeString& title) override;

  /// The window of a dialog, or null.
  DialogWindow* WindowOf(const KEPDialog* dialog) const;
  /// Shows every field of every window as its dialog has it now (after an action, so that a value
  /// the session refused is not left in its widget).
  void ShowFields();
  /// The windows open now, in the order they were opened.
  std::vector<DialogWindow*> Windows() const;
  /// Where the person last left the window of a dialog of that name (the top left corner of its
  /// inside, under the window manager's frame), or null when none was shown yet.
  const QPoint* PlaceOf(const std::string& dialog) const;
  /// Every place kept, by dialog name; and one set (from the settings of an earlier run).
  const std::map<std::string, QPoint>& Places() const { return _places; }
  void SetPlace(const std::string& dialog, const QPoint& place) { _places[dialog] = place; }
  /// While quiet (a recovery file played back), message boxes are not drawn: the session records
  /// them and the transcript tells them, and nobody has to close them one by one.
  void SetQuiet(bool quiet) { _quiet = quiet; }
  /// The texts the windows show (borrowed; null: identifiers); for windows shown from now on.
  void SetTexts(const DisplayTexts* texts) { _pTexts = texts; }

 signals:
  void Acted(KEPDialog* dialog, const std::vector<std::string>& words);
  /// A modal box is about to be shown / was closed (the window tells the person it waits).
  void BoxShown(const QString& title, const QString& text);
  void BoxClosed();

 private:
  KEPHostSession& _session;
  QWidget* _pParent;
  std::vector<std::pair<const KEPDialog*, QPointer<DialogWindow>>> _windows;
  std::map<std::string, QPoint> _places;  // by dialog name: where each window was last
  bool _quiet = false;
  const DisplayTexts* _pTexts = nullptr;
};

}  // namespace kepnav::gui
