// The trace watches the window system's expose event of the main window and the player view's
// paints; both are only hooked up when the trace is on.
#include "host/startup_trace.h"

#include <QEvent>
#include <QObject>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <set>
#include <string>

#include "platform/player/view/player_view.h"

namespace host {

namespace {

long long clock_ns(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

// Marks "mapped" at the main window's first expose, then lets go.
class ExposeWatch : public QObject {
  public:
    explicit ExposeWatch(QWindow* window) : QObject(window) { window->installEventFilter(this); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            mark_startup("mapped");
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};

}  // namespace

bool startup_trace_on() {
    static const bool on = std::getenv("KEYPIANO_STARTUP_TRACE") != nullptr;
    return on;
}

void mark_startup(const char* step) {
    if (!startup_trace_on()) return;
    std::fprintf(stderr, "keypiano-startup %s %lld %lld\n", step, clock_ns(CLOCK_REALTIME),
                 clock_ns(CLOCK_PROCESS_CPUTIME_ID));
    std::fflush(stderr);
}

void trace_startup(ui::Window& main_window, ui::BrowserBox& piano) {
    if (!startup_trace_on()) return;
    if (QWidget* widget = main_window.widget()) {
        widget->winId();  // the native window, so that its expose can be watched
        if (QWindow* native = widget->windowHandle()) new ExposeWatch(native);
    }
    auto* view = qobject_cast<player::PlayerView*>(piano.content());
    if (view == nullptr) return;
    auto seen = std::make_shared<std::set<int>>();
    QObject::connect(view, &player::PlayerView::painted, view, [seen](int root_frame) {
        if (seen->empty()) mark_startup("first-frame-painted");
        if (!seen->insert(root_frame).second) return;
        const std::string step = "frame-" + std::to_string(root_frame) + "-painted";
        mark_startup(step.c_str());
    });
}

}  // namespace host
