/*
 * Composes the About text from VersionText and DescribePlugin and shows it in a message box. The
 * box's face has a short summary line for each plugin, while the full text goes into the
 * expandable details.
 */
#include "AboutBox.h"

#include "PluginRegistrar.h"
#include "Version.h"

#include <QMessageBox>

namespace kepnav::gui {
namespace {

/// One line a plugin, for the box's face: "Sample commands 0.1.0, by KEPTQVGenericCmd: 9 headers".
QString Summary(const PluginRecord& plugin) {
  // A plugin that gave no name is listed by its path, so that its line still says which one it is.
  QString line = QString::fromStdString(plugin.name.empty() ? plugin.path : plugin.name);
  if (!plugin.version.empty()) line += " " + QString::fromStdString(plugin.version);
  if (!plugin.vendor.empty())
    line += QObject::tr(", by %1").arg(QString::fromStdString(plugin.vendor));
  const std::size_t headers = plugin.headers.size();
  // One header has its own wording; 0 takes the plural, ": 0 headers".
  return line +
         (headers == 1 ? QObject::tr(": 1 header") : QObject::tr(": %1 headers").arg(headers));
}

}  // namespace

QString AboutText(const std::vector<PluginRecord>& plugins) {
  QString text = QString::fromStdString(VersionText()) + "\n";
  for (const PluginRecord& plugin : plugins)
    text += "\n" + QString::fromStdString(DescribePlugin(plugin));
  return text;
}

void ShowAbout(QWidget* parent, const std::vector<PluginRecord>& plugins) {
  QStringList summaries;
  for (const PluginRecord& plugin : plugins) summaries << Summary(plugin);
  QMessageBox box(QMessageBox::Information, QObject::tr("About kepnav"),
                  QString::fromStdString(VersionText()), QMessageBox::Ok, parent);
  box.setObjectName("AboutBox");
  box.setInformativeText(QObject::tr("Plugins of this session:\n") + summaries.join("\n"));
  // Every field of every plugin, as `kepnav plugins` prints them.
  box.setDetailedText(AboutText(plugins));
  // Blocks in its own event loop until the box is closed, so the box can live on the stack.
  box.exec();
}

}  // namespace kepnav::gui
