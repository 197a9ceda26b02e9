// The player on the piano movie (build/movie/piano.swf, or the file KEYPIANO_MOVIE names):
// loading with all note sounds decoded, painting a full 655 x 412 frame, repainting what one key
// change touches, the time from a key-down event to its note being started, and to its first loud
// sample leaving the mixer.
#include <benchmark/benchmark.h>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/player/audio/audio_engine.h"
#include "platform/player/core/player.h"
#include "platform/player/core/script/avm1_engine.h"
#include "platform/player/render/renderer.h"
#include "platform/player/view/look_ahead.h"
#include "platform/player/view/overlay.h"

namespace {

constexpr int kKeyH = 72;

std::string movie_path() {
    const char* chosen = std::getenv("KEYPIANO_MOVIE");
    return chosen != nullptr ? chosen : KEYPIANO_BINARY_DIR "/movie/piano.swf";
}

const std::vector<std::uint8_t>& movie_bytes() {
    static const std::vector<std::uint8_t> bytes = [] {
        std::ifstream in(movie_path(), std::ios::binary);
        return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
    }();
    return bytes;
}

bool have_movie(benchmark::State& state) {
    if (movie_bytes().empty()) state.SkipWithError(("no movie at " + movie_path()).c_str());
    return !movie_bytes().empty();
}

// Loads the piano movie with its scripts, its sounds going to `sound` (none if null).
swf::Status load_piano(player::Player& player, player::SoundOutput* sound) {
    if (sound != nullptr) player.set_sound_output(sound);
    player.set_script_engine_factory(player::make_avm1_engine);
    return player.load_bytes(movie_bytes());
}

// A player on the piano frame with its scripts running.
bool start_piano(player::Player& player, benchmark::State& state) {
    if (!have_movie(state)) return false;
    if (!load_piano(player, nullptr).ok()) {
        state.SkipWithError(player.error().c_str());
        return false;
    }
    for (int i = 0; i < 3; ++i) player.advance(player.frame_interval());
    return true;
}

// Counts note starts and notes when the last one happened.
struct StartClock : player::SoundOutput {
    std::chrono::steady_clock::time_point last_start;
    int starts = 0;
    void define_sound(swf::CharacterId, const swf::DefineSound&) override {}
    void start_sound(swf::CharacterId, const swf::SoundInfo&) override {
        last_start = std::chrono::steady_clock::now();
        ++starts;
    }
    void stop_all() override {}
};

// What the UI thread waits for: the movie read and its 26 sounds handed to the engine. Their
// decoding and resampling to the output rate run on the engine's worker, measured below.
void BM_LoadPianoMovie(benchmark::State& state) {
    if (!have_movie(state)) return;
    for (auto _ : state) {
        auto audio = player::AudioEngine::offline(48000);
        auto player = std::make_unique<player::Player>();
        swf::Status status = load_piano(*player, audio.get());
        benchmark::DoNotOptimize(status);
        if (!status.ok()) state.SkipWithError(player->error().c_str());
        state.PauseTiming();  // the worker stops with the engine: not part of loading
        player.reset();
        audio.reset();
        state.ResumeTiming();
    }
    state.SetLabel("26 sounds handed over; decoding and resampling go on in the background");
}
BENCHMARK(BM_LoadPianoMovie)->Unit(benchmark::kMillisecond)->UseRealTime();

// Loading until every sound is ready to mix at 48 kHz: the whole work, on both threads.
void BM_LoadPianoMovieUntilSoundsReady(benchmark::State& state) {
    if (!have_movie(state)) return;
    for (auto _ : state) {
        auto audio = player::AudioEngine::offline(48000);
        player::Player player;
        swf::Status status = load_piano(player, audio.get());
        audio->wait_until_ready();
        benchmark::DoNotOptimize(status);
        if (!status.ok()) state.SkipWithError(player.error().c_str());
    }
    state.SetLabel("26 sounds decoded and resampled");
}
BENCHMARK(BM_LoadPianoMovieUntilSoundsReady)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The same without sound output: what the loader, timeline and first frames cost alone.
void BM_LoadPianoMovieSilent(benchmark::State& state) {
    if (!have_movie(state)) return;
    for (auto _ : state) {
        player::Player player;
        swf::Status status = load_piano(player, nullptr);
        benchmark::DoNotOptimize(status);
    }
}
BENCHMARK(BM_LoadPianoMovieSilent)->Unit(benchmark::kMillisecond);

// One key change and the new picture with its changed area, without painting.
void BM_KeyChangeToNewScene(benchmark::State& state) {
    player::Player player;
    if (!start_piano(player, state)) return;
    bool down = false;
    for (auto _ : state) {
        down = !down;
        if (down) {
            player.key_down(kKeyH, 'h');
        } else {
            player.key_up(kKeyH, 'h');
        }
        benchmark::DoNotOptimize(player.take_dirty_area());
    }
}
BENCHMARK(BM_KeyChangeToNewScene)->Unit(benchmark::kMicrosecond);

// Full frames. The renderer paints each shape into a picture of its own and keeps it while the
// shape's placement and colour stay the same: the first frame after loading prepares every path
// and paints every picture; "FirstAfterPreparing" is that frame with the paths and brushes
// prepared in the idle time after loading (as when the movie's scripts go elsewhere than its
// timelines); "FirstAfterLookAhead" (below) is the frame as the player view shows the piano;
// "NewPictures" paints every picture
// again with the paths prepared (as after a change of window size); the plain one is every later
// frame, copying kept pictures; "InPlace" leaves no room for pictures, so every path is painted
// onto the frame. The argument is the number of threads painting new pictures (0: all of Qt's
// pool). Time is wall time; CPU time counts all threads of the process.
void frame_benchmark_on_threads(benchmark::internal::Benchmark* b) {
    b->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
}

// A whole frame filling `image`.
void full_frame(player::Renderer& renderer, player::Player& player, QImage& image) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(painter, QRectF(image.rect()), player.scene(), player.dictionary());
}

