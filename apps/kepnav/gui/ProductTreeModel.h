// The product structures as an item model: one row per object (name, type, a check box that says
// whether it is shown), the context product first and the compared ones after it. Rows are made
// when their branch is first opened (fetchMore), so a product of a million parts costs the rows the
// person has opened, not a million. The model reads the session's objects directly (the rows point
// to them: objects of a loaded product live as long as the session) and never changes them: a
// check box ticked asks for a change (VisibilityWanted) that the session makes as an action.
//
// It follows the session through its typed events: a rename, a property or a visibility change
// marks its object, and Update() then tells the views about those rows only; a load (new products
// or shapes) is the one change that makes the rows again.
#pragma once

#include "KEPSessionObserver.h"

#include <QAbstractItemModel>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class KEPHostSession;
class KEPProductObject;

namespace kepnav::gui {

class ProductTreeModel final : public QAbstractItemModel, public KEPSessionObserver {
  Q_OBJECT

 public:
  enum Column { kName, kType, kShown, kColumns };

  /// Registers itself on `session`, which must outlive it.
  explicit ProductTreeModel(KEPHostSession& session, QObject* parent = nullptr);
  ~ProductTreeModel() override;

  /// Tells the views what changed since the last call (the objects the session's events named, the
  /// selection's rows); makes the rows again after a load.
  void Update(const std::vector<std::string>& selected);
  /// The object of a row, or null.
  static const KEPProductObject* ObjectOf(const QModelIndex& index);
  /// The row of an object (its column `column`), its fathers' branches fetched as needed; invalid
  /// for null.
  QModelIndex IndexOf(const KEPProductObject* object, int column = kName);
  /// The objects of the current selection (what is drawn in bold).
  bool IsSelected(const KEPProductObject* object) const { return _selected.count(object) > 0; }
  /// How many rows the model has made so far (the roots and every fetched branch's children).
  std::size_t RowsMade() const { return _rowOf.size(); }

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  bool hasChildren(const QModelIndex& parent = {}) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  /// A check box ticked or cleared: asks for the change (VisibilityWanted), changes nothing itself.
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

  void OnObjectChanged(const KEPObjectChangedEvent& event) override;

 signals:
  void VisibilityWanted(const std::string& path, bool shown);

 private:
  /// Forgets every row (the roots are made again at once).
  void Restart();
  /// Tells the views that the rows of `object` and, for a visibility change, of everything fetched
  /// under it, changed.
  void Changed(const KEPProductObject* object, bool below);
  void ChangedBelow(const KEPProductObject* object);
  bool IsFetched(const KEPProductObject* object) const { return _fetched.count(object) > 0; }

  KEPHostSession& _session;
  /// The row of every object the model has made a row for, under its father.
  std::unordered_map<const KEPProductObject*, int> _rowOf;
  /// The objects whose children have rows.
  std::unordered_set<const KEPProductObject*> _fetched;
  const KEPProductObject* _fetching = nullptr;  // the branch whose rows are being inserted
  std::unordered_set<const KEPProductObject*> _selected;
  /// What the events named since the last Update: the object, and whether its visibility changed.
  std::unordered_map<const KEPProductObject*, bool> _changed;
  std::size_t _products = 0;
  std::uint64_t _shapes = 0;  // the model's ShapeCount when the rows were made
};

}  // namespace kepnav::gui
