#include "DialogWindows.h"

#include "ActionLine.h"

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
#include <QDoubleValidator>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kepnav::gui {
namespace {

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

DialogWindow::DialogWindow(KEPHostSession& session, KEPDialog& dialog, QWidget* parent)
    : QWidget(parent, Qt::Window), _pDialog(&dialog) {
  const QString name = QString::fromStdString(dialog.Name().Text());
  setObjectName(name);
  setWindowTitle(name);
  setAttribute(Qt::WA_DeleteOnClose, false);
  auto* column = new QVBoxLayout(this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  if (dynamic_cast<KEPPLMChooserDialog*>(&dialog)) {
    BuildChooser(session, column);
    AddButton(buttons, tr("OK"), {});  // the words depend on what is chosen: see AddButton
    AddButton(buttons, tr("Cancel"), Words<BuiltLine::ChooserCancel>());
    _closeWords = Words<BuiltLine::ChooserCancel>();
  } else if (auto* frame = dynamic_cast<KEPVidFraDialog*>(&dialog)) {
    column->addWidget(Heading(name, this));
    BuildFields(dialog, column);
    // The frame's rows of buttons, top first; the last row is the one under the window.
    const auto rows = frame->ButtonRows();
    for (std::size_t r = 0; r < rows.size(); ++r) {
      QHBoxLayout* row = buttons;
      if (r + 1 < rows.size()) {
        row = new QHBoxLayout;
        row->addStretch();
        column->addLayout(row);
      }
      for (const KEPVidCtlButton* button : rows[r]) {
        const std::string label = button->Name().Text();
        AddButton(row, QString::fromStdString(label), Words<BuiltLine::Click>(label));
      }
    }
    _closeWords = Words<BuiltLine::Close>();
  } else {
    column->addWidget(Heading(name, this));
    BuildFields(dialog, column);
    if (dynamic_cast<KEPDlgDialog*>(&dialog)) {
      AddButton(buttons, tr("OK"), Words<BuiltLine::Ok>());
      AddButton(buttons, tr("Cancel"), Words<BuiltLine::Cancel>());
    }
    _closeWords = Words<BuiltLine::Close>();
  }
  column->addStretch();
  column->addLayout(buttons);
  setMinimumWidth(280);
}

void DialogWindow::BuildChooser(KEPHostSession& session, QVBoxLayout* column) {
  (void)session;
  KEPIPLMChooser* chooser = ChooserOf(*_pDialog);
  setObjectName("KEPIPLMChooser");
  const QString title =
      chooser && chooser->HasTitle() ? QString::fromStdString(chooser->Title()) : tr("Documents");
  setWindowTitle(title);
  column->addWidget(Heading(title, this));
  _documents = new QListWidget(this);
  _documents->setObjectName("Documents");
  _documents->setSelectionMode(QAbstractItemView::MultiSelection);
  if (chooser)
    for (const KEPPLMDocument* document : chooser->ListedDocuments()) {
      auto* item =
          new QListWidgetItem(QString::fromStdString(document->Name() + "   " + document->Type() +
                                                     "   " + document->Identifier()),
                              _documents);
      item->setData(Qt::UserRole, QString::fromStdString(document->Name()));
    }
  column->addWidget(_documents);
  // The order the person chose in is the order the command receives: the list alone does not
  // keep it.
  connect(_documents, &QListWidget::itemSelectionChanged, this, [this] {
    std::vector<std::string> still;
    for (const std::string& name : _chosen)
      for (QListWidgetItem* item : _documents->selectedItems())
        if (item->data(Qt::UserRole).toString().toStdString() == name) still.push_back(name);
    for (QListWidgetItem* item : _documents->selectedItems()) {
      const std::string name = item->data(Qt::UserRole).toString().toStdString();
      if (std::find(still.begin(), still.end(), name) == still.end()) still.push_back(name);
    }
    _chosen = std::move(still);
  });
  setMinimumWidth(520);
}

DialogWindow::~DialogWindow() {
  // QWidget's destructor deletes the fields after this one has run: a text field that had the
  // focus would then report editingFinished to a window that is no longer one.
  for (QObject* child : findChildren<QObject*>()) child->disconnect(this);
}

void DialogWindow::BuildFields(const KEPDialog& dialog, QVBoxLayout* column) {
  if (dialog.Fields().empty()) return;
  auto* form = new QFormLayout;
  column->addLayout(form);
  for (const KEPDialogField* field : dialog.Fields()) {
    const std::string name = field->Name().Text();
    const QString label = QString::fromStdString(name);
    QWidget* widget = nullptr;
    switch (field->Kind()) {
      case KEPFieldKind::Label: {
        widget = new QLabel(this);
        form->addRow(widget);
        break;
      }
      case KEPFieldKind::Text:
      case KEPFieldKind::Number: {
        auto* edit = new QLineEdit(this);
        if (field->Kind() == KEPFieldKind::Number) edit->setValidator(new QDoubleValidator(edit));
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
        connect(choice, &QComboBox::activated, this,
                [this, name, choice] { Set(name, choice->currentText().toStdString()); });
        widget = choice;
        form->addRow(label, widget);
        break;
      }
    }
    widget->setObjectName(label);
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
  _shownValues[name] = value;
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
  if (_shownValues[field] == value) return;  // left as it was: no action
  emit Acted(_pDialog, Words<BuiltLine::Set>(field, value));
}

void DialogWindow::AddButton(QLayout* row, const QString& name, std::vector<std::string> words) {
  auto* button = new QPushButton(name, this);
  button->setObjectName(name);
  row->addWidget(button);
  connect(button, &QPushButton::clicked, this, [this, words] {
    if (!words.empty() || !_documents) {
      emit Acted(_pDialog, words);
      return;
    }
    // The chooser's OK: first the choice, in the order the person chose, then the confirmation.
    if (!_chosen.empty()) emit Acted(_pDialog, Words<BuiltLine::Choose>(_chosen));
    emit Acted(_pDialog, Words<BuiltLine::ChooserOk>());
  });
}

void DialogWindow::Dismiss() {
  _dismissed = true;
  hide();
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

WindowPresenter::WindowPresenter(KEPHostSession& session, QWidget* parent)
    : QObject(parent), _session(session), _pParent(parent) {
  _session.Observers().SetDialogPresenter(this);
}

WindowPresenter::~WindowPresenter() { _session.Observers().SetDialogPresenter(nullptr); }

void WindowPresenter::Shown(KEPDialog& dialog) {
  if (WindowOf(&dialog)) return;  // drawn once
  auto* window = new DialogWindow(_session, dialog, _pParent);
  connect(window, &DialogWindow::Acted, this, &WindowPresenter::Acted);
  _windows.emplace_back(&dialog, window);
  window->show();
}

void WindowPresenter::Hidden(KEPDialog& dialog) {
  const auto it = std::find_if(_windows.begin(), _windows.end(),
                               [&](const auto& entry) { return entry.first == &dialog; });
  if (it == _windows.end()) return;
  if (it->second) it->second->Dismiss();
  _windows.erase(it);
}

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
  if (_quiet) return 1;
  emit BoxShown(heading, text);
  QMessageBox box(heading.contains("Error") || heading.contains("Warning")
                      ? QMessageBox::Warning
                      : QMessageBox::Information,
                  heading, text, QMessageBox::Ok, _pParent);
  box.setObjectName("MessageBox");
  box.exec();
  return 1;
}

DialogWindow* WindowPresenter::WindowOf(const KEPDialog* dialog) const {
  for (const auto& [d, window] : _windows)
    if (d == dialog) return window;
  return nullptr;
}

std::vector<DialogWindow*> WindowPresenter::Windows() const {
  std::vector<DialogWindow*> windows;
  for (const auto& entry : _windows)
    if (entry.second) windows.push_back(entry.second);
  return windows;
}

}  // namespace kepnav::gui
