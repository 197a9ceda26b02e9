// The desktop's shared look, taken from the application's palette and font.
#include "platform/ui/system_look.h"

#include <QApplication>
#include <QPalette>

namespace ui {

QColor button_face_colour() {
    return QApplication::palette().color(QPalette::Active, QPalette::Button);
}

QFont default_gui_font() {
    return QApplication::font();
}

}  // namespace ui
