// A frame's new pictures painted on several threads: how the work is split, how the batches run,
// and frames that come out the same whatever the number of threads; shapes prepared ahead.
#include "platform/player/render/parallel_painting.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <map>
#include <numeric>
#include <set>

#include "tests/platform/player/render/render_fixture.h"

namespace player {
namespace {

using namespace player::testing;

// ---- splitting the work ----

TEST(Balance, KeepsGroupsTogetherAndEvensOutTheBatches) {
    struct Case {
        const char* name;
        std::vector<double> costs;
        std::vector<std::size_t> groups;
        std::size_t bins;
        std::size_t expected_batches;
    } cases[] = {
        {"nothing to do", {}, {}, 2, 0},
        {"one job", {5}, {0}, 4, 1},
        {"fewer groups than threads", {3, 1, 2}, {7, 7, 9}, 4, 2},
        {"one group", {1, 1, 1, 1}, {3, 3, 3, 3}, 2, 1},
        {"no threads asked for counts as one", {1, 2}, {0, 1}, 0, 1},
        // Two placements of one costly drawing, a few mid-sized ones and many small keys.
        {"a frame of the piano's kind",
         {1000, 950, 800, 730, 420, 220, 140, 200, 80, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20},
         {1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18},
         2,
         2},
    };
    for (const Case& c : cases) {
        const auto batches = balance(c.costs, c.groups, c.bins);
        ASSERT_EQ(batches.size(), c.expected_batches) << c.name;
        std::vector<int> seen(c.costs.size(), 0);
        std::vector<double> loads;
        for (std::size_t b = 0; b < batches.size(); ++b) {
            EXPECT_FALSE(batches[b].empty()) << c.name;
            EXPECT_TRUE(std::is_sorted(batches[b].begin(), batches[b].end())) << c.name;
            double load = 0;
            for (std::size_t job : batches[b]) {
                ++seen[job];
                load += c.costs[job];
                for (std::size_t other = 0; other < c.costs.size(); ++other) {
                    if (c.groups[other] != c.groups[job]) continue;
                    EXPECT_NE(std::find(batches[b].begin(), batches[b].end(), other),
                              batches[b].end())
                        << c.name << ": jobs " << job << " and " << other << " share a group";
                }
            }
            loads.push_back(load);
        }
        EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](int n) { return n == 1; }))
            << c.name << ": every job runs exactly once";
        if (loads.size() > 1) {
            // Largest first to the lightest batch: no batch exceeds an even share by more than
            // the costliest group.
            std::map<std::size_t, double> group_costs;
            for (std::size_t job = 0; job < c.costs.size(); ++job) {
                group_costs[c.groups[job]] += c.costs[job];
            }
            double costliest = 0;
            for (const auto& [group, cost] : group_costs) costliest = std::max(costliest, cost);
            const double total = std::accumulate(c.costs.begin(), c.costs.end(), 0.0);
            EXPECT_LE(*std::max_element(loads.begin(), loads.end()),
                      total / double(loads.size()) + costliest)
                << c.name;
        }
    }
}

TEST(PaintInParallel, RunsEveryBatchOnceAndReturnsWhenAllAreDone) {
    std::atomic<int> runs[4] = {0, 0, 0, 0};
    std::atomic<int> finished{0};
    std::vector<std::function<void()>> batches;
    for (int i = 0; i < 4; ++i) {
        batches.emplace_back([&, i] {
            QThread::msleep(20);
            ++runs[i];
            ++finished;
        });
    }

    paint_in_parallel(batches);
    EXPECT_EQ(finished.load(), 4) << "returned before every batch was done";
    for (const auto& count : runs) EXPECT_EQ(count.load(), 1);

    // From inside a pool thread (a nested call) the batches run there, one after the other.
    std::atomic<int> nested_finished{0};
    QThreadPool::globalInstance()->start([&] {
        std::vector<std::function<void()>> inner(3, [&] { ++nested_finished; });
        paint_in_parallel(inner);
    });
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(nested_finished.load(), 3);
}

