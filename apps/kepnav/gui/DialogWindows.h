// The toolkit's windows drawn for a person: each classic dialog, dialog frame and PLM chooser that
// a command shows becomes a real window of its own, not modal, with its buttons (OK and Cancel, the
// frame's named buttons, the chooser's list of documents); each message box is a modal box. What
// the person does in them is reported as the words of a session-language action; the windows
// never call the session themselves.
#pragma once

#include "KEPDialogPresenter.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <map>
#include <string>
#include <vector>

class KEPDialog;
class KEPHostSession;
class QListWidget;
class QVBoxLayout;

namespace kepnav::gui {

/// One window of a dialog, a frame or a chooser.
class DialogWindow : public QWidget {
  Q_OBJECT

 public:
  DialogWindow(KEPHostSession& session, KEPDialog& dialog, QWidget* parent);
  KEPDialog* Dialog() const { return _pDialog; }
  /// Closes the window because the command hid or ended its dialog: no action is reported.
  void Dismiss();
  /// The words that closing the window means (close, or chooser cancel).
  const std::vector<std::string>& CloseWords() const { return _closeWords; }

 signals:
  void Acted(KEPDialog* dialog, const std::vector<std::string>& words);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void AddButton(QLayout* row, const QString& name, std::vector<std::string> words);
  void BuildChooser(KEPHostSession& session, QVBoxLayout* column);

  KEPDialog* _pDialog;  // borrowed: the window is dismissed before the dialog goes
  std::vector<std::string> _closeWords;
  QListWidget* _documents = nullptr;  // the chooser's list, or null
  std::vector<std::string> _chosen;   // its documents chosen, in the order the person chose them
  bool _dismissed = false;
};

/// The presenter the window installs in the session.
class WindowPresenter : public QObject, public KEPDialogPresenter {
  Q_OBJECT

 public:
  WindowPresenter(KEPHostSession& session, QWidget* parent);
  ~WindowPresenter() override;
  void Shown(KEPDialog& dialog) override;
  void Hidden(KEPDialog& dialog) override;
  int Display(KEPDlgNotify& box, const KEPUnicodeString& message,
              const KEPUnicodeString& title) override;

  /// The window of a dialog, or null.
  DialogWindow* WindowOf(const KEPDialog* dialog) const;
  /// The windows open now, in the order they were opened.
  std::vector<DialogWindow*> Windows() const;

 signals:
  void Acted(KEPDialog* dialog, const std::vector<std::string>& words);
  /// A modal box is about to be shown / was closed (the window tells the person it waits).
  void BoxShown(const QString& title, const QString& text);

 private:
  KEPHostSession& _session;
  QWidget* _pParent;
  std::vector<std::pair<const KEPDialog*, QPointer<DialogWindow>>> _windows;
};

}  // namespace kepnav::gui
