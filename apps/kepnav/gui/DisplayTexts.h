// What the window shows for the identifiers of the plugins' commands: the texts of their message
// catalogues (MessageCatalogue) in the person's language, each plugin's own, the first plugin's
// where two give one. Where no catalogue gives a text, the identifier is shown: nothing is hidden
// for want of a translation. The language is KEPNAV_LANGUAGE when set, else the window's setting
// "language", else the system's locale.
#pragma once

#include "MessageCatalogue.h"

#include <QIcon>
#include <QKeySequence>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace kepnav {
struct PluginRecord;
}

namespace kepnav::gui {

class DisplayTexts {
 public:
  /// No catalogue: every text is its identifier.
  DisplayTexts() = default;
  /// The catalogues of `plugins` in the first of the languages of `locale` that each has.
  DisplayTexts(const std::vector<PluginRecord>& plugins, const std::string& locale);
  /// The locale the person asked for, as the class comment says.
  static std::string ChosenLocale();

  /// A header's name; `fallback` when no catalogue names it (empty: the identifier).
  QString HeaderName(const std::string& header, const QString& fallback = {}) const;
  /// Its one-line description, icon and shortcut; empty when none is given.
  QString HeaderDescription(const std::string& header) const;
  QIcon HeaderIcon(const std::string& header) const;
  QKeySequence HeaderShortcut(const std::string& header) const;
  QString ContainerName(const std::string& container) const;
  QString DialogTitle(const std::string& dialog) const;
  QString FieldLabel(const std::string& dialog, const std::string& field) const;
  QString FieldTooltip(const std::string& dialog, const std::string& field) const;
  /// A button's text; `fallback` when none is given (empty: the identifier).
  QString ButtonText(const std::string& dialog, const std::string& button,
                     const QString& fallback = {}) const;

  /// The catalogues that could not be read, each "file:line: what was expected".
  const QStringList& Problems() const { return _problems; }
  /// The files read, in the order of the plugins.
  QStringList Files() const;

 private:
  const std::string* Find(MessageCatalogue::Kind kind, const std::vector<std::string>& ids,
                          const char* attribute, const MessageCatalogue** from = nullptr) const;

  struct Read {
    std::string file;
    MessageCatalogue catalogue;
  };
  std::vector<Read> _catalogues;
  QStringList _problems;
};

}  // namespace kepnav::gui
