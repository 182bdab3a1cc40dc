#include "MenuBuilder.h"

#include "DisplayTexts.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace kepnav::gui {

QString StarterText(const std::string& starter) {
  std::string name = starter;
  if (name.size() > 3 && name.compare(name.size() - 3, 3, "Str") == 0) name.resize(name.size() - 3);
  QString text;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const bool wordStarts = i > 0 && std::isupper(static_cast<unsigned char>(name[i])) &&
                            std::islower(static_cast<unsigned char>(name[i - 1]));
    if (wordStarts) text += ' ';
    text += QChar(name[i]);
  }
  return text;
}

namespace {

/// What is being built: the menus open at each depth, and the toolbar of the top container (a
/// starter nested deeper sits in it under a button with the nested container's menu).
struct Building {
  QMainWindow& window;
  QMenu* before;
  const std::function<void(const std::string&)>& clicked;
  const DisplayTexts& texts;
  std::vector<QMenu*> menus;
  QToolBar* toolbar = nullptr;
  QMenu* loose = nullptr;  // for starters and separators outside any container
  QToolBar* looseBar = nullptr;
  BuiltMenus built = {};
};

void AddTop(Building& b, const QString& name, const QString& title, QMenu*& menu, QToolBar*& bar) {
  menu = new QMenu(title, &b.window);
  menu->setObjectName(name + "Menu");
  b.window.menuBar()->insertMenu(b.before ? b.before->menuAction() : nullptr, menu);
  bar = b.window.addToolBar(title);
  bar->setObjectName(name);
  // Icons with their names (a person learns the icons from the names), the name under its icon so
  // that a button is hardly wider than its name alone and the toolbars still fit the window.
  bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  b.built.menus.push_back(menu);
  b.built.toolbars.push_back(bar);
}

/// Adds an entry whose container is the last menu open (`depth` counts from the top container).
void AddEntry(Building& b, const KEPMenuEntry& e, std::size_t depth) {
  QMenu* menu = b.menus.back();
  const bool onToolbar = depth == 1 && b.toolbar;
  if (e.kind == "container") {
    const QString title = b.texts.ContainerName(e.name);
    QMenu* sub = menu->addMenu(title);
    sub->setObjectName(QString::fromStdString(e.name) + "Menu");
    if (onToolbar) {
      auto* button = new QToolButton(b.toolbar);
      button->setText(title);
      button->setMenu(sub);
      button->setPopupMode(QToolButton::InstantPopup);
      b.toolbar->addWidget(button);
    }
    b.menus.push_back(sub);
  } else if (e.kind == "separator") {
    menu->addSeparator();
    if (onToolbar) b.toolbar->addSeparator();
  } else {
    const std::string starter = e.name;
    auto* action = new QAction(b.texts.HeaderName(e.command, StarterText(starter)), &b.window);
    action->setObjectName(QString::fromStdString(starter));
    action->setIcon(b.texts.HeaderIcon(e.command));
    action->setShortcut(b.texts.HeaderShortcut(e.command));
    const QString description = b.texts.HeaderDescription(e.command);
    QString tip = description.isEmpty() ? action->text() : description;
    if (!action->shortcut().isEmpty())
      tip += " (" + action->shortcut().toString(QKeySequence::NativeText) + ")";
    action->setToolTip(tip);
    action->setStatusTip(description);
    const auto& clicked = b.clicked;
    QObject::connect(action, &QAction::triggered, &b.window,
                     [clicked, starter] { clicked(starter); });
    menu->addAction(action);
    if (onToolbar) b.toolbar->addAction(action);
  }
}

}  // namespace

BuiltMenus BuildMenus(QMainWindow& window, const std::vector<KEPMenuEntry>& entries, QMenu* before,
                      const std::function<void(const std::string&)>& clicked,
                      const DisplayTexts* texts) {
  const DisplayTexts identifiers;
  Building b{window, before, clicked, texts ? *texts : identifiers, {}};
  for (const KEPMenuEntry& e : entries) {
    const auto depth = static_cast<std::size_t>(e.depth);
    b.menus.resize(std::min(b.menus.size(), depth));
    if (depth == 0 && e.kind == "container") {
      QMenu* menu = nullptr;
      AddTop(b, QString::fromStdString(e.name), b.texts.ContainerName(e.name), menu, b.toolbar);
      b.menus.push_back(menu);
    } else if (depth == 0) {
      // A starter or separator at the top of the tree, outside any container: in a menu and a
      // toolbar of their own, made when the first one comes.
      if (!b.loose) AddTop(b, "Commands", QObject::tr("Commands"), b.loose, b.looseBar);
      b.menus = {b.loose};
      b.toolbar = b.looseBar;
      AddEntry(b, e, 1);
      b.menus.clear();
    } else if (!b.menus.empty()) {
      AddEntry(b, e, depth);
    }
  }
  return b.built;
}

}  // namespace kepnav::gui
