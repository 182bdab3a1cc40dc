// The panel of compare: while compare is on, a legend of its three colours and the list of what
// differs between the context and the compared products (only in the context, only in a compared
// product, in both with another placement or property value), with how many of each; a row
// clicked tells its object's path (the window looks at it). Hidden while compare is off.
#pragma once

#include "ProductDifferences.h"
#include "Scene.h"

#include <QDockWidget>

#include <string>
#include <vector>

class QLabel;
class QTreeWidget;

namespace kepnav::gui {

class ComparePanel : public QDockWidget {
  Q_OBJECT

 public:
  explicit ComparePanel(QWidget* parent);
  /// Shows the differences (compare on).
  void Show(const std::vector<ProductDifference>& differences);
  QTreeWidget* List() const { return _list; }
  /// The tint of each object of `differences`, for the view.
  static std::unordered_map<std::string, Tint> TintsOf(
      const std::vector<ProductDifference>& differences);
  /// The words of a kind, as the legend and the list say them.
  static QString KindText(Difference kind);

 signals:
  void Looked(const std::string& path);

 private:
  QTreeWidget* _list;
  std::vector<QLabel*> _counts;  // one per kind, in the legend
};

}  // namespace kepnav::gui
