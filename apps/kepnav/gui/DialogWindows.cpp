#include "DialogWindows.h"

#include "KEPDlgDialog.h"
#include "KEPHostSession.h"
#include "KEPIPLMChooser.h"
#include "KEPPLMCatalogue.h"
#include "KEPPLMChooserDialog.h"
#include "KEPPLMDocument.h"
#include "KEPVidCtlButton.h"
#include "KEPVidFraDialog.h"
#include "KEPVidLayCollection.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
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
    AddButton(buttons, tr("Cancel"), {"chooser", "cancel"});
    _closeWords = {"chooser", "cancel"};
  } else if (auto* frame = dynamic_cast<KEPVidFraDialog*>(&dialog)) {
    column->addWidget(Heading(name, this));
    if (KEPVidLayCollection* collection = frame->ButtonCollection())
      for (KEPVidWidget* widget : collection->Widgets())
        if (auto* button = dynamic_cast<KEPVidCtlButton*>(widget)) {
          const std::string label = button->Name().Text();
          AddButton(buttons, QString::fromStdString(label), {"click", label});
        }
    _closeWords = {"close"};
  } else {
    column->addWidget(Heading(name, this));
    if (dynamic_cast<KEPDlgDialog*>(&dialog)) {
      AddButton(buttons, tr("OK"), {"ok"});
      AddButton(buttons, tr("Cancel"), {"cancel"});
    }
    _closeWords = {"close"};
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
  setMinimumWidth(440);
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
    std::vector<std::string> choose = {"choose"};
    choose.insert(choose.end(), _chosen.begin(), _chosen.end());
    if (choose.size() > 1) emit Acted(_pDialog, choose);
    emit Acted(_pDialog, {"chooser", "ok"});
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
  _session.SetDialogPresenter(this);
}

WindowPresenter::~WindowPresenter() { _session.SetDialogPresenter(nullptr); }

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

int WindowPresenter::Display(KEPDlgNotify&, const KEPUnicodeString& message,
                             const KEPUnicodeString& title) {
  const QString heading = QString::fromStdString(title.Text());
  const QString text = QString::fromStdString(message.Text());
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
