/*
 * Builds the tree with its search box, match list and context menu, and turns what the person does
 * there into signals; changing the session is left to whoever receives them. Typing restarts a
 * timer that ends in Search. Search, a click on a match and Update move the tree through Reveal,
 * which makes a row current under _revealing so that the move is not reported as Looked. Update
 * must refresh the model before it reveals anything, since Reveal finds its row through the model.
 */
#include "ProductTree.h"

#include "ActionLine.h"
#include "DisplayTexts.h"
#include "KEPCommandHeader.h"
#include "KEPHostSession.h"
#include "KEPProductObject.h"
#include "ProductTreeModel.h"
#include "TreeSearch.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <utility>

namespace kepnav::gui {
namespace {

/// A tree view that tells a click on a row's name or type; a click on the branch arrow only opens
/// or closes the branch, one on the Shown box only ticks it.
class RowClicks final : public QTreeView {
 public:
  std::function<void(const QModelIndex&, bool extend)> onRowClicked;

 protected:
  // The base class goes first, so the arrow and the check box have had the press before it is
  // judged here. Presses off the rows or with another button are not passed on; the right one is
  // left to the context menu.
  void mousePressEvent(QMouseEvent* event) override {
    QTreeView::mousePressEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid() || event->button() != Qt::LeftButton) return;
    if (index.column() == ProductTreeModel::kShown) return;
    // The name cell starts after the indentation, so a press left of it belongs to the branch
    // arrow. With an indentation of 20 pixels, the child of a product has its cell at 40, and a
    // press at 25 is no click on the row.
    if (index.column() == ProductTreeModel::kName &&
        event->position().x() < visualRect(index).left())
      return;
    if (onRowClicked) onRowClicked(index, (event->modifiers() & Qt::ControlModifier) != 0);
  }
};

/// How many matches the list shows: enough to read through, few enough to draw at once.
constexpr std::size_t kListedMatches = 500;
/// The pause in typing after which the search runs.
constexpr int kTypingPauseMs = 200;

}  // namespace

ProductTree::ProductTree(KEPHostSession& session, QWidget* parent)
    : QWidget(parent),
      _session(session),
      _model(new ProductTreeModel(session, this)),
      _search(new QLineEdit),
      _matches(new QListWidget),
      _found(new QLabel),
      _view(new RowClicks) {
  setObjectName("ProductTree");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(_search);
  layout->addWidget(_found);
  layout->addWidget(_matches);
  layout->addWidget(_view, 1);
  _search->setObjectName("TreeSearch");
  _search->setPlaceholderText(tr("Search by name, type or property"));
  _search->setClearButtonEnabled(true);
  _matches->setObjectName("TreeMatches");
  _matches->setMaximumHeight(120);
  _matches->hide();
  _found->setObjectName("TreeFound");
  _found->hide();
  auto* pause = new QTimer(this);
  pause->setSingleShot(true);
  pause->setInterval(kTypingPauseMs);
  connect(pause, &QTimer::timeout, this, &ProductTree::Search);
  // Starting a running timer begins its wait again: keys at 0, 150 and 300 ms give one search, at
  // 500 ms.
  connect(_search, &QLineEdit::textChanged, pause, qOverload<>(&QTimer::start));
  connect(_search, &QLineEdit::returnPressed, this, [this, pause] {
    // Otherwise the pending pause would run the same search a second time.
    pause->stop();
    Search();
  });
  connect(_matches, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    const std::string path = item->data(Qt::UserRole).toString().toStdString();
    Reveal(path);
    emit Clicked(path, false);  // as a click on its row
  });
  _view->setObjectName("ProductTreeView");
  // The model must be set before the column modes, which need its columns, and before the
  // connection to the selection model, which setModel creates.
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
  connect(_model, &ProductTreeModel::VisibilityWanted, this,
          [this](const std::string& path, bool shown) {
            const std::vector<std::string> paths{path};
            emit Wanted(shown ? Words<BuiltLine::Show>(paths) : Words<BuiltLine::Hide>(paths));
          });
  _view->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(_view, &QWidget::customContextMenuRequested, this, &ProductTree::ShowMenu);
  // Connected after setModel, so the view has already dropped its old expansion when the branches
  // are opened.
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

// An empty path, or one FindObject answers with null, ends as an invalid index. Though const, the
// call can add rows to the model, which fetches the branches on the way.
QModelIndex ProductTree::IndexOf(const std::string& path, int column) const {
  return _model->IndexOf(path.empty() ? nullptr : _session.Model().FindObject(path), column);
}

