/*
 * Gives Qt's views the session's products and their objects as rows, made a branch at a time. A
 * branch has no rows until fetchMore makes them; _rowOf then holds each object's row number and
 * _fetched the branches done, and parent and IndexOf answer from them. OnObjectChanged only notes
 * what changed. Update, called afterwards, turns the notes and the difference in selection into
 * dataChanged, or resets everything when the count of products or shapes differs. A tick goes out
 * as VisibilityWanted and shows only once the session has changed.
 */
#include "ProductTreeModel.h"

#include "KEPHostSession.h"
#include "KEPProductObject.h"
#include "ModelView.h"

#include <QColor>
#include <QFont>

namespace kepnav::gui {
namespace {

KEPProductObject* Mutable(const KEPProductObject* object) {
  // Qt's indexes carry a non-const pointer; the model never changes an object through it.
  return const_cast<KEPProductObject*>(object);
}

}  // namespace

ProductTreeModel::ProductTreeModel(KEPHostSession& session, QObject* parent)
    : QAbstractItemModel(parent), _session(session) {
  _session.Observers().Add(this);
  Restart();
}

// The session is still used here, so it must outlive the model; without the removal it would go on
// telling a model that is gone.
ProductTreeModel::~ProductTreeModel() { _session.Observers().Remove(this); }

// Tells no view, so once one is attached the call must stand between beginResetModel and
// endResetModel. The products get their rows at once; _products and _shapes are the counts Update
// compares with.
void ProductTreeModel::Restart() {
  _rowOf.clear();
  _fetched.clear();
  _changed.clear();
  const std::vector<KEPProductObject*>& products = _session.Model().Products();
  for (std::size_t i = 0; i < products.size(); ++i) _rowOf[products[i]] = static_cast<int>(i);
  _products = products.size();
  _shapes = _session.Model().ShapeCount();
}

const KEPProductObject* ProductTreeModel::ObjectOf(const QModelIndex& index) {
  return index.isValid() ? static_cast<const KEPProductObject*>(index.internalPointer()) : nullptr;
}

// Climbs to the nearest father that has a row, then fetches downwards. For a part two levels under
// a product with nothing fetched, the calls reach the product, fetch its children, then those of
// the child, and the part's row is found.
QModelIndex ProductTreeModel::IndexOf(const KEPProductObject* object, int column) {
  if (object == nullptr) return {};
  auto row = _rowOf.find(object);
  if (row == _rowOf.end()) {
    // Its father's branch has no rows yet: made now, from the root down.
    const QModelIndex father = IndexOf(object->Parent());
    if (!father.isValid()) return {};
    fetchMore(father);
    row = _rowOf.find(object);
    // The fetch adds nothing when the branch is already fetched or is being fetched.
    if (row == _rowOf.end()) return {};
  }
  return createIndex(row->second, column, Mutable(object));
}

QModelIndex ProductTreeModel::index(int row, int column, const QModelIndex& parent) const {
  if (row < 0 || column < 0 || column >= kColumns) return {};
  const KEPProductObject* father = ObjectOf(parent);
  const std::vector<KEPProductObject*>& rows =
      father ? father->Children() : _session.Model().Products();
  if (father && !IsFetched(father)) return {};
  if (static_cast<std::size_t>(row) >= rows.size()) return {};
  return createIndex(row, column, rows[static_cast<std::size_t>(row)]);
}

QModelIndex ProductTreeModel::parent(const QModelIndex& child) const {
  const KEPProductObject* object = ObjectOf(child);
  const KEPProductObject* father = object ? object->Parent() : nullptr;
  if (father == nullptr) return {};
  const auto row = _rowOf.find(father);
  return row == _rowOf.end() ? QModelIndex() : createIndex(row->second, 0, Mutable(father));
}

int ProductTreeModel::rowCount(const QModelIndex& parent) const {
  if (parent.column() > 0) return 0;
  const KEPProductObject* father = ObjectOf(parent);
  if (father == nullptr) return static_cast<int>(_products);
  return IsFetched(father) ? static_cast<int>(father->Children().size()) : 0;
}

int ProductTreeModel::columnCount(const QModelIndex&) const { return kColumns; }

// Asks the object itself, not the rows made: an unfetched branch has a rowCount of 0 but still
// gets its arrow, and opening it leads to fetchMore.
bool ProductTreeModel::hasChildren(const QModelIndex& parent) const {
  if (parent.column() > 0) return false;
  const KEPProductObject* father = ObjectOf(parent);
  return father ? !father->Children().empty() : _products > 0;
}

bool ProductTreeModel::canFetchMore(const QModelIndex& parent) const {
  const KEPProductObject* father = ObjectOf(parent);
  return father && father != _fetching && !IsFetched(father) && !father->Children().empty();
}

void ProductTreeModel::fetchMore(const QModelIndex& parent) {
  const KEPProductObject* father = ObjectOf(parent);
  if (!father || father == _fetching || IsFetched(father)) return;
  const std::vector<KEPProductObject*>& children = father->Children();
  if (children.empty()) return;
  // A view told of the rows to come may ask again meanwhile: the branch is being fetched.
  _fetching = father;
  // Three children give rows 0 to 2; the return above keeps an empty branch from giving -1 as the
  // last row.
  beginInsertRows(parent.siblingAtColumn(0), 0, static_cast<int>(children.size()) - 1);
  _rowOf.reserve(_rowOf.size() + children.size());
  for (std::size_t i = 0; i < children.size(); ++i) _rowOf[children[i]] = static_cast<int>(i);
  // Marked before endInsertRows, because views count the rows while it runs and must find the new
  // ones; until this line rowCount still answers 0.
  _fetched.insert(father);
  _fetching = nullptr;
  endInsertRows();
}

QVariant ProductTreeModel::data(const QModelIndex& index, int role) const {
  const KEPProductObject* object = ObjectOf(index);
  if (object == nullptr) return {};
  const bool root = object->Parent() == nullptr;
  const bool context = root && index.row() == 0;
  switch (role) {
    case Qt::DisplayRole:
      if (index.column() == kName) {
        const QString name = QString::fromStdString(object->Name());
        // The context is the product the commands edit; the others are there to compare with it.
        if (!root) return name;
        return name + (context ? tr("  (context)") : tr("  (compare)"));
      }
      if (index.column() == kType) return QString::fromStdString(object->Type());
      return {};
    case Qt::CheckStateRole:
      if (index.column() != kShown) return {};
      // The box shows the object's own switch: a part shown under a hidden father stays ticked,
      // and only its colour tells that it is not seen.
      return object->IsVisible() ? Qt::Checked : Qt::Unchecked;
    case Qt::ToolTipRole:
      if (index.column() == kShown)
        return object->IsVisible() ? tr("Shown: clear to hide it") : tr("Hidden: tick to show it");
      if (root) return context ? tr("The edited product") : tr("A product to compare with");
      return {};
    case Qt::FontRole:
      if (IsSelected(object)) {
        QFont bold;
        bold.setBold(true);
        return bold;
      }
      return {};
    case Qt::ForegroundRole:
      if (IsSelected(object)) return ModelView::SelectionColour().darker(130);
      // An object is seen when it and all its fathers are shown: one hidden by a father is greyed.
      if (!object->IsSeen()) return QColor(150, 150, 150);
      if (root && !context) return QColor(90, 90, 160);
      return {};
    default:
      return {};
  }
}

QVariant ProductTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case kName:
      return tr("Name");
    case kType:
      return tr("Type");
    case kShown:
      return tr("Shown");
    default:
      return {};
  }
}

