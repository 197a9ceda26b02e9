// Modal message boxes.
#pragma once

#include <QString>

namespace ui {

// Shows an error message box and returns when the user has dismissed it.
void show_error(const QString& caption, const QString& text);

}  // namespace ui
