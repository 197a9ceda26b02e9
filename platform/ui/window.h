// A top-level window: outer geometry as four properties, named child controls, and the events
// created, size changed and close requested, each a handler that takes no arguments.
#pragma once

#include <QIcon>
#include <QKeySequence>
#include <QMargins>
#include <QPointer>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/ui/control.h"
#include "platform/ui/rect.h"

namespace ui {

class Session;
class WindowWidget;

enum class FrameStyle { kSizeable, kFixed };
enum class CloseDecision { kClose, kKeepOpen };
enum class EscapeKey { kIgnored, kCloses };

// Where a window of the given outer size stands centred on the primary screen; nothing when the
// system has no screen.
std::optional<Rect> centred_on_primary_screen(int width, int height);

struct WindowSettings {
    QString caption = {};
    Rect rect;  // outer rectangle the window is created with
    FrameStyle frame = FrameStyle::kSizeable;
    EscapeKey escape = EscapeKey::kIgnored;
    QIcon icon = {};
};

class Window : public OuterGeometry<Window> {
  public:
    // Creates the window hidden, with its frame, caption-bar buttons, caption, background and icon.
    Window(Session& session, const WindowSettings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // False once the window has been closed (destroyed).
    bool exists() const { return !destroyed_; }
    QWidget* widget() const;

    // ---- geometry: the outer rectangle; left(), top(), width(), height() and their setters
    // come from OuterGeometry, and a write keeps the other three values. A size write raises the
    // size-changed event before it returns when the size changed.
    Rect rect() const;

    // The caption bar's text; an empty one shows nothing there.
    void set_caption(const QString& caption);
    QString caption() const;

    // ---- events ----
    void on_created(std::function<void()> handler) { created_ = std::move(handler); }
    void on_size_changed(std::function<void()> handler) { size_changed_ = std::move(handler); }
    void on_close_requested(std::function<CloseDecision()> handler) { close_ = std::move(handler); }
    void raise_created();
    void raise_size_changed();
    // Runs `handler` when `keys` are pressed anywhere in the window.
    void add_shortcut(const QKeySequence& keys, std::function<void()> handler);

    // ---- controls, in creation order; each new one is stacked beneath the ones before ----
    template <class C, class... Args>
    C& add_control(Args&&... args) {
        auto control = std::make_unique<C>(content_widget(), std::forward<Args>(args)...);
        C& added = *control;
        adopt(std::move(control));
        return added;
    }
    Control* control(std::string_view name) const;
    template <class C>
    C* control_as(std::string_view name) const {
        return dynamic_cast<C*>(control(name));
    }

    // ---- showing and closing ----
    // Shows the window with the outer rectangle set before, its frame counted whether the window
    // manager draws it (X11) or the window itself (Qt's decoration on Wayland).
    void show_and_activate();
    // Makes the window the active one, restoring it first when it is minimised.
    void bring_forward();
    bool is_minimised() const;
    bool is_maximised() const;
    // A close request, as from the close button: runs the close handler and closes unless it
    // decides to keep the window open.
    void request_close();

  private:
    friend class WindowWidget;
    friend class OuterGeometry<Window>;
    QWidget* content_widget() const;
    void adopt(std::unique_ptr<Control> control);
    QMargins frame_margins() const;
    void set_rect(const Rect& rect);
    void report_size_if_changed();
    void lay_out_docked_controls();
    // Called by the widget.
    void widget_resized();
    void widget_state_changed();
    bool widget_close_requested();
    void widget_activated();
    void widget_deactivated();

    Session& session_;
    FrameStyle frame_;
    QPointer<WindowWidget> widget_;
    std::vector<std::unique_ptr<Control>> controls_;
    std::function<void()> created_;
    std::function<void()> size_changed_;
    std::function<CloseDecision()> close_;
    QSize reported_size_;
    QSize fixed_size_;  // the size a fixed frame keeps while the window is neither maximised nor
                        // minimised
    QPointer<QWidget> remembered_focus_;
    QMargins announced_frame_;  // the window manager's frame, told before the first show
    bool destroyed_ = false;
};

}  // namespace ui