Qt::ItemFlags ProductTreeModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (index.column() == kShown) flags |= Qt::ItemIsUserCheckable;
  return flags;
}

bool ProductTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  const KEPProductObject* object = ObjectOf(index);
  if (object == nullptr || role != Qt::CheckStateRole || index.column() != kShown) return false;
  emit VisibilityWanted(object->Path(), value.toInt() == Qt::Checked);
  return false;  // the row changes when the session has made the change
}

// Notes are gathered until Update, so several changes to an object are told once. When a
// visibility change has set the flag, a later change of another kind leaves it set.
void ProductTreeModel::OnObjectChanged(const KEPObjectChangedEvent& event) {
  if (event.object == nullptr) return;
  bool& below = _changed[event.object];
  below = below || event.kind == KEPProductChange::Kind::Visibility;
}

void ProductTreeModel::Changed(const KEPProductObject* object, bool below) {
  const auto row = _rowOf.find(object);
  if (row == _rowOf.end()) return;  // no row yet: it is drawn as it is when it gets one
  const QModelIndex first = createIndex(row->second, 0, Mutable(object));
  emit dataChanged(first, first.siblingAtColumn(kColumns - 1));
  if (below) ChangedBelow(object);
}

// The object must have a row, or the lookup with at throws: Changed has found it, and fetching
// gave the children theirs.
void ProductTreeModel::ChangedBelow(const KEPProductObject* object) {
  // Those under it are greyed or not with it: only the rows made are told, a branch at a time.
  if (!IsFetched(object)) return;
  const std::vector<KEPProductObject*>& children = object->Children();
  const QModelIndex father = createIndex(_rowOf.at(object), 0, Mutable(object));
  emit dataChanged(index(0, 0, father),
                   index(static_cast<int>(children.size()) - 1, kColumns - 1, father));
  for (const KEPProductObject* child : children) ChangedBelow(child);
}

void ProductTreeModel::Update(const std::vector<std::string>& selected) {
  KEPSessionModel& model = _session.Model();
  if (model.Products().size() != _products || model.ShapeCount() != _shapes) {
    // A load: new structures, or new shapes that may have brought new objects with them.
    beginResetModel();
    Restart();
    // Restart dropped the notes and the old selection goes too, so what was held by pointer before
    // the load is not used again. The selection is found anew by path before endResetModel, since
    // views may draw from it after that.
    _selected.clear();
    for (const std::string& path : selected)
      if (const KEPProductObject* object = model.FindObject(path)) _selected.insert(object);
    endResetModel();
    return;
  }
  std::unordered_set<const KEPProductObject*> now;
  for (const std::string& path : selected)
    if (const KEPProductObject* object = model.FindObject(path)) now.insert(object);
  // try_emplace keeps a note already there, so a visibility change still reaches the rows below.
  // Going from A, B to B, C adds only A and C.
  for (const KEPProductObject* object : _selected)
    if (!now.count(object)) _changed.try_emplace(object, false);
  for (const KEPProductObject* object : now)
    if (!_selected.count(object)) _changed.try_emplace(object, false);
  // Replaced before the dataChanged signals, since data reads the selection when a view draws
  // again.
  _selected = std::move(now);
  // The notes are moved out first, so one made while the views answer lands in the emptied map and
  // waits for the next Update.
  const auto changed = std::move(_changed);
  _changed.clear();
  for (const auto& [object, below] : changed) Changed(object, below);
}

}  // namespace kepnav::gui