void BM_FullFrame655x412_First(benchmark::State& state) {
    player::Player player;
    if (!start_piano(player, state)) return;
    QImage image(655, 412, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        player::Renderer renderer;
        renderer.set_painting_threads(int(state.range(0)));
        full_frame(renderer, player, image);
        state.PauseTiming();  // the renderer's caches go outside the measurement
        renderer.clear_caches();
        state.ResumeTiming();
    }
    state.SetLabel("cold: nothing prepared");
}
BENCHMARK(BM_FullFrame655x412_First)->Apply(frame_benchmark_on_threads);

// Every shape's paths and brushes, as the player view prepares them after loading.
void prepare_shapes(player::Renderer& renderer, const player::Player& player) {
    renderer.prepare_shapes(player.dictionary());
}

// A first frame drawn by a fresh renderer that `prepare` readied outside the measurement.
void first_frame_after(benchmark::State& state, int threads,
                       void (*prepare)(player::Renderer&, const player::Player&)) {
    player::Player player;
    if (!start_piano(player, state)) return;
    QImage image(655, 412, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        state.PauseTiming();
        auto renderer = std::make_unique<player::Renderer>();
        renderer->set_painting_threads(threads);
        prepare(*renderer, player);
        state.ResumeTiming();
        full_frame(*renderer, player, image);
        state.PauseTiming();
        renderer.reset();
        state.ResumeTiming();
    }
}

void BM_FullFrame655x412_FirstAfterPreparing(benchmark::State& state) {
    first_frame_after(state, int(state.range(0)), prepare_shapes);
    state.SetLabel("shapes prepared after loading");
}
BENCHMARK(BM_FullFrame655x412_FirstAfterPreparing)->Apply(frame_benchmark_on_threads);

// The first frame as the player view shows it: in the idle time after the loading screen came
// up, the renderer prepared every shape and painted the pictures of the movie's first frames
// as its timelines alone would show them.
void prepare_ahead(player::Renderer& renderer, const player::Player& player) {
    player::prepare_ahead(renderer, player, QRectF(0, 0, 655, 412), QSize(655, 412), 1);
}

void BM_FullFrame655x412_FirstAfterLookAhead(benchmark::State& state) {
    first_frame_after(state, 0, prepare_ahead);
    state.SetLabel("the first frames' pictures painted ahead");
}
BENCHMARK(BM_FullFrame655x412_FirstAfterLookAhead)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

// Idle-time work on a fresh renderer: only `prepare` is measured.
void preparation(benchmark::State& state,
                 void (*prepare)(player::Renderer&, const player::Player&)) {
    player::Player player;
    if (!start_piano(player, state)) return;
    for (auto _ : state) {
        state.PauseTiming();
        auto renderer = std::make_unique<player::Renderer>();
        state.ResumeTiming();
        prepare(*renderer, player);
        state.PauseTiming();
        renderer.reset();
        state.ResumeTiming();
    }
}

