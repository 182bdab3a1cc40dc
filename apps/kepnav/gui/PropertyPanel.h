// The properties of one object: its path, name, type and kinds, whether it is shown, and the
// name-value pairs the product gives it. Shows the object the person looks at in the tree, or else
// the last one selected.
#pragma once

#include <QTableWidget>

#include <string>

class KEPHostSession;

namespace kepnav::gui {

class PropertyPanel : public QTableWidget {
  Q_OBJECT

 public:
  explicit PropertyPanel(QWidget* parent = nullptr);
  /// Shows the object at `path` (nothing when empty or unknown).
  void ShowObject(KEPHostSession& session, const std::string& path);
  const std::string& Shown() const { return _path; }

 private:
  void AddRow(const QString& key, const QString& value);
  std::string _path;
};

}  // namespace kepnav::gui
