// Context menu items that an owner adds to a control's menu: built afresh each time the menu
// opens, so that their texts and states follow what the owner is doing.
#pragma once

#include <QString>
#include <functional>
#include <vector>

class QMenu;
class QPoint;

namespace ui {

struct MenuItem {
    QString text = {};  // empty: a separator
    std::function<void()> action = {};
    bool enabled = true;
    bool checkable = false;
    bool checked = false;
    std::vector<MenuItem> submenu = {};  // when not empty, the item opens these
};

using MenuSource = std::function<std::vector<MenuItem>()>;

// Appends `items` to `menu`; each item's action runs when it is chosen, from the event loop once
// the menu has finished handling the choice, while the menu's parent widget (if any) exists.
void add_menu_items(QMenu& menu, const std::vector<MenuItem>& items);

// Appends `items` to `menu` (made for this one showing) and pops it up at `global`; the menu
// deletes itself when it closes.
void pop_up_menu(QMenu* menu, const std::vector<MenuItem>& items, QPoint global);

}  // namespace ui
