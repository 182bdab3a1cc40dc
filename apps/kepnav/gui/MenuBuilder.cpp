#include "MenuBuilder.h"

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

void BuildMenus(QMainWindow& window, const std::vector<KEPMenuEntry>& entries, QMenu* before,
                const std::function<void(const std::string&)>& clicked) {
  // The menus open at each depth, and the toolbar of the top container: a starter nested deeper
  // sits in its toolbar under a button with the nested container's menu.
  std::vector<QMenu*> menus;
  QToolBar* toolbar = nullptr;
  for (const KEPMenuEntry& e : entries) {
    const auto depth = static_cast<std::size_t>(e.depth);
    menus.resize(std::min(menus.size(), depth));
    if (e.kind == "container") {
      const QString title = QString::fromStdString(e.name);
      if (depth == 0) {
        auto* menu = new QMenu(title, &window);
        menu->setObjectName(title + "Menu");
        window.menuBar()->insertMenu(before ? before->menuAction() : nullptr, menu);
        toolbar = window.addToolBar(title);
        toolbar->setObjectName(title);
        menus.push_back(menu);
      } else if (!menus.empty()) {
        QMenu* sub = menus.back()->addMenu(title);
        sub->setObjectName(title + "Menu");
        if (depth == 1 && toolbar) {
          auto* button = new QToolButton(toolbar);
          button->setText(title);
          button->setMenu(sub);
          button->setPopupMode(QToolButton::InstantPopup);
          toolbar->addWidget(button);
        }
        menus.push_back(sub);
      }
    } else if (e.kind == "separator") {
      if (!menus.empty()) menus.back()->addSeparator();
      if (depth == 1 && toolbar) toolbar->addSeparator();
    } else if (!menus.empty()) {
      const std::string starter = e.name;
      auto* action = new QAction(StarterText(starter), &window);
      action->setObjectName(QString::fromStdString(starter));
      action->setToolTip(QString::fromStdString(starter + " -> " + e.command));
      QObject::connect(action, &QAction::triggered, &window,
                       [clicked, starter] { clicked(starter); });
      menus.back()->addAction(action);
      if (depth == 1 && toolbar) toolbar->addAction(action);
    }
  }
}

}  // namespace kepnav::gui
