// Drawing speed on a synthetic room (no movie file needed): a whole 655 × 412 frame (warm, with
// the shapes' pictures kept; with every path painted in place; the first frame with empty caches;
// every picture painted anew with the paths prepared), a small dirty rectangle around one key, and
// hit tests of the keys. CPU time counts every thread of the process (Qt hands large fills to its
// thread pool).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>

#include "piano_like_scene.h"
#include "platform/player/render/renderer.h"

namespace {

using player::bench::make_piano_like_movie;

// Target rectangle in device pixels, also used as the image size. The stage is mapped into it.
const QRectF kWindow(0, 0, 655, 412);

void BM_RenderFullFrame(benchmark::State& state) {
    auto movie = make_piano_like_movie();
    player::Renderer renderer;
    QImage image(kWindow.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    // The renderer lives across iterations, so only the first one fills its caches.
    for (auto _ : state) {
        QPainter painter(&image);
        renderer.render(painter, kWindow, movie.scene, movie.dictionary);
    }
    // Writes the last frame out so it can be checked by eye.
    image.save("/tmp/bench_player_render_frame.png");
    state.SetLabel("warm: pictures kept");
}
BENCHMARK(BM_RenderFullFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_RenderFullFrameInPlace(benchmark::State& state) {
    auto movie = make_piano_like_movie();
    player::Renderer renderer;
    // A zero budget keeps no pictures, as the label says, so shapes are painted from their paths
    // every frame.
    renderer.pictures().set_budget(0);
    QImage image(kWindow.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        renderer.render(painter, kWindow, movie.scene, movie.dictionary);
    }
    state.SetLabel("paths prepared, no pictures");
}
BENCHMARK(BM_RenderFullFrameInPlace)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_RenderFirstFrameColdCaches(benchmark::State& state) {
    auto movie = make_piano_like_movie();
    QImage image(kWindow.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // A fresh renderer per iteration means each one starts with empty caches, and building it
        // is timed too.
        player::Renderer renderer;
        QPainter painter(&image);
        renderer.render(painter, kWindow, movie.scene, movie.dictionary);
    }
    state.SetLabel("cold: nothing prepared");
}
BENCHMARK(BM_RenderFirstFrameColdCaches)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_RenderFullFrameNewPictures(benchmark::State& state) {
    auto movie = make_piano_like_movie();
    player::Renderer renderer;
    QImage image(kWindow.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // Clearing pictures outside timing leaves the other caches warm, so only picture making is
        // measured.
        state.PauseTiming();
        renderer.pictures().clear();
        state.ResumeTiming();
        QPainter painter(&image);
        renderer.render(painter, kWindow, movie.scene, movie.dictionary);
    }
    state.SetLabel("paths prepared, every picture made anew");
}
BENCHMARK(BM_RenderFullFrameNewPictures)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_RenderDirtyKey(benchmark::State& state) {
    auto movie = make_piano_like_movie();
    player::Renderer renderer;
    QImage image(kWindow.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&image);
        renderer.render(painter, kWindow, movie.scene, movie.dictionary);
    }
    // The pressed key's item in device pixels, under the same mapping from stage to kWindow.
    const QTransform view = player::Renderer::stage_transform(kWindow, movie.scene.stage);
    const QRect dirty =
        renderer.device_rect(movie.scene.items[movie.pressed_key_item], movie.dictionary, view);
    // Reported so repaint time can be related to the number of pixels.
    state.counters["dirty_px"] = dirty.width() * dirty.height();
    for (auto _ : state) {
        QPainter painter(&image);
        // Only the dirty rectangle is repainted on each iteration.
        renderer.render(painter, kWindow, movie.scene, movie.dictionary, dirty);
    }
}
BENCHMARK(BM_RenderDirtyKey)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_HitTestKeys(benchmark::State& state) {
    auto movie = make_piano_like_movie();
    // Geometry only, with no renderer or image; the cache warms during the first iteration.
    player::GeometryCache cache;
    std::size_t hits = 0;
    for (auto _ : state) {
        for (swf::CharacterId k = 0; k < 26; ++k) {
            hits +=
                cache.contains(movie.dictionary, swf::CharacterId(38 + 4 * k), 0, {20.0 * k, 0});
        }
    }
    // Keeps the loop's result from being optimized away.
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_HitTestKeys)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Overwrite flag 0 keeps any platform already set in the environment. The offscreen platform
    // needs no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Painting with Qt needs a QGuiApplication alive for the whole run, so it is built before the
    // benchmarks start.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
