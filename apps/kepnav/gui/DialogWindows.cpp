/*
 * Draws the session's dialogs as Qt windows and turns what a person does in them into the words of
 * actions. WindowPresenter registers with the session, makes a DialogWindow when a dialog is shown
 * and dismisses it when the dialog is hidden. A window does not change its dialog: edits, buttons,
 * Esc and the close button just emit Acted, which the presenter passes on. The answer comes back
 * the other way, a new value through ShowField and the end of the window through Hidden and
 * Dismiss.
 */
#include "DialogWindows.h"

#include "ActionLine.h"
#include "DisplayTexts.h"

#include "KEPDialogField.h"
#include "KEPDlgDialog.h"
#include "KEPHostSession.h"
#include "KEPIPLMChooser.h"
#include "KEPPLMCatalogue.h"
#include "KEPPLMChooserDialog.h"
#include "KEPPLMDocument.h"
#include "KEPVidCtlButton.h"
#include "KEPVidFraDialog.h"
#include "KEPVidLayCollection.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace kepnav::gui {
namespace {

// Matches by the dialog's address. Null when no catalogue is installed or no chooser has this
// dialog; BuildChooser then shows an empty list.
KEPIPLMChooser* ChooserOf(const KEPDialog& dialog) {
  KEPPLMCatalogue* catalogue = KEPPLMCatalogue::Installed();
  if (!catalogue) return nullptr;
  for (KEPIPLMChooser* chooser : catalogue->Choosers())
    if (chooser->Dialog() == &dialog) return chooser;
  return nullptr;
}

/// The window's name over its fields: offscreen and in pictures there is no title bar to read.
QLabel* Heading(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

}  // namespace

// Builds one of three layouts by the dialog's dynamic type: a chooser with its document list, a
// frame with its own rows of buttons, or plain fields with OK and Cancel only for a KEPDlgDialog.
// The texts are used only during construction and are not kept.
DialogWindow::DialogWindow(KEPHostSession& session, KEPDialog& dialog, const DisplayTexts& texts,
                           QWidget* parent)
    : QDialog(parent), _pDialog(&dialog) {
  const std::string id = dialog.Name().Text();
  setObjectName(QString::fromStdString(id));
  const QString name = texts.DialogTitle(id);
  setWindowTitle(name);
  setModal(false);
  // Closing must not delete the window, because the presenter still refers to it; Dismiss is what
  // arranges the deletion.
  setAttribute(Qt::WA_DeleteOnClose, false);
  auto* column = new QVBoxLayout(this);
  _closeWords = Words<BuiltLine::Close>();
  if (dynamic_cast<KEPPLMChooserDialog*>(&dialog)) {
    BuildChooser(session, column);
    // Replaces the general close words: closing a chooser's window cancels the choice.
    _closeWords = Words<BuiltLine::ChooserCancel>();
    // The words of OK depend on what is chosen: see MakeButton.
    AddButtonBox(column, {"OK", "Cancel"}, {{}, _closeWords}, texts);
  } else if (auto* frame = dynamic_cast<KEPVidFraDialog*>(&dialog)) {
    column->addWidget(Heading(name, this));
    BuildFields(dialog, texts, column);
    // The frame's rows of buttons, top first; the last row is the one under the window.
    const auto rows = frame->ButtonRows();
    for (std::size_t r = 0; r < rows.size(); ++r) {
      // Names and words run in parallel: entry b of each belongs to the same button.
      std::vector<std::string> names;
      std::vector<std::vector<std::string>> words;
      for (const KEPVidCtlButton* button : rows[r]) {
        names.push_back(button->Name().Text());
        words.push_back(Words<BuiltLine::Click>(names.back()));
      }
      // Only the last row goes through AddButtonBox, so only its buttons get roles and can supply
      // the words for Esc. The stretch before it keeps it at the bottom when the window grows.
      if (r + 1 == rows.size()) {
        column->addStretch();
        AddButtonBox(column, names, words, texts);
        continue;
      }
      auto* row = new QHBoxLayout;
      row->addStretch();
      for (std::size_t b = 0; b < names.size(); ++b)
        row->addWidget(MakeButton(names[b], texts.ButtonText(id, names[b]), words[b]));
      column->addLayout(row);
    }
  } else {
    column->addWidget(Heading(name, this));
    BuildFields(dialog, texts, column);
    column->addStretch();
    // A dialog of any other type gets no buttons; closing its window or pressing Esc then sends
    // the close words.
    if (dynamic_cast<KEPDlgDialog*>(&dialog))
      AddButtonBox(column, {"OK", "Cancel"}, {Words<BuiltLine::Ok>(), Words<BuiltLine::Cancel>()},
                   texts);
  }
  if (_escapeWords.empty()) _escapeWords = _closeWords;  // no button cancels: Esc closes
  setMinimumWidth(280);
}

namespace {

/// What a button does, by its name, for the desktop's order of a row and for Enter and Esc.
QDialogButtonBox::ButtonRole RoleOf(const std::string& name) {
  // Compared in lower case, so "OK" and "Ok" are the same. "Close" rejects and can therefore
  // answer Esc, while a name not known here, such as "Preview", becomes a plain action that
  // neither Enter nor Esc presses.
  const QString word = QString::fromStdString(name).toLower();
  if (word == "ok" || word == "yes" || word == "done") return QDialogButtonBox::AcceptRole;
  if (word == "cancel" || word == "no" || word == "close") return QDialogButtonBox::RejectRole;
  if (word == "apply") return QDialogButtonBox::ApplyRole;
  if (word == "help") return QDialogButtonBox::HelpRole;
  return QDialogButtonBox::ActionRole;
}

}  // namespace

void DialogWindow::AddButtonBox(QVBoxLayout* column, const std::vector<std::string>& names,
                                const std::vector<std::vector<std::string>>& words,
                                const DisplayTexts& texts) {
  // The object name is the key for the button texts. In a chooser BuildChooser has already
  // replaced it, so its buttons are looked up under "KEPIPLMChooser".
  const std::string dialog = objectName().toStdString();
  auto* box = new QDialogButtonBox(this);
  box->setObjectName("Buttons");
  bool accepting = false;
  for (std::size_t b = 0; b < names.size(); ++b) {
    // The toolkit's own OK and Cancel read as the desktop's, unless the catalogue says otherwise.
    const QString standard = names[b] == "OK" ? tr("OK") : names[b] == "Cancel" ? tr("Cancel") : "";
    QPushButton* button =
        MakeButton(names[b], texts.ButtonText(dialog, names[b], standard), words[b]);
    const QDialogButtonBox::ButtonRole role = RoleOf(names[b]);
    box->addButton(button, role);
    // Enter presses the first that accepts; no other button is pressed by Enter (a QDialog would
    // press the one with the focus).
    button->setAutoDefault(false);
    // With both "OK" and "Done" in the row, the one listed first becomes the default.
    if (role == QDialogButtonBox::AcceptRole && !accepting) {
      button->setDefault(true);
      accepting = true;
    }
    // The first rejecting button gives Esc its words, so Esc does the same as clicking that
    // button. If there is none, the constructor falls back to the close words.
    if (role == QDialogButtonBox::RejectRole && _escapeWords.empty()) _escapeWords = words[b];
  }
  column->addWidget(box);
}

void DialogWindow::BuildChooser(KEPHostSession& session, QVBoxLayout* column) {
  (void)session;
  KEPIPLMChooser* chooser = ChooserOf(*_pDialog);
  // Replaces the name taken from the dialog, so every chooser window is found under the same name.
  // It must happen before AddButtonBox, which reads it.
  setObjectName("KEPIPLMChooser");
  const QString title =
      chooser && chooser->HasTitle() ? QString::fromStdString(chooser->Title()) : tr("Documents");
  setWindowTitle(title);
  column->addWidget(Heading(title, this));
  _filter = new QLineEdit(this);
  _filter->setObjectName("Filter");
  _filter->setPlaceholderText(tr("Type to narrow the list"));
  _filter->setClearButtonEnabled(true);
  column->addWidget(_filter);
  _documents = new QTreeWidget(this);
  _documents->setObjectName("Documents");
  _documents->setRootIsDecorated(false);
  _documents->setUniformRowHeights(true);
  _documents->setAllColumnsShowFocus(true);
  _documents->setHeaderLabels(
      {tr("Name"), tr("Type"), tr("Revision"), tr("State"), tr("Date"), tr("Identifier")});
  // The desktop's conventions: a click chooses one, Ctrl adds or takes out, Shift a range.
  _documents->setSelectionMode(QAbstractItemView::ExtendedSelection);
  if (chooser)
    for (const KEPPLMDocument* document : chooser->ListedDocuments()) {
      auto* item = new QTreeWidgetItem(_documents,
                                       QStringList{QString::fromStdString(document->Name()),
                                                   QString::fromStdString(document->Type()),
                                                   QString::fromStdString(document->Revision()),
                                                   QString::fromStdString(document->State()),
                                                   QString::fromStdString(document->Date()),
                                                   QString::fromStdString(document->Identifier())});
      // The name is stored apart from the visible cells; the selection handler reads it from here
      // to build the list of chosen names.
      item->setData(0, Qt::UserRole, QString::fromStdString(document->Name()));
    }
  for (int c = 0; c < _documents->columnCount(); ++c) _documents->resizeColumnToContents(c);
  column->addWidget(_documents);
  connect(_filter, &QLineEdit::textChanged, this, [this](const QString& text) {
    for (int i = 0; i < _documents->topLevelItemCount(); ++i) {
      QTreeWidgetItem* item = _documents->topLevelItem(i);
      // An empty filter keeps every row. Otherwise a row stays if any of its columns contains the
      // text, and the loop ends at the first that does.
      bool keep = text.isEmpty();
      for (int c = 0; c < _documents->columnCount() && !keep; ++c)
        keep = item->text(c).contains(text, Qt::CaseInsensitive);
      item->setHidden(!keep);
    }
  });
  // The order the person chose in is the order the command receives: the list alone does not
  // keep it.
  connect(_documents, &QTreeWidget::itemSelectionChanged, this, [this] {
    std::vector<std::string> still;
    const QList<QTreeWidgetItem*> selected = _documents->selectedItems();
    const auto nameOf = [](QTreeWidgetItem* item) {
      return item->data(0, Qt::UserRole).toString().toStdString();
    };
    // Names chosen earlier and still selected come first, in their old order, and newly selected
    // ones follow. With B then A chosen, adding C gives B, A, C; taking B out again leaves A, C.
    for (const std::string& name : _chosen)
      for (QTreeWidgetItem* item : selected)
        if (nameOf(item) == name) still.push_back(name);
    for (QTreeWidgetItem* item : selected) {
      const std::string name = nameOf(item);
      if (std::find(still.begin(), still.end(), name) == still.end()) still.push_back(name);
    }
    _chosen = std::move(still);
  });
  // Sized to what it lists: every column whole, every row up to a screenful without scrolling.
  int width = 2 * _documents->frameWidth() + 40;
  for (int c = 0; c < _documents->columnCount(); ++c) width += _documents->columnWidth(c) + 16;
  // Two documents still get the height of 4 rows, and 40 get 16 rows with scrolling.
  const int rows = std::clamp(_documents->topLevelItemCount(), 4, 16);
  // An empty list has no row to measure, so the font's height plus 4 pixels stands in.
  const int rowHeight = _documents->topLevelItemCount() > 0
                            ? _documents->sizeHintForRow(0)
                            : _documents->fontMetrics().height() + 4;
  _documents->setMinimumSize(width, rows * rowHeight + _documents->header()->sizeHint().height() +
                                        2 * _documents->frameWidth());
  setMinimumWidth(std::max(width + 24, fontMetrics().horizontalAdvance(title) + 64));
}

DialogWindow::~DialogWindow() {
  // QWidget's destructor deletes the fields after this one has run: a text field that had the
  // focus would then report editingFinished to a window that is no longer one.
  for (QObject* child : findChildren<QObject*>()) child->disconnect(this);
}

// Makes one widget for each field, registers it in _fields under the field's name, and lets
// ShowField put the value in. The slots capture the name by value because they outlive this loop.
void DialogWindow::BuildFields(const KEPDialog& dialog, const DisplayTexts& texts,
                               QVBoxLayout* column) {
  const std::string dialogName = dialog.Name().Text();
  // Returns before a form layout is made, so a dialog without fields has no empty gap.
  if (dialog.Fields().empty()) return;
  auto* form = new QFormLayout;
  column->addLayout(form);
  for (const KEPDialogField* field : dialog.Fields()) {
    const std::string name = field->Name().Text();
    const QString label = texts.FieldLabel(dialogName, name);
    QWidget* widget = nullptr;
    switch (field->Kind()) {
      case KEPFieldKind::Label: {
        widget = new QLabel(this);
        // A label spans the whole row without a caption; its text is the field's value, set by
        // ShowField.
        form->addRow(widget);
        break;
      }
      case KEPFieldKind::Text:
      case KEPFieldKind::Number: {
        auto* edit = new QLineEdit(this);
        if (field->Kind() == KEPFieldKind::Number) edit->setValidator(new QDoubleValidator(edit));
        // Comes when Enter is pressed or the focus leaves, not at each key, so one edit makes one
        // action. With the number validator it waits for acceptable input.
        connect(edit, &QLineEdit::editingFinished, this,
                [this, name, edit] { Set(name, edit->text().toStdString()); });
        widget = edit;
        form->addRow(label, widget);
        break;
      }
      case KEPFieldKind::CheckBox: {
        auto* box = new QCheckBox(this);
        connect(box, &QCheckBox::toggled, this,
                [this, name](bool on) { Set(name, on ? "on" : "off"); });
        widget = box;
        form->addRow(label, widget);
        break;
      }
      case KEPFieldKind::Choice: {
        auto* choice = new QComboBox(this);
        for (const auto& c : field->Choices()) choice->addItem(QString::fromStdString(c));
        // Unlike currentIndexChanged, this comes only from the person's choice and not from
        // setCurrentIndex.
        connect(choice, &QComboBox::activated, this,
                [this, name, choice] { Set(name, choice->currentText().toStdString()); });
        widget = choice;
        form->addRow(label, widget);
        break;
      }
    }
    widget->setObjectName(QString::fromStdString(name));
    widget->setToolTip(texts.FieldTooltip(dialogName, name));
    // Must come before ShowField, which looks the widget up here and would otherwise return
    // without showing the value.
    _fields[name] = widget;
    ShowField(*field);
  }
}

QWidget* DialogWindow::FieldWidget(const std::string& name) const {
  const auto it = _fields.find(name);
  return it == _fields.end() ? nullptr : it->second;
}

void DialogWindow::ShowField(const KEPDialogField& field) {
  const std::string name = field.Name().Text();
  QWidget* widget = FieldWidget(name);
  if (!widget) return;
  const std::string value = field.Value();
  // Remembers what the session last gave, for Set to compare with. A person's edit does not change
  // it; only the next ShowField does.
  _shownValues[name] = value;
  // Without this, setChecked would emit toggled and the update would come back through Set as if
  // the person had made it.
  const QSignalBlocker quiet(widget);
  const QString text = QString::fromStdString(value);
  if (auto* label = qobject_cast<QLabel*>(widget))
    label->setText(text);
  else if (auto* edit = qobject_cast<QLineEdit*>(widget))
    edit->setText(text);
  else if (auto* box = qobject_cast<QCheckBox*>(widget))
    box->setChecked(field.IsChecked());
  else if (auto* choice = qobject_cast<QComboBox*>(widget))
    choice->setCurrentIndex(field.GetChoiceIndex());
}

void DialogWindow::Set(const std::string& field, const std::string& value) {
  // editingFinished also comes when the focus merely passes through a field: with "mm" shown and
  // "mm" still there, nothing is sent.
  if (_shownValues[field] == value) return;  // left as it was: no action
  emit Acted(_pDialog, Words<BuiltLine::Set>(field, value));
}

QPushButton* DialogWindow::MakeButton(const std::string& name, const QString& text,
                                      std::vector<std::string> words) {
  auto* button = new QPushButton(text, this);
  button->setObjectName(QString::fromStdString(name));
  connect(button, &QPushButton::clicked, this, [this, words] {
    // Empty words in a window with a document list mark the chooser's OK; every other button sends
    // the words it was made with.
    if (!words.empty() || !_documents) {
      emit Acted(_pDialog, words);
      return;
    }
    // The chooser's OK: first the choice, in the order the person chose, then the confirmation.
    if (!_chosen.empty()) emit Acted(_pDialog, Words<BuiltLine::Choose>(_chosen));
    emit Acted(_pDialog, Words<BuiltLine::ChooserOk>());
  });
  return button;
}

void DialogWindow::Dismiss() {
  // Set before hide, so that a close or Esc arriving from now on sends no further action.
  _dismissed = true;
  hide();
  // Deleted later and not at once: a button's click may have led here through Acted, and the
  // window and button are then still in use further up the call stack.
  deleteLater();
}

void DialogWindow::closeEvent(QCloseEvent* event) {
  if (_dismissed) {
    event->accept();
    return;
  }
  // The dialog decides whether it goes: the window stays until the command hides it.
  event->ignore();
  emit Acted(_pDialog, _closeWords);
}

// Does not call QDialog::reject, which would hide the window at once; as with closing, the dialog
// itself decides whether it goes.
void DialogWindow::reject() {
  if (_dismissed) return;
  emit Acted(_pDialog, _escapeWords);
}

WindowPresenter::WindowPresenter(KEPHostSession& session, QWidget* parent)
    : QObject(parent), _session(session), _pParent(parent) {
  // The session refers to this object until the destructor takes it out again, so the session must
  // outlive the presenter.
  _session.Observers().SetDialogPresenter(this);
}

WindowPresenter::~WindowPresenter() { _session.Observers().SetDialogPresenter(nullptr); }

void WindowPresenter::Shown(KEPDialog& dialog) {
  if (WindowOf(&dialog)) return;  // drawn once
  // Stands in when no texts were set. It may be local because the window reads its texts only
  // while it is being built.
  const DisplayTexts identifiers;
  auto* window = new DialogWindow(_session, dialog, _pTexts ? *_pTexts : identifiers, _pParent);
  connect(window, &DialogWindow::Acted, this, &WindowPresenter::Acted);
  _windows.emplace_back(&dialog, window);
  // Shown again where the person left it; the first time, Qt centres it over the main window.
  if (const QPoint* place = PlaceOf(dialog.Name().Text()))
    window->setGeometry(QRect(*place, window->sizeHint()));
  window->show();
}

void WindowPresenter::Hidden(KEPDialog& dialog) {
  const auto it = std::find_if(_windows.begin(), _windows.end(),
                               [&](const auto& entry) { return entry.first == &dialog; });
  if (it == _windows.end()) return;
  // The entry may outlive its window; it is then just erased, and no place is recorded.
  if (it->second) {
    // Where its inside was: the window manager's frame around it is not ours to place.
    _places[dialog.Name().Text()] = it->second->geometry().topLeft();
    it->second->Dismiss();
  }
  _windows.erase(it);
}

// Brings every open window up to date with its dialog's fields. ShowField blocks the widgets'
// signals, so this causes no actions.
void WindowPresenter::ShowFields() {
  for (const auto& [dialog, window] : _windows)
    if (window)
      for (const KEPDialogField* field : dialog->Fields()) window->ShowField(*field);
}

void WindowPresenter::FieldChanged(KEPDialog& dialog, const KEPDialogField& field) {
  if (DialogWindow* window = WindowOf(&dialog)) window->ShowField(field);
}

int WindowPresenter::Display(KEPDlgNotify&, const KEPUnicodeString& message,
                             const KEPUnicodeString& title) {
  const QString heading = QString::fromStdString(title.Text());
  const QString text = QString::fromStdString(message.Text());
  // When quiet, no box opens and neither signal is emitted; the caller gets the same 1 as after
  // OK.
  if (_quiet) return 1;
  // Emitted before the box opens, because exec below does not return until it is closed.
  emit BoxShown(heading, text);
  // The icon follows the title alone, with case respected: "Import Error" gets the warning sign,
  // "import error" the information sign.
  QMessageBox box(heading.contains("Error") || heading.contains("Warning")
                      ? QMessageBox::Warning
                      : QMessageBox::Information,
                  heading, text, QMessageBox::Ok, _pParent);
  box.setObjectName("MessageBox");
  // Its whole title, which a short text would leave too narrow for: a message box takes no
  // minimum width, a spacer in its grid does.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
    grid->addItem(new QSpacerItem(box.fontMetrics().horizontalAdvance(heading) + 120, 0,
                                  QSizePolicy::Minimum, QSizePolicy::Expanding),
                  grid->rowCount(), 0, 1, grid->columnCount());
  box.exec();
  emit BoxClosed();
  return 1;
}

DialogWindow* WindowPresenter::WindowOf(const KEPDialog* dialog) const {
  for (const auto& [d, window] : _windows)
    if (d == dialog) return window;
  return nullptr;
}

// Null until a dialog of this name has been hidden once; otherwise it points into _places and is
// not a copy.
const QPoint* WindowPresenter::PlaceOf(const std::string& dialog) const {
  const auto it = _places.find(dialog);
  return it == _places.end() ? nullptr : &it->second;
}

std::vector<DialogWindow*> WindowPresenter::Windows() const {
  std::vector<DialogWindow*> windows;
  // Entries whose window is gone are passed over, so callers get no null pointers.
  for (const auto& entry : _windows)
    if (entry.second) windows.push_back(entry.second);
  return windows;
}

}  // namespace kepnav::gui
