#include "ProductTree.h"

#include "KEPHostSession.h"
#include "KEPProductObject.h"
#include "ProductTreeModel.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QTreeView>
#include <QVBoxLayout>

#include <functional>

namespace kepnav::gui {
namespace {

/// A tree view that tells a click on a row's name or type; a click on the branch arrow only opens
/// or closes the branch, one on the Shown box only ticks it.
class RowClicks final : public QTreeView {
 public:
  std::function<void(const QModelIndex&, bool extend)> onRowClicked;

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    QTreeView::mousePressEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid() || event->button() != Qt::LeftButton) return;
    if (index.column() == ProductTreeModel::kShown) return;
    if (index.column() == ProductTreeModel::kName &&
        event->position().x() < visualRect(index).left())
      return;
    if (onRowClicked) onRowClicked(index, (event->modifiers() & Qt::ControlModifier) != 0);
  }
};

}  // namespace

ProductTree::ProductTree(KEPHostSession& session, QWidget* parent)
    : QWidget(parent),
      _session(session),
      _model(new ProductTreeModel(session, this)),
      _view(new RowClicks) {
  setObjectName("ProductTree");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(_view);
  _view->setObjectName("ProductTreeView");
  _view->setModel(_model);
  // Every row is one line of text: the view need not measure rows it does not draw.
  _view->setUniformRowHeights(true);
  _view->setSelectionMode(QAbstractItemView::NoSelection);
  _view->setSelectionBehavior(QAbstractItemView::SelectRows);
  _view->header()->setStretchLastSection(false);
  _view->header()->setSectionResizeMode(ProductTreeModel::kName, QHeaderView::Stretch);
  // Sized once from the header, not from every row's contents, which would visit every row.
  for (int column : {ProductTreeModel::kType, ProductTreeModel::kShown})
    _view->header()->setSectionResizeMode(column, QHeaderView::Interactive);
  _view->header()->resizeSection(ProductTreeModel::kType, 90);
  _view->header()->resizeSection(ProductTreeModel::kShown, 56);
  static_cast<RowClicks*>(_view)->onRowClicked = [this](const QModelIndex& index, bool extend) {
    emit Clicked(PathOf(index), extend);
  };
  connect(_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            if (!_revealing && current.isValid()) emit Looked(PathOf(current));
          });
  connect(_model, &ProductTreeModel::VisibilityWanted, this, &ProductTree::VisibilityWanted);
  connect(_model, &QAbstractItemModel::modelReset, this, [this] {
    // After a load as at the start: the products open one level.
    for (int row = 0; row < _model->rowCount(); ++row) _view->expand(_model->index(row, 0));
  });
  for (int row = 0; row < _model->rowCount(); ++row) _view->expand(_model->index(row, 0));
}

std::string ProductTree::PathOf(const QModelIndex& index) {
  const KEPProductObject* object = ProductTreeModel::ObjectOf(index);
  return object ? object->Path() : std::string();
}

QModelIndex ProductTree::IndexOf(const std::string& path, int column) const {
  return _model->IndexOf(path.empty() ? nullptr : _session.Model().FindObject(path), column);
}

void ProductTree::Reveal(const std::string& path) {
  const QModelIndex index = IndexOf(path);
  if (!index.isValid()) return;
  for (QModelIndex father = index.parent(); father.isValid(); father = father.parent())
    _view->expand(father);
  _view->scrollTo(index);
  _revealing = true;
  _view->selectionModel()->setCurrentIndex(
      index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  _revealing = false;
}

void ProductTree::Update(const std::vector<std::string>& selected) {
  _model->Update(selected);
  const std::string last = selected.empty() ? std::string() : selected.back();
  if (last == _last) return;
  _last = last;
  if (last.empty()) {
    _view->selectionModel()->clearSelection();
    return;
  }
  Reveal(last);
}

}  // namespace kepnav::gui
