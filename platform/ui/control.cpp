// Geometry of child controls.
#include "platform/ui/control.h"

namespace ui {

Control::Control(std::string name, QWidget* widget) : name_(std::move(name)), widget_(widget) {}

Rect Control::rect() const {
    if (!widget_) return {};
    const QRect g = widget_->geometry();
    // `Rect` is filled as left, top, width, height, the order `set_rect` reads back.
    return Rect{g.x(), g.y(), g.width(), g.height()};
}

void Control::set_rect(const Rect& r) {
    // Negative sizes are clamped to zero before they reach Qt.
    if (widget_) widget_->setGeometry(r.left, r.top, std::max(0, r.width), std::max(0, r.height));
}

}  // namespace ui
