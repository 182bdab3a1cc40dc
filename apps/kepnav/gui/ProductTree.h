// The product tree: the product structures as rows (ProductTreeModel), the context product first,
// marked as such, the others marked as compared products, and a search box above them (name, type,
// property: the matches listed, the first opened to). The tree keeps no selection of its own: it
// shows the session's (selected objects in bold, in the selection's colour, the last one opened to
// and scrolled to) and reports what the person does on a row: a click (with Ctrl when the person
// wants to add it), the Shown check box, its context menu (hide, show, show only, show all, zoom
// to, properties, start a command on it). What changes the session comes out as the words of an
// action (Wanted), which the window carries out as any other.
#pragma once

#include <QWidget>

#include <string>
#include <vector>

class KEPHostSession;
class KEPProductObject;
class QLabel;
class QLineEdit;
class QListWidget;
class QModelIndex;
class QPoint;
class QTreeView;

namespace kepnav::gui {

class DisplayTexts;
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
  QLineEdit* SearchBox() const { return _search; }
  QListWidget* Matches() const { return _matches; }
  /// The display texts the context menu names the commands by (borrowed, may be null: their
  /// identifiers).
  void SetTexts(const DisplayTexts* texts) { _texts = texts; }
  /// Searches now for the text of the search box (as typing does after a pause), lists the
  /// matches and opens the tree to the first.
  void Search();

 signals:
  void Clicked(const std::string& path, bool extend);
  /// The current row changed by the person (the property panel follows it).
  void Looked(const std::string& path);
  /// An action the person asked for on a row: its words (`hide Bike/Saddle`).
  void Wanted(const std::vector<std::string>& words);
  /// The person asked for the view to show this object whole, or for its properties.
  void ZoomWanted(const std::string& path);
  void PropertiesWanted(const std::string& path);

 private:
  KEPHostSession& _session;
  const DisplayTexts* _texts = nullptr;
  void ShowMenu(const QPoint& at);

  ProductTreeModel* _model;  // the widgets and the model are owned by the widget
  QLineEdit* _search;
  QListWidget* _matches;
  QLabel* _found;
  QTreeView* _view;
  std::string _last;        // the last object of the selection shown
  bool _revealing = false;  // the current row is moved by the tree, not by the person
};

}  // namespace kepnav::gui
