// The properties of one object: its path, name, type and kinds, whether it is shown, and the
// name-value pairs the product gives it. Shows the object the person looks at in the tree, or else
// the last one selected. Its name and its properties' values are edited in place (double click,
// or F2): an edit comes out as the words of an action (Wanted: `rename`, `set-property`), which
// the window carries out, so that it is recorded and undone as any other; the panel then shows
// the object as the session has it.
#pragma once

#include <QTableWidget>

#include <string>
#include <vector>

class KEPHostSession;

namespace kepnav::gui {

class PropertyPanel : public QTableWidget {
  Q_OBJECT

 public:
  explicit PropertyPanel(QWidget* parent = nullptr);
  /// Shows the object at `path` (nothing when empty or unknown).
  void ShowObject(KEPHostSession& session, const std::string& path);
  const std::string& Shown() const { return _path; }

 signals:
  void Wanted(const std::vector<std::string>& words);

 private:
  enum class Edit { None, Name, Property };
  void AddRow(const QString& key, const QString& value, Edit edit = Edit::None);
  void Edited(QTableWidgetItem* item);
  KEPHostSession* _session = nullptr;  // borrowed: the one the panel shows
  std::string _path;
  bool _filling = false;  // the rows are being made: their changes are no edit
};

}  // namespace kepnav::gui
