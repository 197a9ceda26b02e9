// ---- the frame ----
// X11 window managers publish a window's frame as _NET_FRAME_EXTENTS, normally once they have
// framed the mapped window. _NET_REQUEST_FRAME_EXTENTS asks for it on a window that is not mapped
// yet. The question is asked for a probe window of our own, never shown: asked for a Qt window,
// the manager's answer comes with a configure notice of the window's native size at that moment,
// which Qt later takes as a resize and which undoes the size the program has set since. The
// answer is read straight from the server, so Qt's own event queue is left alone.
#include "platform/ui/window_manager.h"

#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace ui {

namespace {

using Reply = std::unique_ptr<void, decltype(&std::free)>;

xcb_connection_t* x11_connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    const Reply reply(
        xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name),
            nullptr),
        &std::free);
    return reply ? static_cast<xcb_intern_atom_reply_t*>(reply.get())->atom
                 : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// The 32-bit values of a CARDINAL or ATOM property, empty when it is not set.
std::vector<std::uint32_t> property_values(xcb_connection_t* connection, xcb_window_t window,
                                           xcb_atom_t property, xcb_atom_t type) {
    const Reply reply(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, property, type, 0, 1024), nullptr),
        &std::free);
    auto* value = static_cast<xcb_get_property_reply_t*>(reply.get());
    if (!value || value->format != 32) return {};
    const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(value));
    return std::vector<std::uint32_t>(data, data + xcb_get_property_value_length(value) / 4);
}

bool manager_supports(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t feature) {
    const auto supported =
        property_values(connection, root, atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
    return std::find(supported.begin(), supported.end(), feature) != supported.end();
}

// A 1 by 1 top-level window that is never mapped, destroyed with the object.
class ProbeWindow {
  public:
    ProbeWindow(xcb_connection_t* connection, const xcb_screen_t& screen)
        : connection_(connection), id_(xcb_generate_id(connection)) {
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, id_, screen.root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen.root_visual, 0, nullptr);
    }
    ~ProbeWindow() {
        xcb_destroy_window(connection_, id_);
        xcb_flush(connection_);
    }
    ProbeWindow(const ProbeWindow&) = delete;
    ProbeWindow& operator=(const ProbeWindow&) = delete;
    xcb_window_t id() const { return id_; }

  private:
    xcb_connection_t* connection_;
    xcb_window_t id_;
};

// The display's own screen (the number after the dot in DISPLAY, as the connection was opened
// with), whose root the program's windows are made on; the first screen when DISPLAY names none.
const xcb_screen_t* display_screen(xcb_connection_t* connection) {
    int number = 0;
    char* host = nullptr;
    int display = 0;
    if (xcb_parse_display(nullptr, &host, &display, &number) == 0) number = 0;
    std::free(host);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    const xcb_screen_t* first = screens.data;
    for (int i = 0; screens.rem > 0; ++i, xcb_screen_next(&screens)) {
        if (i == number) return screens.data;
    }
    return first;
}

}  // namespace

std::optional<QMargins> announced_frame(std::chrono::milliseconds limit) {
    xcb_connection_t* connection = x11_connection();
    if (!connection) return std::nullopt;
    const xcb_screen_t* display = display_screen(connection);
    if (!display) return std::nullopt;
    const xcb_screen_t& screen = *display;
    const xcb_window_t root = screen.root;
    const xcb_atom_t request = atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = atom(connection, "_NET_FRAME_EXTENTS");
    if (!manager_supports(connection, root, request)) return std::nullopt;
    const ProbeWindow probe(connection, screen);
    const xcb_window_t id = probe.id();

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);

    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // left, right, top, bottom
        const auto values = property_values(connection, id, extents, XCB_ATOM_CARDINAL);
        if (values.size() == 4) {
            return QMargins(int(values[0]), int(values[2]), int(values[1]), int(values[3]));
        }
        if (clock.elapsed() >= limit.count()) return std::nullopt;
        QThread::msleep(2);
    }
}

// ---- the desktop file ----
// Qt tells X11 nothing of its desktop file name; KDE reads _KDE_NET_WM_DESKTOP_FILE and GNOME
// _GTK_APPLICATION_ID, and both fall back on the window class otherwise.

void name_desktop_file(QWindow& window, const QString& desktop_file_name) {
    xcb_connection_t* connection = x11_connection();
    if (!connection || desktop_file_name.isEmpty()) return;
    const QByteArray name = desktop_file_name.toUtf8();
    const xcb_atom_t utf8_string = atom(connection, "UTF8_STRING");
    for (const char* property : {"_KDE_NET_WM_DESKTOP_FILE", "_GTK_APPLICATION_ID"}) {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                            static_cast<xcb_window_t>(window.winId()), atom(connection, property),
                            utf8_string, 8, std::uint32_t(name.size()), name.constData());
    }
    xcb_flush(connection);
}

}  // namespace ui
