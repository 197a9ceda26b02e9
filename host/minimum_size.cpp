// The minimum-size rule.
#include "host/minimum_size.h"

#include "host/main_window_layout.h"

namespace host {

void apply_minimum_size(ui::Window& window, ui::Control& browser) {
    if (!window.exists()) return;
    // The height is only looked at when the width is large enough.
    if (window.width() < layout::kMinimumWidth || window.height() < layout::kMinimumHeight) {
        window.set_width(layout::kResetWidth);
        window.set_height(layout::kResetHeight);
    }
    browser.set_left(0);
    browser.set_top(layout::kBrowserTop);
    browser.set_width(window.width());
    browser.set_height(window.height());
}

}  // namespace host
