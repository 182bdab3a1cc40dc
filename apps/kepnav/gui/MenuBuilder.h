// Menus and toolbars from the command-access tree the plugins built: each container at the top of
// the tree becomes a menu and a toolbar, a container inside it a submenu, a starter an action, a
// separator a separator, all in the tree's order. What the person reads comes from the plugins'
// message catalogues (a container's name; a starter's header's name, icon, shortcut and
// description as its tooltip); the objects keep the identifiers as their names.
#pragma once

#include "KEPCmdContainer.h"

#include <QString>

#include <functional>
#include <string>
#include <vector>

class QMainWindow;
class QMenu;
class QToolBar;

namespace kepnav::gui {

class DisplayTexts;

/// "ShowPropertiesStr" -> "Show Properties": the text a person reads on a starter.
QString StarterText(const std::string& starter);

/// The menus and toolbars at the top of the window that BuildMenus made (owned by the window).
struct BuiltMenus {
  std::vector<QMenu*> menus;
  std::vector<QToolBar*> toolbars;
};

/// Adds the menus (before `before`, may be null) and toolbars of `entries` to `window`;
/// `clicked` is called with the starter's name when one is triggered. `texts` (borrowed, may be
/// null: identifiers, a starter's made readable) gives what the person reads.
BuiltMenus BuildMenus(QMainWindow& window, const std::vector<KEPMenuEntry>& entries, QMenu* before,
                      const std::function<void(const std::string&)>& clicked,
                      const DisplayTexts* texts = nullptr);

}  // namespace kepnav::gui
