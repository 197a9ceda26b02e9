// Painting on the pool's threads.
#include "platform/player/render/parallel_painting.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <map>
#include <memory>

namespace player {

int painting_threads() {
    const QThreadPool* pool = QThreadPool::globalInstance();
    return pool == nullptr ? 1 : std::max(1, pool->maxThreadCount());
}

void paint_in_parallel(std::size_t count, int threads,
                       const std::function<void(std::size_t)>& paint) {
    QThreadPool* pool = QThreadPool::globalInstance();
    if (count == 0) return;
    if (pool == nullptr || pool->contains(QThread::currentThread())) {
        for (std::size_t i = 0; i < count; ++i) paint(i);
        return;
    }
    // Shared with the workers, which may outlive this call: one that starts after every index
    // was taken finds nothing left and ends without calling `paint`.
    struct Work {
        std::function<void(std::size_t)> paint;
        std::size_t count;
        std::atomic<std::size_t> next{0};
        std::atomic<std::size_t> finished{0};
        QSemaphore all_done;
    };
    auto work = std::make_shared<Work>();
    work->paint = paint;
    work->count = count;
    auto worker = [work] {
        for (std::size_t i = work->next++; i < work->count; i = work->next++) {
            work->paint(i);
            if (++work->finished == work->count) work->all_done.release();
        }
    };
    // The first worker must find a free thread at once, or the pool is taken by other work and
    // this thread paints alone; more workers join as threads come free.
    if (!pool->tryStart(worker)) {
        for (std::size_t i = 0; i < count; ++i) paint(i);
        return;
    }
    const std::size_t workers = std::min(count, std::size_t(std::max(threads, 1)));
    for (std::size_t w = 1; w < workers; ++w) pool->start(worker);
    work->all_done.acquire();
}

std::vector<std::vector<std::size_t>> costliest_first(std::span<const double> costs,
                                                      std::span<const std::size_t> groups) {
    struct Group {
        double cost = 0;
        std::vector<std::size_t> jobs;
    };
    std::map<std::size_t, Group> by_key;
    for (std::size_t job = 0; job < costs.size(); ++job) {
        Group& group = by_key[groups[job]];
        group.cost += costs[job];
        group.jobs.push_back(job);
    }
    std::vector<Group*> order;
    for (auto& [key, group] : by_key) order.push_back(&group);
    std::stable_sort(order.begin(), order.end(),
                     [](const Group* a, const Group* b) { return a->cost > b->cost; });
    std::vector<std::vector<std::size_t>> out;
    for (Group* group : order) out.push_back(std::move(group->jobs));
    return out;
}

}  // namespace player
