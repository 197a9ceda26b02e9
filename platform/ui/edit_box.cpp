// Read-only multi-line edit boxes.
#include "platform/ui/edit_box.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>

#include "platform/ui/system_look.h"

namespace ui {

namespace {
// Builds a read-only, wrapped viewer with a permanent vertical scrollbar. Its text is selectable
// by mouse and keyboard, and Tab moves the focus on instead of typing.
QPlainTextEdit* make_editor(QWidget* parent, const QString& text, const EditBoxLook& look) {
    auto* editor = new QPlainTextEdit(parent);
    editor->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    editor->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    editor->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    editor->setReadOnly(true);
    editor->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    editor->setFont(default_gui_font());
    editor->setFocusPolicy(Qt::StrongFocus);
    editor->setTabChangesFocus(true);
    QPalette palette = editor->palette();
    // Every colour group gets the same base and text colours, so the box keeps its look when
    // inactive or disabled.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, look.background);
        palette.setColor(group, QPalette::Text, look.text);
    }
    // Without the focus the selection is drawn like the rest of the text: hidden.
    palette.setColor(QPalette::Inactive, QPalette::Highlight, look.background);
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, look.text);
    editor->setPalette(palette);
    editor->setPlainText(text);
    // The caret and scrollbar go back to the start, so a long text opens at its top.
    editor->moveCursor(QTextCursor::Start);
    editor->verticalScrollBar()->setValue(0);
    return editor;
}
}  // namespace

EditBox::EditBox(QWidget* parent, std::string name, const Rect& rect, const QString& text,
                 EditBoxLook look)
    : Control(std::move(name), make_editor(parent, text, look)) {
    set_rect(rect);
}

QPlainTextEdit* EditBox::editor() const {
    // The cast holds because the widget given to `Control` is the editor from `make_editor`.
    // `widget()` turns null after destruction, which each caller checks.
    return static_cast<QPlainTextEdit*>(widget());
}

QString EditBox::text() const {
    return editor() ? editor()->toPlainText() : QString();
}

void EditBox::set_menu_additions(MenuSource source) {
    QPlainTextEdit* box = editor();
    if (!box) return;
    box->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(box, &QWidget::customContextMenuRequested, box,
                     [box, source = std::move(source)](const QPoint& at) {
                         // The box's own items first, as the plain box offers them.
                         QMenu* menu = box->createStandardContextMenu(at);
                         menu->addSeparator();
                         // Mapped from the viewport, because a scroll area reports the
                         // context-menu position in viewport coordinates.
                         pop_up_menu(menu, source(), box->viewport()->mapToGlobal(at));
                     });
}

void EditBox::select(std::size_t start, std::size_t length) {
    QPlainTextEdit* box = editor();
    if (!box) return;
    QTextCursor cursor = box->textCursor();
    // The anchor is at `start` and the position at `start + length`, so the selection runs
    // forward. For example, `select(4, 3)` covers offsets 4 to 7.
    cursor.setPosition(int(start));
    cursor.setPosition(int(start + length), QTextCursor::KeepAnchor);
    box->setTextCursor(cursor);
    box->ensureCursorVisible();
}

std::size_t EditBox::selection_start() const {
    QPlainTextEdit* box = editor();
    return box ? std::size_t(box->textCursor().selectionStart()) : 0;
}

std::size_t EditBox::selection_length() const {
    QPlainTextEdit* box = editor();
    if (!box) return 0;
    const QTextCursor cursor = box->textCursor();
    // `selectionStart` is never past `selectionEnd`, whichever way the user dragged. The length is
    // therefore never negative, and it is 0 when nothing is selected.
    return std::size_t(cursor.selectionEnd() - cursor.selectionStart());
}

void EditBox::mark(std::size_t start, std::size_t length, const QColor& background,
                   const QColor& text) {
    QPlainTextEdit* box = editor();
    if (!box) return;
    QTextEdit::ExtraSelection marked;
    marked.cursor = QTextCursor(box->document());
    marked.cursor.setPosition(int(start));
    marked.cursor.setPosition(int(start + length), QTextCursor::KeepAnchor);
    marked.format.setBackground(background);
    marked.format.setForeground(text);
    // Replaces any earlier mark, so only one is shown. The extra selection is drawn apart from the
    // user's selection and leaves the caret untouched.
    box->setExtraSelections({marked});
    // Scrolled line by line, since moving the caret there would lose the selection.
    QTextCursor at(box->document());
    at.setPosition(int(start));
    QScrollBar* bar = box->verticalScrollBar();
    const int height = box->viewport()->height();
    // Moves the scrollbar one step at a time and rechecks where the mark's start lies after each
    // step. It stops once the start is visible or the bar reaches an end, and it never runs more
    // steps than the bar's range. For example, a range of 0–50 allows at most 51 passes.
    for (int line = bar->minimum(); line <= bar->maximum(); ++line) {
        const QRect place = box->cursorRect(at);
        if (place.top() < 0 && bar->value() > bar->minimum()) {
            bar->setValue(bar->value() - 1);
        } else if (place.bottom() > height && bar->value() < bar->maximum()) {
            bar->setValue(bar->value() + 1);
        } else {
            break;
        }
    }
}

void EditBox::clear_mark() {
    // Clearing every extra selection removes the mark but keeps the scroll position and the user's
    // selection.
    if (QPlainTextEdit* box = editor()) box->setExtraSelections({});
}

}  // namespace ui
