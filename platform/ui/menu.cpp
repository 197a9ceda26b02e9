// Filling Qt menus from menu items.
#include "platform/ui/menu.h"

#include <QAction>
#include <QMenu>
#include <QPoint>

namespace ui {

void add_menu_items(QMenu& menu, const std::vector<MenuItem>& items) {
    for (const MenuItem& item : items) {
        if (item.text.isEmpty()) {
            menu.addSeparator();
            continue;
        }
        if (!item.submenu.empty()) {
            QMenu* sub = menu.addMenu(item.text);
            sub->setEnabled(item.enabled);
            add_menu_items(*sub, item.submenu);
            continue;
        }
        QAction* action = menu.addAction(item.text);
        action->setEnabled(item.enabled);
        action->setCheckable(item.checkable);
        action->setChecked(item.checked);
        if (item.action) QObject::connect(action, &QAction::triggered, &menu, item.action);
    }
}

void pop_up_menu(QMenu* menu, const std::vector<MenuItem>& items, QPoint global) {
    add_menu_items(*menu, items);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(global);
}

}  // namespace ui
