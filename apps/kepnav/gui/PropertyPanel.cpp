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
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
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
  const KEPProductObject* object = path.empty() ? nullptr : session.Model().FindObject(path);
  if (!object) return;
  AddRow(tr("Path"), QString::fromStdString(path));
  AddRow(tr("Name"), QString::fromStdString(object->Name()));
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
    AddRow(QString::fromStdString(key), QString::fromStdString(value));
  for (const std::string& note : object->Notes()) AddRow(tr("Note"), QString::fromStdString(note));
  resizeColumnToContents(0);
}

}  // namespace kepnav::gui
