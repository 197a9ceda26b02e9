// The worker is a std::thread joined before returning; it wakes the waiting thread through a
// queued call, which is safe from any thread.
#include "platform/ui/work_with_progress.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <thread>

namespace ui {

namespace {

// A short piece of work shows no dialog at all.
constexpr int kShowAfterMilliseconds = 300;
constexpr int kUpdateEveryMilliseconds = 50;
constexpr int kScale = 1000;

}  // namespace

bool WorkProgress::report(double done) {
    permille_.store(int(std::lround(std::clamp(done, 0.0, 1.0) * kScale)));
    return !cancelled();
}

void run_with_progress(QWidget* parent, const QString& label,
                       const std::function<void(WorkProgress&)>& work) {
    WorkProgress progress;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        work(progress);
        done.store(true);
        // Wakes the waiting thread: any posted event does.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
    });

    QProgressDialog dialog(label, QCoreApplication::translate("ui::WorkProgress", "取消"), 0,
                           kScale, parent);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(kShowAfterMilliseconds);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    QObject::connect(&dialog, &QProgressDialog::canceled, [&progress] { progress.cancel(); });
    QTimer updates;
    QObject::connect(&updates, &QTimer::timeout,
                     [&] { dialog.setValue(std::min(progress.permille(), kScale - 1)); });
    updates.start(kUpdateEveryMilliseconds);
    dialog.setValue(0);

    // Rounds of event processing that sleep until the next event, rather than a nested event
    // loop, which a request to end the program would leave before the worker is done.
    while (!done.load()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    worker.join();
    updates.stop();
    dialog.hide();
}

}  // namespace ui