// The idle-time work after loading: shapes, the rehearsal and the pictures, on all of the pool.
void BM_PrepareAhead(benchmark::State& state) {
    preparation(state, prepare_ahead);
}
BENCHMARK(BM_PrepareAhead)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// Every shape's paths and brushes alone.
void BM_PrepareShapes(benchmark::State& state) {
    preparation(state, prepare_shapes);
}
BENCHMARK(BM_PrepareShapes)->Unit(benchmark::kMillisecond);

// Frames that paint every picture anew with the paths prepared, each after `idle` (not measured).
void new_pictures(benchmark::State& state, std::chrono::milliseconds idle) {
    player::Player player;
    if (!start_piano(player, state)) return;
    player::Renderer renderer;
    renderer.set_painting_threads(int(state.range(0)));
    QImage image(655, 412, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        state.PauseTiming();
        renderer.pictures().clear();
        std::this_thread::sleep_for(idle);
        state.ResumeTiming();
        full_frame(renderer, player, image);
    }
}

void BM_FullFrame655x412_NewPictures(benchmark::State& state) {
    new_pictures(state, std::chrono::milliseconds(0));
    state.SetLabel("paths prepared, every picture made anew");
}
BENCHMARK(BM_FullFrame655x412_NewPictures)->Apply(frame_benchmark_on_threads);

// The same after the program sat idle for a while, as a resize comes to a window left alone:
// caches cold and the pool's threads asleep.
void BM_FullFrame655x412_NewPicturesAfterIdle(benchmark::State& state) {
    new_pictures(state, std::chrono::milliseconds(100));
    state.SetLabel("paths prepared, every picture made anew after 100 ms idle");
}
BENCHMARK(BM_FullFrame655x412_NewPicturesAfterIdle)
    ->Apply(frame_benchmark_on_threads)
    ->Iterations(20);

// A change of window size as the player view takes it, from 655 × 412 (settled, its pictures
// kept) to 786 × 494: "StandIns" is the frame right after the change, showing the settled
// pictures scaled; "Sharpen" is the idle-time work once the size rests, painting the new size's
// pictures on all of the pool (the frame after it only copies them).
struct Resize {
    player::Player player;
    player::Renderer renderer;
    QImage settled{655, 412, QImage::Format_ARGB32_Premultiplied};
    QImage resized{786, 494, QImage::Format_ARGB32_Premultiplied};

    // Back to the settled size with only its pictures kept.
    void settle() {
        renderer.pictures().clear();
        full_frame(renderer, player, settled);
        full_frame(renderer, player, settled);
    }
};

void BM_FullFrameAfterResize_StandIns(benchmark::State& state) {
    Resize resize;
    if (!start_piano(resize.player, state)) return;
    resize.renderer.set_stand_ins(true);
    for (auto _ : state) {
        state.PauseTiming();
        resize.settle();
        state.ResumeTiming();
        full_frame(resize.renderer, resize.player, resize.resized);
    }
    if (!resize.renderer.showed_stand_ins()) state.SkipWithError("no stand-ins were shown");
    state.SetLabel("the settled size's pictures scaled");
}
BENCHMARK(BM_FullFrameAfterResize_StandIns)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_FullFrameAfterResize_Sharpen(benchmark::State& state) {
    Resize resize;
    if (!start_piano(resize.player, state)) return;
    resize.renderer.set_stand_ins(true);
    const QRectF target(resize.resized.rect());
    for (auto _ : state) {
        state.PauseTiming();
        resize.settle();
        full_frame(resize.renderer, resize.player, resize.resized);
        state.ResumeTiming();
        resize.renderer.prepare_pictures(target, resize.resized.size(), 1, resize.player.scene(),
                                         resize.player.dictionary());
    }
    state.SetLabel("the new size's pictures, in idle time");
}
BENCHMARK(BM_FullFrameAfterResize_Sharpen)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_FullFrame655x412(benchmark::State& state) {
    player::Player player;
    if (!start_piano(player, state)) return;
    player::Renderer renderer;
    QImage image(655, 412, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) full_frame(renderer, player, image);
    state.SetLabel("warm: pictures kept");
}
BENCHMARK(BM_FullFrame655x412)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_FullFrame655x412_InPlace(benchmark::State& state) {
    player::Player player;
    if (!start_piano(player, state)) return;
    player::Renderer renderer;
    renderer.pictures().set_budget(0);
    QImage image(655, 412, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) full_frame(renderer, player, image);
    state.SetLabel("paths prepared, no pictures");
}
BENCHMARK(BM_FullFrame655x412_InPlace)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// Marks over key clips as a host asks for them: the next key's ring, wash and letter (the first),
// then the letters of the other keys.
std::vector<player::Mark> key_marks(int count) {
    std::vector<player::Mark> marks;
    for (int i = 0; i < count; ++i) {
        const char letter = char('a' + (i + 14) % 26);  // o first
        marks.push_back({.path = std::string("qing.") + letter,
                         .outline = i == 0 ? QColor(255, 150, 0, 230) : QColor(Qt::transparent),
                         .fill = i == 0 ? QColor(255, 200, 40, 70) : QColor(Qt::transparent),
                         .label = QString(QChar(letter - 'a' + 'A'))});
    }
    return marks;
}