TEST(PaintInParallel, BatchesThatFindNoFreeThreadRunOnTheCaller) {
    QThreadPool* pool = QThreadPool::globalInstance();
    QSemaphore release_pool, pool_taken;
    // Every pool thread busy until the batches are done.
    for (int i = 0; i < pool->maxThreadCount(); ++i) {
        pool->start([&] {
            pool_taken.release();
            release_pool.acquire();
        });
    }
    pool_taken.acquire(pool->maxThreadCount());
    std::set<QThread*> ran_on;
    std::vector<std::function<void()>> batches(2, [&] { ran_on.insert(QThread::currentThread()); });
    paint_in_parallel(batches);
    release_pool.release(pool->maxThreadCount());
    pool->waitForDone();
    EXPECT_EQ(ran_on, std::set<QThread*>{QThread::currentThread()});
}

// ---- frames ----

// Shapes of every kind the painting prepares: gradients and hairlines, a mitred outline stroke,
// a bitmap fill, placed several times each and under colour transforms (a tinted bitmap is made
// while the pictures are painted).
Dictionary busy_characters() {
    Dictionary d;
    d.add(9, tag(four_colours()));
    swf::FillStyle bitmap_fill;
    bitmap_fill.kind = swf::FillKind::RepeatingBitmap;
    bitmap_fill.bitmap_id = 9;
    bitmap_fill.bitmap_matrix = swf::Matrix::scaled(100, 100);
    d.add(1, tag(shape_tag(1, {bitmap_fill}, {}, Records().rect(0, 0, 30, 30, 0, 1, 0))));
    swf::FillStyle gradient;
    gradient.kind = swf::FillKind::LinearGradient;
    gradient.gradient.matrix = swf::Matrix::scaled(0.02, 0.02, 200, 200);
    gradient.gradient.stops = {{0, {255, 200, 0, 255}}, {255, {0, 90, 200, 200}}};
    Records disc;
    disc.move(40, 20, 0, 1, 1)
        .curve(40, 40, 20, 40)
        .curve(0, 40, 0, 20)
        .curve(0, 0, 20, 0)
        .curve(40, 0, 40, 20);
    d.add(2, tag(shape_tag(2, {gradient}, {line_style(0, {0, 0, 0, 255})}, disc)));
    swf::LineStyle mitred = line_style(5, {20, 120, 20, 255});
    mitred.join = swf::JoinStyle::Miter;
    d.add(3,
          tag(shape_tag(3, {}, {mitred}, Records().move(0, 30, 0, 0, 1).line(15, 0).line(30, 30))));
    return d;
}

Scene busy_scene() {
    std::vector<DrawItem> items;
    for (int i = 0; i < 12; ++i) {
        const Affine at{1 + 0.1 * (i % 3),    0, 0, 1 + 0.1 * (i % 3), 20.0 * (37 * i % 160),
                        20.0 * (53 * i % 120)};
        ColorXform tint;
        if (i % 4 == 1) tint = {{0.5f, 1, 0.7f, 0.8f}, {40, 0, 0, 0}};
        items.push_back(item(swf::CharacterId(1 + i % 3), at, tint));
    }
    return scene_of(200, 160, items);
}

TEST(PicturesOnSeveralThreads, MakeTheSameFrameAsOneThread) {
    ensure_gui_application();
    const Dictionary d = busy_characters();
    const Scene scene = busy_scene();
    Renderer one_thread;
    one_thread.set_painting_threads(1);
    const QImage expected = render(one_thread, scene, d);
    for (int threads : {2, 3, 8}) {
        Renderer r;
        r.set_painting_threads(threads);
        const QImage frame = render(r, scene, d);
        EXPECT_EQ(r.pictures().stats().made, scene.items.size()) << threads << " threads";
        EXPECT_TRUE(frame == expected) << threads << " threads";
        // Pictures made on other threads serve the next frame as well.
        EXPECT_TRUE(render(r, scene, d) == expected) << threads << " threads, second frame";
        EXPECT_EQ(r.pictures().stats().hits, scene.items.size()) << threads << " threads";
    }
}

TEST(PreparedShapes, AreEveryShapeOfTheMovieAndChangeNothingInTheFrame) {
    ensure_gui_application();
    const Dictionary d = busy_characters();
    const Scene scene = busy_scene();
    Renderer unprepared;
    const QImage expected = render(unprepared, scene, d);

    Renderer r;
    r.prepare_shapes(d);
    EXPECT_EQ(r.geometry().shapes_built(), 3u) << "every shape, placed or not, before any frame";
    EXPECT_TRUE(render(r, scene, d) == expected);
    EXPECT_EQ(r.geometry().shapes_built(), 3u);
}

}  // namespace
}  // namespace player
