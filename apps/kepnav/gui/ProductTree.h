// The product structures as a tree: name, type and whether each object is shown (greyed when a
// father hides it); the context
// product first, marked as such, and the others marked as compared products. The tree does not
// keep a selection of its own: it shows the session's (selected objects in bold, in the selection's
// colour) and reports a click on an object, with Ctrl when the person wants to add it.
#pragma once

#include <QTreeWidget>

#include <string>
#include <vector>

class KEPHostSession;

namespace kepnav::gui {

class ProductTree : public QTreeWidget {
  Q_OBJECT

 public:
  explicit ProductTree(QWidget* parent = nullptr);
  /// Rebuilds the tree from the session's products, keeping what was expanded.
  void ShowSession(KEPHostSession& session, const std::vector<std::string>& selected);
  /// The item of an object, or null.
  QTreeWidgetItem* ItemOf(const std::string& path) const;
  static std::string PathOf(const QTreeWidgetItem* item);

 signals:
  void Clicked(const std::string& path, bool extend);
  /// The current item changed (the property panel follows it).
  void Looked(const std::string& path);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace kepnav::gui
