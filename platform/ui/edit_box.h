// A multi-line, read-only edit box: wraps long lines, scrolls vertically, lets the text be
// selected and copied, and hides its selection while it does not have the focus.
#pragma once

#include <QColor>
#include <QString>

#include "platform/ui/control.h"

class QPlainTextEdit;

namespace ui {

struct EditBoxLook {
    QColor text{0, 0, 0};
    QColor background{216, 216, 0};
};

class EditBox final : public Control {
  public:
    EditBox(QWidget* parent, std::string name, const Rect& rect, const QString& text,
            EditBoxLook look = {});

    QString text() const;
    QPlainTextEdit* editor() const;
    bool tab_stop() const override { return true; }
};

}  // namespace ui
