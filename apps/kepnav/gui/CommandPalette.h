// The command palette: every registered command header in a list that narrows as the person types
// (any part of the name, in any case); Enter or a double click starts the one chosen.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QLineEdit;
class QListWidget;

namespace kepnav::gui {

class CommandPalette : public QDialog {
  Q_OBJECT

 public:
  CommandPalette(const std::vector<std::string>& headers, QWidget* parent);
  /// The headers listed now, in order.
  std::vector<std::string> Listed() const;
  QLineEdit* Filter() const { return _filter; }

 signals:
  void Chosen(const std::string& header);

 private:
  void Narrow(const QString& text);
  void Choose();

  QLineEdit* _filter;
  QListWidget* _list;
};

}  // namespace kepnav::gui
