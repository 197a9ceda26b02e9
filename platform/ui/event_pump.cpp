// Event processing and the delay that keeps dispatching while it waits.
#include "platform/ui/event_pump.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

namespace ui {

void process_events() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void delay_processing_events(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    // Each round sleeps in the system until an event comes, the timer's at the latest, so the
    // wait costs no processor time. Rounds of event processing, unlike a nested event loop, are
    // not cut short by a request to end the program: the caller's next steps (deleting the movie
    // file) must still run.
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    for (qint64 left; (left = milliseconds - clock.elapsed()) >= 0;) {
        if (!deadline.isActive()) deadline.start(int(left) + 1);
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

}  // namespace ui
