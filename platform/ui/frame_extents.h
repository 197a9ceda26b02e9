// The frame a window manager will put around a window, learned before the window is first shown,
// so that its outer size and corner are right from its first appearance.
#pragma once

#include <QMargins>
#include <chrono>
#include <optional>

namespace ui {

// Asks the window manager which frame it gives an ordinary top-level window, and waits at most
// `limit` for the answer. Nothing when the platform is not X11, no window manager runs, or it does
// not answer in time.
std::optional<QMargins> announced_frame(std::chrono::milliseconds limit);

}  // namespace ui
