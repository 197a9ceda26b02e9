// A multi-line, read-only edit box: wraps long lines, scrolls vertically, lets the text be
// selected and copied, and hides its selection while it does not have the focus.
#pragma once

#include <QColor>
#include <QString>

#include <cstddef>

#include "platform/ui/control.h"
#include "platform/ui/menu.h"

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

    // Items shown below the box's own (copy, select all) in its context menu.
    void set_menu_additions(MenuSource source);
    // Selects `length` characters from `start` and scrolls them into view.
    void select(std::size_t start, std::size_t length);
    // Where the selection begins, or the caret when nothing is selected.
    std::size_t selection_start() const;
    // The selection's length; 0 when there is only the caret.
    std::size_t selection_length() const;
    // Marks `length` characters from `start` in colours of their own, whether or not the box has
    // the focus, and scrolls them into view; the selection stays as it is. One mark at a time.
    void mark(std::size_t start, std::size_t length, const QColor& background, const QColor& text);
    void clear_mark();
    bool tab_stop() const override { return true; }
};

}  // namespace ui
