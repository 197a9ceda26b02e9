// Event processing and the busy delay that keeps dispatching while it waits.
#include "platform/ui/event_pump.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace ui {

void process_events() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void delay_processing_events(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() <= milliseconds) process_events();
}

}  // namespace ui
