// Top-level windows: outer geometry over Qt's client geometry, the event model, focus memory.
#include "platform/ui/window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPalette>
#include <QScreen>
#include <QShortcut>
#include <QWindow>

#include "platform/ui/session.h"
#include "platform/ui/system_look.h"
#include "platform/ui/window_manager.h"
#include "platform/ui/window_widget.h"

namespace ui {

std::optional<Rect> centred_on_primary_screen(int width, int height) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return std::nullopt;
    const QRect area = screen->geometry();
    return centred(area.width(), area.height(), width, height);
}

// ---- the widget ----

WindowWidget::WindowWidget(Window& owner, bool escape_closes)
    : owner_(owner), escape_closes_(escape_closes) {}

bool WindowWidget::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate) owner_.widget_activated();
    if (event->type() == QEvent::WindowDeactivate) owner_.widget_deactivated();
    return handled;
}

void WindowWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    owner_.widget_resized();
}

void WindowWidget::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) owner_.widget_state_changed();
}

void WindowWidget::closeEvent(QCloseEvent* event) {
    if (owner_.widget_close_requested()) {
        event->accept();
    } else {
        event->ignore();
    }
}

void WindowWidget::keyPressEvent(QKeyEvent* event) {
    // Keys reach the window only when the focused control did not claim them.
    if (escape_closes_ && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---- the window ----

Window::Window(Session& session, const WindowSettings& settings)
    : session_(session), frame_(settings.frame) {
    widget_ = new WindowWidget(*this, settings.escape == EscapeKey::kCloses);
    widget_->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                            Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    set_caption(settings.caption);
    widget_->setWindowIcon(settings.icon);
    QPalette palette = widget_->palette();
    palette.setColor(QPalette::Window, button_face_colour());
    widget_->setPalette(palette);
    widget_->setAutoFillBackground(true);
    widget_->setFont(default_gui_font());
    // Window managers frame a window only once it is mapped; the frame they will give it is
    // asked ahead, so that the outer size and corner hold from the first appearance.
    announced_frame_ = session_.window_manager_frame();
    widget_->winId();
    if (QWindow* native = widget_->windowHandle()) {
        name_desktop_file(*native, QGuiApplication::desktopFileName());
    }
    session_.window_created(*this);
    set_rect(settings.rect);
    fixed_size_ = QSize(settings.rect.width, settings.rect.height);
    reported_size_ = QSize(width(), height());
}

Window::~Window() {
    if (!destroyed_) {
        destroyed_ = true;
        session_.window_destroyed(*this);
    }
    delete widget_.data();
}

QWidget* Window::widget() const {
    return destroyed_ ? nullptr : widget_.data();
}
QWidget* Window::content_widget() const {
    return widget_.data();
}

QMargins Window::frame_margins() const {
    if (!widget_ || !widget_->windowHandle()) return {};
    // Qt knows the frame only once the window manager has framed the shown window, and while
    // it reframes a new window Qt may briefly report a frame narrower than the window itself.
    const QMargins framed = widget_->windowHandle()->frameMargins();
    const bool known = !framed.isNull() && framed.left() >= 0 && framed.top() >= 0 &&
                       framed.right() >= 0 && framed.bottom() >= 0;
    return known ? framed : announced_frame_;
}

Rect Window::rect() const {
    if (!widget_) return {};
    const QRect client = widget_->geometry();
    const QMargins m = frame_margins();
    return Rect{client.x() - m.left(), client.y() - m.top(), client.width() + m.left() + m.right(),
                client.height() + m.top() + m.bottom()};
}

void Window::set_rect(const Rect& r) {
    if (!widget_) return;
    const QMargins m = frame_margins();
    const int client_width = std::max(0, r.width - m.left() - m.right());
    const int client_height = std::max(0, r.height - m.top() - m.bottom());
    widget_->setGeometry(r.left + m.left(), r.top + m.top(), client_width, client_height);
    if (!is_maximised() && !is_minimised()) fixed_size_ = QSize(width(), height());
    // A hidden window gets Qt's resize event only when shown: docked controls and the size-changed
    // event follow every write at once.
    lay_out_docked_controls();
    report_size_if_changed();
}

void Window::raise_created() {
    if (created_ && exists()) created_();
}

void Window::raise_size_changed() {
    if (!exists()) return;
    reported_size_ = QSize(width(), height());
    if (size_changed_) size_changed_();
}

void Window::report_size_if_changed() {
    if (!exists()) return;
    const QSize now(width(), height());
    if (now == reported_size_) return;
    raise_size_changed();
}

void Window::lay_out_docked_controls() {
    if (!widget_) return;
    const QSize client = widget_->size();
    for (const auto& control : controls_) control->parent_resized(client);
}

void Window::adopt(std::unique_ptr<Control> control) {
    if (QWidget* w = control->widget()) {
        w->lower();
        w->show();
    }
    control->parent_resized(widget_ ? widget_->size() : QSize());
    controls_.push_back(std::move(control));
}

Control* Window::control(std::string_view name) const {
    for (const auto& control : controls_) {
        if (control->name() == name) return control.get();
    }
    return nullptr;
}

void Window::show_and_activate() {
    if (!exists()) return;
    const Rect outer = rect();
    const QMargins expected_frame = frame_margins();
    widget_->show();
    // A window that draws its own frame (Qt's decoration on Wayland) learns the frame's size only
    // as it is shown, before anything is drawn: the outer rectangle set before then is put back
    // around the known frame, so that the first picture already has it.
    if (frame_margins() != expected_frame) set_rect(outer);
    widget_->raise();
    widget_->activateWindow();
}

void Window::bring_forward() {
    if (!exists()) return;
    if (is_minimised()) widget_->setWindowState(widget_->windowState() & ~Qt::WindowMinimized);
    show_and_activate();
}

bool Window::is_minimised() const {
    return exists() && widget_->isMinimized();
}
bool Window::is_maximised() const {
    return exists() && widget_->isMaximized();
}

void Window::set_caption(const QString& caption) {
    // An empty title would make the platform show the program's name instead; a blank shows
    // nothing.
    if (widget_) widget_->setWindowTitle(caption.isEmpty() ? QStringLiteral(" ") : caption);
}

QString Window::caption() const {
    return widget_ ? widget_->windowTitle().trimmed() : QString();
}

void Window::add_shortcut(const QKeySequence& keys, std::function<void()> handler) {
    if (!exists()) return;
    auto* shortcut = new QShortcut(keys, widget_.data());
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, widget_.data(), std::move(handler));
}

void Window::request_close() {
    if (exists()) widget_->close();
}

void Window::widget_resized() {
    lay_out_docked_controls();
    if (frame_ == FrameStyle::kFixed && !is_maximised() && !is_minimised() &&
        QSize(width(), height()) != fixed_size_) {
        // A fixed frame cannot be dragged to another size: put the size back.
        Rect r = rect();
        r.width = fixed_size_.width();
        r.height = fixed_size_.height();
        set_rect(r);
        return;
    }
    report_size_if_changed();
}

void Window::widget_state_changed() {
    // Maximising, minimising and restoring are size changes even when the outer size stays.
    if (exists()) raise_size_changed();
}

bool Window::widget_close_requested() {
    if (destroyed_) return true;
    if (close_ && close_() == CloseDecision::kKeepOpen) return false;
    destroyed_ = true;
    session_.window_destroyed(*this);
    widget_->deleteLater();
    return true;
}

void Window::widget_activated() {
    // The focus goes back to the control that had it, or else to the last tab stop created.
    QWidget* target = nullptr;
    if (remembered_focus_ && remembered_focus_->isVisible() && remembered_focus_->isEnabled()) {
        target = remembered_focus_;
    } else {
        for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
            QWidget* w = (*it)->widget();
            if ((*it)->tab_stop() && w && w->isVisible() && w->isEnabled()) {
                target = w;
                break;
            }
        }
    }
    if (target) target->setFocus(Qt::ActiveWindowFocusReason);
}

void Window::widget_deactivated() {
    if (widget_ && widget_->focusWidget()) remembered_focus_ = widget_->focusWidget();
}

}  // namespace ui
