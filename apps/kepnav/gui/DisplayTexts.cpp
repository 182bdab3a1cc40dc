/*
 * Finds the text to show for a command's identifier, in message catalogues that the constructor
 * reads once and nothing here changes afterwards. The lookups go through Find, which asks the
 * catalogues in the order of the plugins and stops at the first hit; Or then converts the hit or
 * puts a fallback in its place. Names, titles, labels and buttons fall back to a caller's text or
 * the identifier, while descriptions, icons, shortcuts and tooltips come back empty.
 */
#include "DisplayTexts.h"

#include "PluginRegistrar.h"

#include <QFileInfo>
#include <QLocale>
#include <QSettings>

#include <cstdlib>

namespace kepnav::gui {

DisplayTexts::DisplayTexts(const std::vector<PluginRecord>& plugins, const std::string& locale) {
  const std::vector<std::string> languages = MessageCatalogue::LanguagesFor(locale);
  for (const PluginRecord& plugin : plugins)
    for (const std::string& language : languages) {
      const std::string file = MessageCatalogue::FileFor(plugin.path, language);
      // A language without a file is passed over: with two languages and a file for the second
      // alone, the second is read and nothing is added to the problems.
      if (!QFileInfo::exists(QString::fromStdString(file))) continue;
      InputResult<MessageCatalogue> read = MessageCatalogue::Read(file);
      if (read.error)
        _problems << QString::fromStdString(read.error->Describe());
      else
        _catalogues.push_back({file, std::move(*read.value)});
      break;  // a wrong catalogue is told, not replaced by another language's
    }
}

std::string DisplayTexts::ChosenLocale() {
  // A variable that is set but empty counts as unset, so the setting is tried next.
  if (const char* chosen = std::getenv("KEPNAV_LANGUAGE"); chosen && *chosen) return chosen;
  const QString setting = QSettings("kepnav", "kepnav").value("language").toString();
  if (!setting.isEmpty()) return setting.toStdString();
  return QLocale::system().name().toStdString();
}

// On a hit, `from` (if given) points into _catalogues; on a miss the result is null and `from`
// keeps the caller's value.
const std::string* DisplayTexts::Find(MessageCatalogue::Kind kind,
                                      const std::vector<std::string>& ids, const char* attribute,
                                      const MessageCatalogue** from) const {
  for (const Read& read : _catalogues)
    if (const std::string* text = read.catalogue.Find(kind, ids, attribute)) {
      if (from) *from = &read.catalogue;
      return text;
    }
  return nullptr;
}

namespace {
// Only null brings the fallback: a text that is found but empty is shown empty.
QString Or(const std::string* text, const QString& fallback) {
  return text ? QString::fromStdString(*text) : fallback;
}
}  // namespace

QString DisplayTexts::HeaderName(const std::string& header, const QString& fallback) const {
  return Or(Find(MessageCatalogue::Kind::Header, {header}, "name"),
            fallback.isEmpty() ? QString::fromStdString(header) : fallback);
}

QString DisplayTexts::HeaderDescription(const std::string& header) const {
  return Or(Find(MessageCatalogue::Kind::Header, {header}, "description"), {});
}

QIcon DisplayTexts::HeaderIcon(const std::string& header) const {
  const MessageCatalogue* from = nullptr;
  const std::string* file = Find(MessageCatalogue::Kind::Header, {header}, "icon", &from);
  if (!file) return {};
  // Named relative to the catalogue's folder, unless absolute.
  const QString path = QString::fromStdString(*file);
  // `from` is not null here, because Find sets it whenever it returns a text.
  return QIcon(QFileInfo(path).isAbsolute() ? path : QString::fromStdString(from->Folder()) + path);
}

QKeySequence DisplayTexts::HeaderShortcut(const std::string& header) const {
  const std::string* keys = Find(MessageCatalogue::Kind::Header, {header}, "shortcut");
  // Portable text reads the same key names whatever the person's language, so one spelling in a
  // catalogue works everywhere.
  return keys ? QKeySequence(QString::fromStdString(*keys), QKeySequence::PortableText)
              : QKeySequence();
}

QString DisplayTexts::ContainerName(const std::string& container) const {
  return Or(Find(MessageCatalogue::Kind::Container, {container}, "name"),
            QString::fromStdString(container));
}

QString DisplayTexts::DialogTitle(const std::string& dialog) const {
  return Or(Find(MessageCatalogue::Kind::Dialog, {dialog}, "title"),
            QString::fromStdString(dialog));
}

QString DisplayTexts::FieldLabel(const std::string& dialog, const std::string& field) const {
  // The dialog comes first in the key, so fields of the same name in two dialogs can have
  // different labels.
  return Or(Find(MessageCatalogue::Kind::Field, {dialog, field}, "label"),
            QString::fromStdString(field));
}

QString DisplayTexts::FieldTooltip(const std::string& dialog, const std::string& field) const {
  return Or(Find(MessageCatalogue::Kind::Field, {dialog, field}, "tooltip"), {});
}

QString DisplayTexts::ButtonText(const std::string& dialog, const std::string& button,
                                 const QString& fallback) const {
  return Or(Find(MessageCatalogue::Kind::Button, {dialog, button}, "text"),
            fallback.isEmpty() ? QString::fromStdString(button) : fallback);
}

// A catalogue that failed to read is not listed here; it appears in Problems() instead.
QStringList DisplayTexts::Files() const {
  QStringList files;
  for (const Read& read : _catalogues) files << QString::fromStdString(read.file);
  return files;
}

}  // namespace kepnav::gui
