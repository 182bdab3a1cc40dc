#include "PropertyPanel.h"

#include "KEPHostSession.h"
#include "KEPProductObject.h"

#include <QHeaderView>

namespace kepnav::gui {

PropertyPanel::PropertyPanel(QWidget* parent) : QTableWidget(0, 2, parent) {
  setObjectName("PropertyPanel");
  setHorizontalHeaderLabels({tr("Property"), tr("Value")});
  horizontalHeader()->setStretchLastSection(true);
  verticalHeader()->hide();
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::NoSelection);
}

void PropertyPanel::AddRow(const QString& key, const QString& value) {
  const int row = rowCount();
  insertRow(row);
  setItem(row, 0, new QTableWidgetItem(key));
  setItem(row, 1, new QTableWidgetItem(value));
}

void PropertyPanel::ShowObject(KEPHostSession& session, const std::string& path) {
  _path = path;
  setRowCount(0);
  const KEPProductObject* object = path.empty() ? nullptr : session.FindObject(path);
  if (!object) return;
  AddRow(tr("Path"), QString::fromStdString(path));
  AddRow(tr("Name"), QString::fromStdString(object->Name()));
  AddRow(tr("Type"), QString::fromStdString(object->Type()));
  AddRow(tr("Parts below"), QString::number(object->Children().size()));
  resizeColumnToContents(0);
}

}  // namespace kepnav::gui