// A warm full frame with marks drawn over key clips, as a host marks the next key (argument 1) or
// letters every key (26); 0 marks is the frame alone. Nothing moves between frames, so after the
// first the marks are neither measured nor painted again, only copied.
void BM_FullFrame655x412_WithMarks(benchmark::State& state) {
    player::Player player;
    if (!start_piano(player, state)) return;
    player::Renderer renderer;
    player::Overlay overlay;
    overlay.set_marks(key_marks(int(state.range(0))));
    QImage image(655, 412, QImage::Format_ARGB32_Premultiplied);
    const QTransform to_device =
        player::Renderer::stage_transform(QRectF(image.rect()), player.scene().stage);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(painter, QRectF(image.rect()), player.scene(), player.dictionary());
        if (!overlay.empty()) overlay.paint(painter, player.stage(), to_device);
    }
    image.save(QString("/tmp/bench_player_core_marks_%1.png").arg(state.range(0)));
    state.SetLabel("warm, marks over key clips");
}
BENCHMARK(BM_FullFrame655x412_WithMarks)
    ->Arg(0)
    ->Arg(1)
    ->Arg(26)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime();

// The overlay alone over a drawn frame: what the marks add to a frame without the frame's own
// spread in the figure (argument: marks, as above).
// The piano's frame drawn once at 655 x 412, for the overlay to be painted over it.
struct DrawnPianoFrame {
    QImage image{655, 412, QImage::Format_ARGB32_Premultiplied};
    QTransform to_device;

    explicit DrawnPianoFrame(player::Player& player) {
        player::Renderer renderer;
        QPainter painter(&image);
        renderer.render(painter, QRectF(image.rect()), player.scene(), player.dictionary());
        to_device = player::Renderer::stage_transform(QRectF(image.rect()), player.scene().stage);
    }
    void paint(player::Overlay& overlay, player::Player& player) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        overlay.paint(painter, player.stage(), to_device);
    }
};

void BM_OverlayOnFrame655x412(benchmark::State& state) {
    player::Player player;
    if (!start_piano(player, state)) return;
    player::Overlay overlay;
    overlay.set_marks(key_marks(int(state.range(0))));
    DrawnPianoFrame frame(player);
    for (auto _ : state) frame.paint(overlay, player);
    state.SetLabel("marks over key clips, the frame drawn once");
}
BENCHMARK(BM_OverlayOnFrame655x412)
    ->Arg(1)
    ->Arg(26)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime();

// The frame after a key press moved the practice mark: the marks change, so their picture is
// painted anew (argument: marks, as above).
void BM_OverlayOnFrame655x412_MarksChanged(benchmark::State& state) {
    player::Player player;
    if (!start_piano(player, state)) return;
    player::Overlay overlay;
    std::vector<player::Mark> marks = key_marks(int(state.range(0)));
    std::vector<player::Mark> moved = marks;
    moved.front().path = "qing.p";
    DrawnPianoFrame frame(player);
    bool flip = false;
    for (auto _ : state) {
        overlay.set_marks((flip = !flip) ? moved : marks);
        frame.paint(overlay, player);
    }
    state.SetLabel("marks set anew before each frame");
}
BENCHMARK(BM_OverlayOnFrame655x412_MarksChanged)
    ->Arg(1)
    ->Arg(26)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime();

