// Modal message boxes through Qt's standard dialog.
#include "platform/ui/message_box.h"

#include <QMessageBox>

namespace ui {

void show_error(const QString& caption, const QString& text) {
    QMessageBox::critical(nullptr, caption, text);
}

}  // namespace ui
