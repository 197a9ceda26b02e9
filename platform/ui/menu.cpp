// Filling Qt menus from menu items.
#include "platform/ui/menu.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPoint>
#include <QTimer>

namespace ui {

namespace {

// `context` outlives the menu (its parent widget): an action runs only while it exists.
void add_items(QMenu& menu, const std::vector<MenuItem>& items, QObject* context) {
    for (const MenuItem& item : items) {
        if (item.text.isEmpty()) {
            menu.addSeparator();
            continue;
        }
        if (!item.submenu.empty()) {
            QMenu* sub = menu.addMenu(item.text);
            sub->setEnabled(item.enabled);
            add_items(*sub, item.submenu, context);
            continue;
        }
        QAction* action = menu.addAction(item.text);
        action->setEnabled(item.enabled);
        action->setCheckable(item.checkable);
        action->setChecked(item.checked);
        if (!item.action) continue;
        // The action runs once the menu has finished with the key or click that chose it, from
        // the event loop: an action may wait in event processing of its own (a file dialog, a
        // save), during which the closed menu is deleted; inside the menu's own event handler
        // that would pull the menu from under it.
        QObject::connect(action, &QAction::triggered, context,
                         [context, run = item.action] { QTimer::singleShot(0, context, run); });
    }
}

}  // namespace

void add_menu_items(QMenu& menu, const std::vector<MenuItem>& items) {
    QObject* context = menu.parentWidget();
    add_items(menu, items, context ? context : QCoreApplication::instance());
}

void pop_up_menu(QMenu* menu, const std::vector<MenuItem>& items, QPoint global) {
    add_menu_items(*menu, items);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(global);
}

}  // namespace ui
