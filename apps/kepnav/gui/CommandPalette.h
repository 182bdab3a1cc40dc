// The command palette: every registered command header by the name a person reads, with its
// one-line description and its shortcut, in alphabetical order of those names; the list narrows
// as the person types (any part of the name, the description or the identifier, in any case);
// Enter or a double click starts the one chosen, by its identifier.
#pragma once

#include <QDialog>
#include <QKeySequence>
#include <QString>

#include <string>
#include <vector>

class QLineEdit;
class QListWidget;

namespace kepnav::gui {

class CommandPalette : public QDialog {
  Q_OBJECT

 public:
  /// A header as the palette lists it.
  struct Entry {
    std::string header;  // its identifier: what is started, and recorded
    QString name;
    QString description;
    QKeySequence shortcut;
  };
  CommandPalette(std::vector<Entry> entries, QWidget* parent);
  /// The headers listed now, in order, by identifier.
  std::vector<std::string> Listed() const;
  /// The names listed now, in order.
  QStringList ListedNames() const;
  QLineEdit* Filter() const { return _filter; }
  QListWidget* List() const { return _list; }

 signals:
  void Chosen(const std::string& header);

 private:
  void Narrow(const QString& text);
  void Choose();

  QLineEdit* _filter;
  QListWidget* _list;
};

}  // namespace kepnav::gui
