/*
 * Fills a two-column table with one object's data and turns changed cells into action words.
 * ShowObject makes all rows anew through AddRow, which stores on an editable value cell what kind
 * of edit it takes and under which key. Edited reads those two roles back when itemChanged
 * arrives, so it needs neither the row number nor the label beside it.
 */
#include "PropertyPanel.h"

#include "ActionLine.h"
#include "KEPHostSession.h"
#include "KEPProductObject.h"

#include <QHeaderView>
#include <QTimer>

namespace kepnav::gui {

PropertyPanel::PropertyPanel(QWidget* parent) : QTableWidget(0, 2, parent) {
  setObjectName("PropertyPanel");
  setHorizontalHeaderLabels({tr("Property"), tr("Value")});
  horizontalHeader()->setStretchLastSection(true);
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  setSelectionMode(QAbstractItemView::NoSelection);
  connect(this, &QTableWidget::itemChanged, this, &PropertyPanel::Edited);
}

namespace {
constexpr int kEditRole = Qt::UserRole;  // on a value's cell: what an edit of it changes
constexpr int kKeyRole = Qt::UserRole + 1;
}  // namespace

void PropertyPanel::AddRow(const QString& key, const QString& value, Edit edit) {
  const int row = rowCount();
  insertRow(row);
  auto* name = new QTableWidgetItem(key);
  name->setFlags(name->flags() & ~Qt::ItemIsEditable);
  setItem(row, 0, name);
  auto* cell = new QTableWidgetItem(value);
  if (edit == Edit::None) {
    cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
  } else {
    // Set before the cell joins the table, so these calls raise no itemChanged of their own. For a
    // property the key is its untranslated name, which Edited hands on as it is.
    cell->setData(kEditRole, static_cast<int>(edit));
    cell->setData(kKeyRole, key);
    cell->setToolTip(tr("Double click to change it"));
  }
  setItem(row, 1, cell);
}

void PropertyPanel::Edited(QTableWidgetItem* item) {
  if (_filling || item == nullptr || _path.empty()) return;
  // A cell without the role gives an invalid QVariant, whose toInt() is 0: Edit::None must keep
  // that value for such a change to match no branch below.
  const auto edit = static_cast<Edit>(item->data(kEditRole).toInt());
  const std::string value = item->text().toStdString();
  // ShowObject deletes the table's items, so it waits for the event loop rather than run while the
  // signal still holds this one. An empty property value, unlike an empty name, is sent on.
  if (edit == Edit::Name && value.empty()) {
    // An object keeps a name: the edit is dropped, the name shown again.
    QTimer::singleShot(0, this, [this] {
      if (_session) ShowObject(*_session, _path);
    });
  } else if (edit == Edit::Name) {
    emit Wanted(Words<BuiltLine::Rename>(_path, value));
  } else if (edit == Edit::Property)
    emit Wanted(
        Words<BuiltLine::SetProperty>(_path, item->data(kKeyRole).toString().toStdString(), value));
}

void PropertyPanel::ShowObject(KEPHostSession& session, const std::string& path) {
  _session = &session;
  _path = path;
  _filling = true;
  // Clears the flag on every way out, the early return for an unknown object included; left set,
  // it would make Edited ignore all later edits.
  struct Filled {
    bool& filling;
    ~Filled() { filling = false; }
  } filled{_filling};
  setRowCount(0);
  const KEPProductObject* object = path.empty() ? nullptr : session.Model().FindObject(path);
  if (!object) return;
  AddRow(tr("Path"), QString::fromStdString(path));
  AddRow(tr("Name"), QString::fromStdString(object->Name()), Edit::Name);
  AddRow(tr("Type"), QString::fromStdString(object->Type()));
  AddRow(tr("Kinds"), QString::fromStdString([&] {
           std::string kinds;
           for (const auto& k : object->Kinds()) kinds += (kinds.empty() ? "" : ", ") + k;
           return kinds;
         }()));
  AddRow(tr("Shown"), object->IsSeen()      ? tr("yes")
                      : object->IsVisible() ? tr("no (a father is hidden)")
                                            : tr("no"));
  AddRow(tr("Parts below"), QString::number(object->Children().size()));
  AddRow(tr("Boxes"), QString::number(object->Boxes().size()));
  for (const auto& [key, value] : object->Properties())
    AddRow(QString::fromStdString(key), QString::fromStdString(value), Edit::Property);
  for (const std::string& note : object->Notes()) AddRow(tr("Note"), QString::fromStdString(note));
  resizeColumnToContents(0);
}

}  // namespace kepnav::gui
