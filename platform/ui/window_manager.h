// What the X11 window manager and window lists are asked and told about a top-level window: the
// frame the manager will put around it, learned before the window is first shown so that its
// outer size and corner are right from its first appearance, and the desktop file it belongs to.
// Elsewhere than on X11 both do nothing.
#pragma once

#include <QMargins>
#include <QString>
#include <chrono>
#include <optional>

class QWindow;

namespace ui {

// Asks the window manager which frame it gives an ordinary top-level window, and waits at most
// `limit` for the answer. Nothing when the platform is not X11, no window manager runs, or it does
// not answer in time.
std::optional<QMargins> announced_frame(std::chrono::milliseconds limit);

// Names the desktop file (without ".desktop") on the native `window`, in the properties window
// lists of KDE and GNOME match against installed desktop files.
void name_desktop_file(QWindow& window, const QString& desktop_file_name);

}  // namespace ui