void ProductTree::Reveal(const std::string& path) {
  const QModelIndex index = IndexOf(path);
  if (!index.isValid()) return;
  for (QModelIndex father = index.parent(); father.isValid(); father = father.parent())
    _view->expand(father);
  _view->scrollTo(index);
  // currentChanged is emitted inside setCurrentIndex, so the flag need only stand around this
  // call; without it the move would go out as Looked, as if the person had made it.
  _revealing = true;
  _view->selectionModel()->setCurrentIndex(
      index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  _revealing = false;
}

void ProductTree::Update(const std::vector<std::string>& selected) {
  _model->Update(selected);
  const std::string last = selected.empty() ? std::string() : selected.back();
  // The tree moves only when the last object differs, so a person who has scrolled away is not
  // pulled back at each update. A selection going from A, B to C, B changes only how the rows are
  // drawn.
  if (last == _last) return;
  _last = last;
  if (last.empty()) {
    _view->selectionModel()->clearSelection();
    return;
  }
  Reveal(last);
}

}  // namespace kepnav::gui

namespace kepnav::gui {

void ProductTree::Search() {
  const std::string text = _search->text().trimmed().toStdString();
  _matches->clear();
  if (text.empty()) {
    _matches->hide();
    _found->hide();
    return;
  }
  const TreeMatches found = FindInTree(_session.Model(), text, kListedMatches);
  for (const KEPProductObject* object : found.objects) {
    const QString path = QString::fromStdString(object->Path());
    auto* item = new QListWidgetItem(path + "  (" + QString::fromStdString(object->Type()) + ")");
    item->setData(Qt::UserRole, path);
    _matches->addItem(item);
  }
  QString told = found.total == 0   ? tr("No object matches")
                 : found.total == 1 ? tr("1 match")
                                    : tr("%1 matches").arg(found.total);
  // The total can exceed what was handed back: with 1200 matches and 500 objects the label reads
  // "1200 matches (the first 500 listed)".
  if (found.total > found.objects.size())
    told += " " + tr("(the first %1 listed)").arg(found.objects.size());
  _found->setText(told);
  _found->show();
  _matches->setVisible(!found.objects.empty());
  // Clicked is not emitted here, so typing leaves the session's selection as it was.
  if (!found.objects.empty()) Reveal(found.objects.front()->Path());
}

// On the empty area the path is empty and only Show All stays enabled. The menu lives on the stack
// and exec waits until it closes; the handlers hold their own copies of the path.
void ProductTree::ShowMenu(const QPoint& at) {
  const QModelIndex index = _view->indexAt(at);
  const std::string path = PathOf(index);
  const std::vector<std::string> paths{path};
  QMenu menu(this);
  menu.setObjectName("TreeMenu");
  const auto add = [&](const QString& text, const char* name, auto&& then) {
    QAction* action = menu.addAction(text, this, then);
    action->setObjectName(name);
    action->setEnabled(!path.empty());
    return action;
  };
  const KEPProductObject* object = ProductTreeModel::ObjectOf(index);
  // IsVisible is the object's own switch, not whether it is seen: under a hidden father, a part
  // that is itself shown still offers Hide. On a row exactly one of Hide and Show is enabled.
  add(tr("Hide"), "TreeHide", [this, paths] {
    emit Wanted(Words<BuiltLine::Hide>(paths));
  })->setEnabled(object && object->IsVisible());
  add(tr("Show"), "TreeShow", [this, paths] {
    emit Wanted(Words<BuiltLine::Show>(paths));
  })->setEnabled(object && !object->IsVisible());
  add(tr("Show Only"), "TreeShowOnly",
      [this, paths] { emit Wanted(Words<BuiltLine::ShowOnly>(paths)); });
  QAction* all =
      menu.addAction(tr("Show All"), this, [this] { emit Wanted(Words<BuiltLine::ShowAll>()); });
  all->setObjectName("TreeShowAll");
  menu.addSeparator();
  add(tr("Zoom To"), "TreeZoomTo", [this, path] { emit ZoomWanted(path); });
  add(tr("Properties"), "TreeProperties", [this, path] { emit PropertiesWanted(path); });
  QMenu* start = menu.addMenu(tr("Start a Command on It"));
  start->setObjectName("TreeStart");
  start->setEnabled(!path.empty());
  // By the names a person reads, in their order (the identifier when a plugin gives none).
  std::vector<std::pair<QString, std::string>> commands;
  for (const std::string& header : KEPCommandHeader::Names())
    commands.emplace_back(_texts ? _texts->HeaderName(header) : QString::fromStdString(header),
                          header);
  std::sort(commands.begin(), commands.end(), [](const auto& a, const auto& b) {
    return QString::localeAwareCompare(a.first, b.first) < 0;
  });
  for (const auto& [name, header] : commands) {
    // header is copied by an explicit capture because a structured binding cannot be captured by
    // its name alone before C++20.
    QAction* action = start->addAction(name, this, [this, paths, header = header] {
      // The command starts on the object as a person would start it: selected first.
      emit Wanted(Words<BuiltLine::Select>(paths));
      emit Wanted(Words<BuiltLine::Start>(header));
    });
    action->setData(QString::fromStdString(header));
  }
  menu.exec(_view->viewport()->mapToGlobal(at));
}

}  // namespace kepnav::gui
