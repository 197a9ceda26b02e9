// Painting in one pool task.
#include "platform/player/render/serial_painting.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

namespace player {

// Captures are by reference; waiting on `done` keeps `work` and `done` alive until the pool task
// finishes.
void paint_serially(const std::function<void()>& work) {
    QThreadPool* pool = QThreadPool::globalInstance();
    // A pool thread already fills serially in Qt's raster engine, and without a pool no other
    // thread exists, so the work runs here.
    if (pool == nullptr || pool->contains(QThread::currentThread())) {
        work();
        return;
    }
    QSemaphore done;
    if (!pool->tryStart([&] {
            work();
            done.release();
        })) {
        // No pool thread is free, so the work runs here instead of queueing behind other tasks.
        work();
        return;
    }
    done.acquire();
}

}  // namespace player
