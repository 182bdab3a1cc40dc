// Help → About: which kepnav this is, the plugin interface it takes, and what each plugin of the
// session told of itself, as `kepnav plugins` prints it.
#pragma once

#include <QString>

#include <vector>

class QWidget;

namespace kepnav {
struct PluginRecord;
}

namespace kepnav::gui {

/// The box's text: the version line, then each plugin as DescribePlugin gives it.
QString AboutText(const std::vector<PluginRecord>& plugins);
/// Shows the box over `parent` (modal: it returns once the person has closed it).
void ShowAbout(QWidget* parent, const std::vector<PluginRecord>& plugins);

}  // namespace kepnav::gui
