// A frame's new pictures painted on several threads: the order of the work, how it is shared out,
// and frames that come out the same whatever the number of threads; shapes prepared ahead.
#include "platform/player/render/parallel_painting.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>

#include "tests/platform/player/render/render_fixture.h"

namespace player {
namespace {

using namespace player::testing;

// ---- splitting the work ----

TEST(CostliestFirst, GathersEachGroupAndOrdersTheGroupsByTheirWholeCost) {
    struct Case {
        const char* name;
        std::vector<double> costs;
        std::vector<std::size_t> groups;
        std::vector<std::vector<std::size_t>> expected;
    } cases[] = {
        {"nothing to do", {}, {}, {}},
        {"one job", {5}, {0}, {{0}}},
        {"a group's jobs stay in their order", {1, 9, 1, 1}, {3, 4, 3, 3}, {{1}, {0, 2, 3}}},
        // Two placements of one costly drawing outweigh a single dearer one; ties keep their
        // order of first appearance.
        {"groups weigh their jobs together",
         {600, 20, 1000, 20, 600, 20},
         {1, 2, 3, 4, 1, 5},
         {{0, 4}, {2}, {1}, {3}, {5}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(costliest_first(c.costs, c.groups), c.expected) << c.name;
    }
}

TEST(PaintInParallel, PaintsEveryIndexOnceOnSeveralThreadsAndReturnsWhenAllAreDone) {
    constexpr std::size_t kCount = 12;
    std::atomic<int> runs[kCount] = {};
    std::atomic<int> finished{0};
    std::mutex lock;
    std::set<QThread*> threads;
    paint_in_parallel(kCount, 2, [&](std::size_t i) {
        QThread::msleep(20);
        ++runs[i];
        ++finished;
        const std::lock_guard hold(lock);
        threads.insert(QThread::currentThread());
    });
    EXPECT_EQ(finished.load(), int(kCount)) << "returned before every index was painted";
    for (const auto& count : runs) EXPECT_EQ(count.load(), 1);
    EXPECT_EQ(threads.size(), std::size_t(std::min(2, painting_threads())));
    EXPECT_EQ(threads.count(QThread::currentThread()), 0u) << "the caller only waits";

    // One thread asked for, or a call from inside a pool thread: everything on the caller.
    for (int asked : {1, 4}) {
        std::set<QThread*> ran_on;
        QThread* caller = nullptr;
        QThreadPool::globalInstance()->start([&] {
            caller = QThread::currentThread();
            paint_in_parallel(3, asked, [&](std::size_t) {
                const std::lock_guard hold(lock);
                ran_on.insert(QThread::currentThread());
            });
        });
        QThreadPool::globalInstance()->waitForDone();
        EXPECT_EQ(ran_on, std::set<QThread*>{caller}) << asked << " threads asked for";
    }
}

TEST(PaintInParallel, RunsOnTheCallerWhenNoPoolThreadIsFree) {
    QThreadPool* pool = QThreadPool::globalInstance();
    QSemaphore release_pool, pool_taken;
    // Every pool thread busy until the painting is done.
    for (int i = 0; i < pool->maxThreadCount(); ++i) {
        pool->start([&] {
            pool_taken.release();
            release_pool.acquire();
        });
    }
    pool_taken.acquire(pool->maxThreadCount());
    std::set<QThread*> ran_on;
    int painted = 0;
    paint_in_parallel(3, 2, [&](std::size_t) {
        ran_on.insert(QThread::currentThread());
        ++painted;
    });
    release_pool.release(pool->maxThreadCount());
    pool->waitForDone();
    EXPECT_EQ(painted, 3);
    EXPECT_EQ(ran_on, std::set<QThread*>{QThread::currentThread()});
}

// ---- frames ----

// Shapes of every kind the painting prepares: a gradient and a hairline, a mitred outline stroke,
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
    d.add(2, tag(gradient_disc(2)));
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
