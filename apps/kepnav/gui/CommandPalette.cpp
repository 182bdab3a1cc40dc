/*
 * Fills a list with the given headers once and afterwards only hides or shows its rows, so their
 * order stays as given. Each edit of the filter goes to Narrow, which also moves the current row.
 * Enter and an activated row both go to Choose, which reports whatever row is current.
 */
#include "CommandPalette.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace kepnav::gui {

CommandPalette::CommandPalette(const std::vector<std::string>& headers, QWidget* parent)
    : QDialog(parent), _filter(new QLineEdit(this)), _list(new QListWidget(this)) {
  setObjectName("CommandPalette");
  setWindowTitle(tr("Commands"));
  _filter->setObjectName("Filter");
  _filter->setPlaceholderText(tr("Type to find a command"));
  _list->setObjectName("Commands");
  for (const auto& h : headers) _list->addItem(QString::fromStdString(h));
  auto* column = new QVBoxLayout(this);
  column->addWidget(_filter);
  column->addWidget(_list);
  connect(_filter, &QLineEdit::textChanged, this, &CommandPalette::Narrow);
  connect(_filter, &QLineEdit::returnPressed, this, &CommandPalette::Choose);
  connect(_list, &QListWidget::itemActivated, this, &CommandPalette::Choose);
  // The empty text matches every row, so the first one becomes current and Enter works before
  // anything is typed.
  Narrow({});
  resize(360, 300);
}

void CommandPalette::Narrow(const QString& text) {
  QListWidgetItem* first = nullptr;
  for (int i = 0; i < _list->count(); ++i) {
    QListWidgetItem* item = _list->item(i);
    const bool keep = item->text().contains(text, Qt::CaseInsensitive);
    item->setHidden(!keep);
    if (keep && !first) first = item;
  }
  // With no match this clears the current row, so Choose returns early and the palette stays open.
  _list->setCurrentItem(first);
}

std::vector<std::string> CommandPalette::Listed() const {
  std::vector<std::string> listed;
  for (int i = 0; i < _list->count(); ++i)
    if (!_list->item(i)->isHidden()) listed.push_back(_list->item(i)->text().toStdString());
  return listed;
}

void CommandPalette::Choose() {
  QListWidgetItem* item = _list->currentItem();
  if (!item || item->isHidden()) return;
  const std::string header = item->text().toStdString();
  // Closed first, so receivers of the signal run with the palette already hidden.
  accept();
  emit Chosen(header);
}

}  // namespace kepnav::gui
