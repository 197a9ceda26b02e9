// Painting on the pool's threads.
#include "platform/player/render/parallel_painting.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <map>

namespace player {

int painting_threads() {
    const QThreadPool* pool = QThreadPool::globalInstance();
    return pool == nullptr ? 1 : std::max(1, pool->maxThreadCount());
}

void paint_in_parallel(std::span<const std::function<void()>> batches) {
    QThreadPool* pool = QThreadPool::globalInstance();
    if (pool == nullptr || pool->contains(QThread::currentThread())) {
        for (const auto& batch : batches) batch();
        return;
    }
    QSemaphore done;
    int handed_over = 0;
    std::vector<const std::function<void()>*> left;
    for (const auto& batch : batches) {
        const bool started = pool->tryStart([&done, &batch] {
            batch();
            done.release();
        });
        if (started) {
            ++handed_over;
        } else {
            left.push_back(&batch);
        }
    }
    for (const auto* batch : left) (*batch)();
    done.acquire(handed_over);
}

std::vector<std::vector<std::size_t>> balance(std::span<const double> costs,
                                              std::span<const std::size_t> groups,
                                              std::size_t bins) {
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
    std::vector<Group*> largest_first;
    for (auto& [key, group] : by_key) largest_first.push_back(&group);
    std::stable_sort(largest_first.begin(), largest_first.end(),
                     [](const Group* a, const Group* b) { return a->cost > b->cost; });

    std::vector<std::vector<std::size_t>> out(
        std::min(std::max<std::size_t>(bins, 1), largest_first.size()));
    std::vector<double> load(out.size(), 0);
    for (const Group* group : largest_first) {
        const auto lightest = std::min_element(load.begin(), load.end()) - load.begin();
        load[lightest] += group->cost;
        out[lightest].insert(out[lightest].end(), group->jobs.begin(), group->jobs.end());
    }
    for (auto& bin : out) std::sort(bin.begin(), bin.end());
    return out;
}

}  // namespace player
