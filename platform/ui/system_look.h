// The desktop's shared look: the button-face colour and the default GUI font.
#pragma once

#include <QColor>
#include <QFont>

namespace ui {

QColor button_face_colour();
QFont default_gui_font();

}  // namespace ui
