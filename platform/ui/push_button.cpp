// Push buttons: never the default button, the default GUI font, a clicked event.
#include "platform/ui/push_button.h"

#include "platform/ui/system_look.h"

namespace ui {

namespace {
QPushButton* make_button(QWidget* parent, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    // Neither default nor auto-default, so Enter pressed elsewhere in the window does not click
    // this button.
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setFont(default_gui_font());
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}
}  // namespace

PushButton::PushButton(QWidget* parent, std::string name, const Rect& rect, const QString& caption)
    : Control(std::move(name), make_button(parent, caption)) {
    set_rect(rect);
    // The handler is looked up at each click, so on_clicked may be set at any time; with the
    // widget as context, the connection goes when the widget does.
    QObject::connect(static_cast<QPushButton*>(widget()), &QPushButton::clicked, widget(), [this] {
        if (clicked_) clicked_();
    });
}

QString PushButton::caption() const {
    auto* button = static_cast<QPushButton*>(widget());
    // An empty text when no widget is attached.
    return button ? button->text() : QString();
}

}  // namespace ui
