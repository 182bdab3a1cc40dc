#include "ProductTree.h"

#include "KEPHostSession.h"
#include "KEPProductObject.h"
#include "ModelView.h"
#include "Scene.h"

#include <QHeaderView>
#include <QMouseEvent>

#include <algorithm>
#include <set>

namespace kepnav::gui {
namespace {

constexpr int kPathRole = Qt::UserRole;

}  // namespace

ProductTree::ProductTree(QWidget* parent) : QTreeWidget(parent) {
  setObjectName("ProductTree");
  setColumnCount(3);
  setHeaderLabels({tr("Name"), tr("Type"), tr("Shown")});
  setSelectionMode(QAbstractItemView::NoSelection);
  header()->setStretchLastSection(false);
  header()->setSectionResizeMode(0, QHeaderView::Stretch);
  header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
  connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (item) emit Looked(PathOf(item));
  });
}

std::string ProductTree::PathOf(const QTreeWidgetItem* item) {
  return item ? item->data(0, kPathRole).toString().toStdString() : std::string();
}

QTreeWidgetItem* ProductTree::ItemOf(const std::string& path) const {
  const QString wanted = QString::fromStdString(path);
  for (QTreeWidgetItemIterator it(const_cast<ProductTree*>(this)); *it; ++it)
    if ((*it)->data(0, kPathRole).toString() == wanted) return *it;
  return nullptr;
}

void ProductTree::ShowSession(KEPHostSession& session, const std::vector<std::string>& selected) {
  std::set<std::string> expanded;
  const bool first = topLevelItemCount() == 0;
  for (QTreeWidgetItemIterator it(this); *it; ++it)
    if ((*it)->isExpanded()) expanded.insert(PathOf(*it));
  const std::string current = PathOf(currentItem());
  const QSignalBlocker quiet(this);
  clear();
  const auto add = [&](auto&& self, QTreeWidgetItem* item, const KEPProductObject* object,
                       const std::string& path) -> void {
    item->setText(0, QString::fromStdString(object->Name()));
    item->setText(1, QString::fromStdString(object->Type()));
    // An object is seen when it and all its fathers are shown: one hidden by a father is greyed.
    item->setText(2, object->IsVisible() ? tr("yes") : tr("hidden"));
    if (!object->IsSeen())
      for (int c = 0; c < 3; ++c) item->setForeground(c, QColor(150, 150, 150));
    item->setData(0, kPathRole, QString::fromStdString(path));
    if (std::find(selected.begin(), selected.end(), path) != selected.end()) {
      QFont bold = item->font(0);
      bold.setBold(true);
      for (int c = 0; c < 3; ++c) {
        item->setFont(c, bold);
        item->setForeground(c, ModelView::SelectionColour().darker(130));
      }
    }
    for (const KEPProductObject* child : object->Children())
      self(self, new QTreeWidgetItem(item), child, path + "/" + child->Name());
    item->setExpanded(first ? path.find('/') == std::string::npos : expanded.count(path) > 0);
  };
  bool context = true;
  for (const KEPProductObject* root : session.Model().Products()) {
    auto* item = new QTreeWidgetItem(this);
    add(add, item, root, root->Name());
    // The context is the product the commands edit; the others are there to compare with it.
    item->setText(0, item->text(0) + (context ? tr("  (context)") : tr("  (compare)")));
    item->setToolTip(0, context ? tr("The edited product") : tr("A product to compare with"));
    if (!context)
      for (int c = 0; c < 3; ++c) item->setForeground(c, QColor(90, 90, 160));
    context = false;
  }
  if (QTreeWidgetItem* item = ItemOf(current)) setCurrentItem(item);
}

void ProductTree::mousePressEvent(QMouseEvent* event) {
  QTreeWidget::mousePressEvent(event);
  QTreeWidgetItem* item = itemAt(event->position().toPoint());
  if (!item || event->button() != Qt::LeftButton) return;
  // A click on the branch arrow only opens or closes the branch.
  if (event->position().x() < visualItemRect(item).left()) return;
  emit Clicked(PathOf(item), (event->modifiers() & Qt::ControlModifier) != 0);
}

}  // namespace kepnav::gui
