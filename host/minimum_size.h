// The main window's minimum-size rule, run on every size change of the window.
#pragma once

#include "platform/ui/control.h"
#include "platform/ui/window.h"

namespace host {

// Snaps a window narrower than 500 or lower than 380 (outer size) back to 655 by 412, keeping its
// top-left corner, then lays the browser box at 0, -40 with the window's outer width and height.
// The size writes raise the size-changed event again, so the rule re-enters itself.
void apply_minimum_size(ui::Window& window, ui::Control& browser);

}  // namespace host