// A warm full frame on a desktop scaled to 125 % (1.25 device pixels per unit): argument 0 keeps
// pictures, 1 paints every path in place, as fractional ratios were painted before pictures
// could be kept at them.
void BM_FullFrame655x412At125Percent(benchmark::State& state) {
    player::Player player;
    if (!start_piano(player, state)) return;
    player::Renderer renderer;
    if (state.range(0) == 1) renderer.pictures().set_budget(0);
    QImage image(819, 515, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(1.25);
    for (auto _ : state) full_frame(renderer, player, image);
    state.SetLabel(state.range(0) == 1 ? "in place" : "warm: pictures kept");
}
BENCHMARK(BM_FullFrame655x412At125Percent)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

// A key pressed or released and the area it changed painted again, with the renderer warm (the
// key's two looks seen before).
void BM_RedrawAfterOneKeyChange(benchmark::State& state) {
    player::Player player;
    if (!start_piano(player, state)) return;
    player::Renderer renderer;
    QImage image(655, 412, QImage::Format_ARGB32_Premultiplied);
    const QRectF target(0, 0, 655, 412);
    {
        QPainter painter(&image);
        renderer.render(painter, target, player.scene(), player.dictionary());
    }
    (void)player.take_dirty_area();
    bool down = false;
    double area = 0;
    for (auto _ : state) {
        down = !down;
        if (down) {
            player.key_down(kKeyH, 'h');
        } else {
            player.key_up(kKeyH, 'h');
        }
        swf::Rect changed = player.take_dirty_area();
        QTransform to_device = player::Renderer::stage_transform(target, player.scene().stage);
        QRect dirty =
            to_device
                .mapRect(QRectF(changed.x_min, changed.y_min, changed.x_max - changed.x_min,
                                changed.y_max - changed.y_min))
                .toAlignedRect()
                .adjusted(-2, -2, 2, 2);
        area += dirty.width() * dirty.height();
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(painter, target, player.scene(), player.dictionary(), dirty);
    }
    state.counters["dirty_px"] = benchmark::Counter(area, benchmark::Counter::kAvgIterations);
    state.SetLabel("warm: both looks of the key seen before");
}
BENCHMARK(BM_RedrawAfterOneKeyChange)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_KeyDownToNoteStarted(benchmark::State& state) {
    player::Player player;
    StartClock clock;
    player.set_sound_output(&clock);
    if (!start_piano(player, state)) return;
    for (auto _ : state) {
        auto before = std::chrono::steady_clock::now();
        int starts = clock.starts;
        player.key_down(kKeyH, 'h');
        if (clock.starts != starts + 1) {
            state.SkipWithError("the key did not start its note");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(clock.last_start - before).count());
        player.key_up(kKeyH, 'h');
    }
}
BENCHMARK(BM_KeyDownToNoteStarted)->UseManualTime()->Unit(benchmark::kMicrosecond);

// From a key-down event into the player until the first sample above -40 dBFS leaves the mixer,
// with the mixer run as a 48 kHz device with a 256-frame buffer runs it. The key comes just after
// a callback, the worst case: its sample leaves with the next callback at the earliest. The time
// reported is that latency on the output's own clock (the callbacks' pace), not computing time.
// Argument 0: sounds as authored; 1: prompt sounds. Goals: as authored, the note's 0.26 s plus at
// most one buffer; prompt, at most 12 ms.
void BM_KeyDownToFirstLoudSample(benchmark::State& state) {
    constexpr int kRate = 48000;
    constexpr std::size_t kBuffer = 256;
    constexpr float kMinus40dB = 0.01f;
    if (!have_movie(state)) return;
    const bool prompt = state.range(0) == 1;
    auto audio = player::AudioEngine::offline(kRate);
    audio->set_sound_timing(prompt ? player::SoundTiming::kPrompt
                                   : player::SoundTiming::kAsAuthored);
    player::Player player;
    if (!load_piano(player, audio.get()).ok()) {
        state.SkipWithError(player.error().c_str());
        return;
    }
    for (int i = 0; i < 3; ++i) player.advance(player.frame_interval());
    audio->wait_until_ready();
    std::vector<float> buffer(kBuffer * 2);
    double longest = 0;
    for (auto _ : state) {
        player.key_down(kKeyH, 'h');
        std::size_t frames_before = kBuffer;  // the rest of the buffer the key came after
        bool heard = false;
        while (!heard && frames_before < std::size_t(kRate)) {
            audio->render(buffer);
            for (std::size_t i = 0; i < kBuffer && !heard; ++i) {
                if (std::abs(buffer[2 * i]) >= kMinus40dB) {
                    frames_before += i;
                    heard = true;
                }
            }
            if (!heard) frames_before += kBuffer;
        }
        player.key_up(kKeyH, 'h');
        audio->stop_all();
        audio->render(buffer);  // the stop taken in
        if (!heard) {
            state.SkipWithError("the key's note was never heard");
            break;
        }
        const double latency = double(frames_before) / kRate;
        longest = std::max(longest, latency);
        state.SetIterationTime(latency);
    }
    state.counters["longest_ms"] = longest * 1000;
    state.SetLabel(prompt ? "prompt sounds" : "as authored");
}
BENCHMARK(BM_KeyDownToFirstLoudSample)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
