/*
 * A dialog that lists commands sorted by name and filters them as text is typed. Each list item
 * carries its identifier, description and shortcut under the Role values, which EntryDelegate
 * draws, Narrow searches and Choose reads back. Narrowing hides items and does not remove them, so
 * Listed and ListedNames have to skip the hidden ones. Narrow also sets the current row, and that
 * row is what Enter in the filter chooses.
 */
#include "CommandPalette.h"

#include <QApplication>
#include <QCollator>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace kepnav::gui {
namespace {

// Starts at Qt::UserRole because the values below it are Qt's own, such as DisplayRole, which
// holds the name.
enum Role { kHeader = Qt::UserRole, kDescription, kShortcut };

/// A row of the palette: the name in bold with the shortcut at its right, the description under
/// it in the list's quieter colour.
class EntryDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem base = option;
    initStyleOption(&base, index);
    // With its text emptied, the style draws only the background and selection; otherwise the name
    // would appear twice, once from the style and once from the lines below.
    base.text.clear();
    QStyle* style = base.widget ? base.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &base, painter, base.widget);
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& palette = option.palette;
    const QRect area = option.rect.adjusted(8, 3, -8, -3);
    QFont bold = option.font;
    bold.setBold(true);
    const QFontMetrics line(option.font);
    painter->save();
    painter->setPen(selected ? palette.highlightedText().color() : palette.text().color());
    painter->setFont(bold);
    const QString shortcut = index.data(kShortcut).toString();
    // Room kept at the right so that a long name ends 16 pixels short of the shortcut; without a
    // shortcut the name has the whole width.
    const int shortcutWidth = shortcut.isEmpty() ? 0 : line.horizontalAdvance(shortcut) + 16;
    painter->drawText(area.adjusted(0, 0, -shortcutWidth, 0), Qt::AlignLeft | Qt::AlignTop,
                      index.data(Qt::DisplayRole).toString());
    painter->setFont(option.font);
    painter->drawText(area, Qt::AlignRight | Qt::AlignTop, shortcut);
    // The same colour as the name at 65% opacity, so it stays readable on a selected row too.
    QColor quiet = selected ? palette.highlightedText().color() : palette.text().color();
    quiet.setAlphaF(0.65);
    painter->setPen(quiet);
    const QString description = index.data(kDescription).toString();
    painter->drawText(area.adjusted(0, line.height() + 2, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                      line.elidedText(description, Qt::ElideRight, area.width()));
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QFontMetrics line(option.font);
    QFont bold = option.font;
    bold.setBold(true);
    // The wider of the two lines. The 16 added to the description is paint's margin of 8 on each
    // side; the 40 covers those margins, the gap of 16 before the shortcut and 8 to spare.
    const int width = std::max(QFontMetrics(bold).horizontalAdvance(index.data().toString()) +
                                   line.horizontalAdvance(index.data(kShortcut).toString()) + 40,
                               line.horizontalAdvance(index.data(kDescription).toString()) + 16);
    // Must hold what paint draws: at a line height of 16 that is 3 + 16 + 2 + 16 + 3 = 40, and
    // this gives 42.
    return {width, 2 * line.height() + 10};
  }
};

}  // namespace

CommandPalette::CommandPalette(std::vector<Entry> entries, QWidget* parent)
    : QDialog(parent), _filter(new QLineEdit(this)), _list(new QListWidget(this)) {
  setObjectName("CommandPalette");
  setWindowTitle(tr("Commands"));
  _filter->setObjectName("Filter");
  _filter->setPlaceholderText(tr("Type to find a command"));
  _list->setObjectName("Commands");
  _list->setItemDelegate(new EntryDelegate(_list));
  // In the order of the person's language, as a person looks a name up.
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  // Digits compare as numbers: "View 2" comes before "View 10".
  collator.setNumericMode(true);
  // Stable, so names that compare equal keep the order they were passed in.
  std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
    return collator.compare(a.name, b.name) < 0;
  });
  int widest = 0;
  QStyleOptionViewItem option;
  // The font is all that sizeHint reads from the option, so the rest of it can stay at its
  // defaults.
  option.font = _list->font();
  for (const Entry& entry : entries) {
    // Giving the list as parent appends the item and makes the list its owner, so the rows follow
    // the sorted entries.
    auto* item = new QListWidgetItem(entry.name, _list);
    item->setData(kHeader, QString::fromStdString(entry.header));
    item->setData(kDescription, entry.description);
    item->setData(kShortcut, entry.shortcut.toString(QKeySequence::NativeText));
    item->setToolTip(QString::fromStdString(entry.header));
    widest = std::max(widest,
                      _list->itemDelegate()->sizeHint(option, _list->indexFromItem(item)).width());
  }
  auto* column = new QVBoxLayout(this);
  column->addWidget(_filter);
  column->addWidget(_list);
  connect(_filter, &QLineEdit::textChanged, this, &CommandPalette::Narrow);
  connect(_filter, &QLineEdit::returnPressed, this, &CommandPalette::Choose);
  connect(_list, &QListWidget::itemActivated, this, &CommandPalette::Choose);
  // Every string contains the empty text, so this shows all rows and makes the first one current:
  // Enter works before anything is typed.
  Narrow({});
  // The 48 leaves room around the rows. A widest row of 300 gives 348, raised to 420; one of 800
  // is held to 760.
  resize(std::clamp(widest + 48, 420, 760), 460);
}

void CommandPalette::Narrow(const QString& text) {
  QListWidgetItem* first = nullptr;
  for (int i = 0; i < _list->count(); ++i) {
    QListWidgetItem* item = _list->item(i);
    const bool keep = item->text().contains(text, Qt::CaseInsensitive) ||
                      item->data(kDescription).toString().contains(text, Qt::CaseInsensitive) ||
                      item->data(kHeader).toString().contains(text, Qt::CaseInsensitive);
    item->setHidden(!keep);
    if (keep && !first) first = item;
  }
  // With no match this is null and clears the current row, so that Enter finds nothing to choose
  // and the palette stays open.
  _list->setCurrentItem(first);
}

std::vector<std::string> CommandPalette::Listed() const {
  std::vector<std::string> listed;
  for (int i = 0; i < _list->count(); ++i)
    if (!_list->item(i)->isHidden())
      listed.push_back(_list->item(i)->data(kHeader).toString().toStdString());
  return listed;
}

QStringList CommandPalette::ListedNames() const {
  QStringList names;
  for (int i = 0; i < _list->count(); ++i)
    if (!_list->item(i)->isHidden()) names << _list->item(i)->text();
  return names;
}

void CommandPalette::Choose() {
  QListWidgetItem* item = _list->currentItem();
  if (!item || item->isHidden()) return;
  const std::string header = item->data(kHeader).toString().toStdString();
  // The dialog is closed before Chosen is emitted, so the palette is out of the way when the
  // receiver acts; the identifier was copied out beforehand.
  accept();
  emit Chosen(header);
}

}  // namespace kepnav::gui
