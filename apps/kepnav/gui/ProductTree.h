// The product tree: the product structures as rows (ProductTreeModel), the context product first,
// marked as such, the others marked as compared products. The tree keeps no selection of its own:
// it shows the session's (selected objects in bold, in the selection's colour, the last one opened
// to and scrolled to) and reports what the person does on a row: a click (with Ctrl when the person
// wants to add it), the Shown check box ticked or cleared.
#pragma once

#include <QWidget>

#include <string>
#include <vector>

class KEPHostSession;
class KEPProductObject;
class QModelIndex;
class QTreeView;

namespace kepnav::gui {

class ProductTreeModel;

class ProductTree : public QWidget {
  Q_OBJECT

 public:
  /// `session` (borrowed) must outlive the tree.
  explicit ProductTree(KEPHostSession& session, QWidget* parent = nullptr);

  /// Shows what the session's events changed since the last call, and `selected`, the session's
  /// selection; a newly selected object's row is opened to and scrolled to.
  void Update(const std::vector<std::string>& selected);
  /// Opens the branches down to the object at `path`, scrolls to its row and makes it current.
  void Reveal(const std::string& path);
  /// The row of the object at `path` (its branches fetched as needed); invalid when there is none.
  QModelIndex IndexOf(const std::string& path, int column = 0) const;
  static std::string PathOf(const QModelIndex& index);

  QTreeView* View() const { return _view; }
  ProductTreeModel* Model() const { return _model; }

 signals:
  void Clicked(const std::string& path, bool extend);
  /// The current row changed by the person (the property panel follows it).
  void Looked(const std::string& path);
  /// The person ticked or cleared the Shown box of a row.
  void VisibilityWanted(const std::string& path, bool shown);

 private:
  KEPHostSession& _session;
  ProductTreeModel* _model;  // owned by the widget
  QTreeView* _view;          // owned by the widget
  std::string _last;         // the last object of the selection shown
  bool _revealing = false;   // the current row is moved by the tree, not by the person
};

}  // namespace kepnav::gui
