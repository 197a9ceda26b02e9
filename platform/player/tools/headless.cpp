// The headless run: load, clock, scripted input, pictures.
#include "platform/player/tools/headless.h"

#include <QPainter>
#include <cmath>
#include <cstdio>

#include "platform/media/wav_file.h"
#include "platform/player/audio/audio_engine.h"
#include "platform/player/core/script/avm1_engine.h"
#include "platform/player/render/renderer.h"

namespace player {

// Drives a Player on a virtual clock with no window. run_headless loads a movie file, plays
// scripted input steps at their times, and writes PNG pictures and a WAV recording; render_offline
// and sound_starts_offline run a movie held in memory through run_offline and return the mixed
// samples or only the sound starts. Clock is the one path time takes: it mixes audio up to each
// frame time before advancing the player, and stamps a StartLog with the current time and step so
// each logged start shows whether a frame or an input step caused it. numbered_path puts a
// two-digit step suffix before the extension of the last path component, or appends it when that
// component has no dot: "dir.v/out" with step 3 becomes "dir.v/out-03".
std::string numbered_path(const std::string& path, int step) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "-%02d", step);
    std::size_t slash = path.find_last_of('/');
    std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return path + suffix;
    }
    return path.substr(0, dot) + suffix + path.substr(dot);
}

// Each call builds a fresh Renderer over a white image filled to the whole of `size`, so nothing
// the renderer prepares is kept from one picture to the next.
QImage render_picture(Player& player, QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    Renderer renderer;
    renderer.render(painter, QRectF(QPointF(0, 0), QSizeF(size)), player.scene(),
                    player.dictionary());
    return image;
}

namespace {

// The one rate used both to make the offline engine and to write the WAV, so the two agree.
constexpr int kWavRate = 44100;

swf::Status save(Player& player, QSize size, const std::string& path) {
    if (!render_picture(player, size).save(QString::fromStdString(path), "PNG")) {
        return swf::Error{"cannot write " + path, 0, {}};
    }
    return swf::Ok{};
}

// Drains the player's pending log lines: movie trace lines go to the trace stream, lines from
// every other source go to diagnostics.
void flush_log(Player& player, const LogStreams& log) {
    for (const LogLine& line : player.take_log()) {
        std::ostream& out = line.source == LogSource::kMovie ? log.trace : log.diagnostics;
        out << line.text << '\n';
    }
}

}  // namespace

// Passes sounds on to the engine and notes when each one starts, and which input step started it.
class StartLog final : public SoundOutput {
  public:
    explicit StartLog(SoundOutput& engine) : engine_(engine) {}

    void define_sound(swf::CharacterId id, const swf::DefineSound& sound) override {
        engine_.define_sound(id, sound);
    }
    void start_sound(swf::CharacterId id, const swf::SoundInfo& info) override {
        engine_.start_sound(id, info);
        // Starts whose info has sync_stop set are passed on to the engine but not logged, since
        // such a start stops a sound rather than beginning one.
        if (!info.sync_stop) starts_.push_back({now_, id, step_});
    }
    void stop_all() override { engine_.stop_all(); }

    // Stamps the starts that follow with this time and step; an empty step marks starts that come
    // from the movie's own frames.
    void set_now(double now, std::optional<std::size_t> step) {
        now_ = now;
        step_ = step;
    }
    std::vector<SoundStart> take_starts() { return std::move(starts_); }

  private:
    SoundOutput& engine_;
    double now_ = 0;
    std::optional<std::size_t> step_;
    std::vector<SoundStart> starts_;
};

// The virtual clock with the sound recorded alongside: audio is mixed up to each frame's time
// before the frame runs, so a sound starts in the recording where its frame falls.
class Clock {
  public:
    Clock(Player& player, AudioEngine* audio, StartLog* starts = nullptr)
        : player_(player), audio_(audio), starts_(starts) {}

    // Each pass goes to the next frame time, or to `time` if that comes sooner, mixing audio up to
    // that point before advancing the player. When time_to_next_frame is zero or less, the loop
    // jumps to `time` in a single advance. For example, with now 0, a frame every 1/12 s and time
    // 0.2, the passes end at 0.0833, 0.1667 and 0.2.
    void run_until(double time) {
        while (time > now_) {
            double wait = player_.time_to_next_frame();
            double next = wait > 0 ? std::min(time, now_ + wait) : time;
            record_until(next);
            // The step is cleared before the advance, so sounds that frames start are logged
            // without an input step.
            if (starts_ != nullptr) starts_->set_now(next, std::nullopt);
            player_.advance(next - now_);
            now_ = next;
        }
    }
    // Applies one input step at the current time.
    void apply_step(const InputStep& step, std::size_t index) {
        if (starts_ != nullptr) starts_->set_now(now_, index);
        player_.apply(step);
    }
    const std::vector<float>& recording() const { return samples_; }
    std::vector<float> take_recording() { return std::move(samples_); }
    double now() const { return now_; }

  private:
    // Rounds the target time to a whole number of audio frames (0.5 s at 44100 Hz gives 22050) and
    // renders only the frames past those already recorded, so a repeated or earlier time adds
    // nothing.
    void record_until(double time) {
        if (audio_ == nullptr) return;
        auto frames = static_cast<std::size_t>(std::llround(time * audio_->sample_rate()));
        if (frames <= recorded_) return;
        std::vector<float> more = audio_->render_frames(frames - recorded_);
        samples_.insert(samples_.end(), more.begin(), more.end());
        recorded_ = frames;
    }

    Player& player_;
    AudioEngine* audio_;
    StartLog* starts_;
    double now_ = 0;
    std::size_t recorded_ = 0;
    std::vector<float> samples_;
};

swf::Status run_headless(const HeadlessRun& run, const LogStreams& log) {
    std::unique_ptr<AudioEngine> audio;
    Player player;
    if (!run.wav.empty()) {
        // Audio is set up only when a WAV is wanted; without one, no sound output is set here and
        // the Clock records nothing.
        audio = AudioEngine::offline(kWavRate);
        audio->set_sound_timing(run.sound_timing);
        player.set_sound_output(audio.get());
    }
    player.set_script_engine_factory(make_avm1_engine);
    swf::Status loaded = player.load_file(run.movie);
    // A failed load is reported once, by the error that comes back, naming the file once: a file
    // that cannot be read is named by its own error already.
    if (!loaded.ok()) {
        const std::string& why = loaded.error().message;
        // A message that already contains the movie path is passed on unchanged; any other is
        // prefixed with the path.
        if (why.find(run.movie) != std::string::npos) return swf::Error{why, 0, {}};
        return swf::Error{run.movie + ": " + why, 0, {}};
    }
    flush_log(player, log);

    QSize size = run.size;
    // The stage is in twips, 20 to a pixel, rounded up and at least 1 on each side: a stage 11000
    // by 8001 twips gives 550 by 401 pixels.
    if (size.isEmpty()) {
        const swf::Rect& stage = player.header().frame_size;
        size = QSize(std::max(1, int(std::ceil((stage.x_max - stage.x_min) / 20.0))),
                     std::max(1, int(std::ceil((stage.y_max - stage.y_min) / 20.0))));
    }

    double end = 0;
    // The first frame shows at load, so N frames end N−1 intervals later: at 12 fps, 25 frames end
    // at 2 s. With neither option set, the run ends at the last step's time, or after 1 s when
    // there is no input.
    if (run.frames) {
        end = std::max(0, *run.frames - 1) * player.frame_interval();
    } else if (run.seconds) {
        end = *run.seconds;
    } else {
        end = run.input.empty() ? 1.0 : run.input.back().time;
    }

    // No StartLog is given here, so this run records no sound starts.
    Clock clock(player, audio.get());
    int step_number = 0;
    for (const InputStep& step : run.input) {
        clock.run_until(step.time);
        // The step index passed here counts from 0, while numbered_path receives the incremented
        // count, so the first step's picture is suffixed -01.
        clock.apply_step(step, std::size_t(step_number));
        flush_log(player, log);
        ++step_number;
        if (run.each_step && !run.png.empty()) {
            TRY(save(player, size, numbered_path(run.png, step_number)));
        }
    }
    // When `end` lies before the last step's time, the clock is already past it and this call runs
    // nothing.
    clock.run_until(end);
    flush_log(player, log);
    if (!run.png.empty()) TRY(save(player, size, run.png));
    if (!run.wav.empty()) {
        base::Status written = media::write_wav(run.wav, clock.recording(), 2, kWavRate);
        if (!written) return swf::Error{written.error().message};
    }
    return swf::Ok{};
}

namespace {

// Takes the sounds a movie defines and starts, and plays none of them.
class NoSound final : public SoundOutput {
  public:
    void define_sound(swf::CharacterId, const swf::DefineSound&) override {}
    void start_sound(swf::CharacterId, const swf::SoundInfo&) override {}
    void stop_all() override {}
};

// Loads the movie and plays `input` into it up to `seconds`, mixing into `audio` when there is one;
// stops early with an error when `progress` says so.
swf::Status run_offline(std::span<const std::uint8_t> movie, std::span<const InputStep> input,
                        double seconds, AudioEngine* audio, StartLog& starts, Player& player,
                        const OfflineProgress& progress, std::vector<float>* samples) {
    // The StartLog sits between the player and whatever output it wraps, so every start passes
    // through it and is logged at the clock's time.
    player.set_sound_output(&starts);
    player.set_script_engine_factory(make_avm1_engine);
    TRY(player.load_bytes(movie));
    Clock clock(player, audio, &starts);
    // Progress is told every virtual tenth of a second: often enough for a bar, cheap enough.
    constexpr double kReportEvery = 0.1;
    // Runs toward `time` in chunks of kReportEvery, reporting after each one; the reported
    // fraction is reached/seconds capped at 1, or 1 when seconds is 0. A false answer ends the run
    // with an error. If the clock is already at or past `time`, nothing runs and nothing is
    // reported.
    const auto run_until = [&](double time) -> swf::Status {
        for (double reached = clock.now(); reached < time;) {
            reached = std::min(time, reached + kReportEvery);
            clock.run_until(reached);
            if (progress && !progress(seconds > 0 ? std::min(1.0, reached / seconds) : 1.0)) {
                return swf::Error{"stopped before the end", 0, {}};
            }
        }
        return swf::Ok{};
    };
    for (std::size_t i = 0; i < input.size(); ++i) {
        TRY(run_until(input[i].time));
        clock.apply_step(input[i], i);
    }
    TRY(run_until(seconds));
    // The samples are handed over only when the caller asked for them.
    if (samples != nullptr) *samples = clock.take_recording();
    return swf::Ok{};
}

}  // namespace

swf::Result<OfflineSound> render_offline(std::span<const std::uint8_t> movie,
                                         std::span<const InputStep> input, double seconds, int rate,
                                         SoundTiming timing, const OfflineProgress& progress) {
    std::unique_ptr<AudioEngine> audio = AudioEngine::offline(rate);
    audio->set_sound_timing(timing);
    // Wrapping the engine in a StartLog records every start on its way to being mixed.
    StartLog starts(*audio);
    Player player;
    OfflineSound sound{{}, rate, {}};
    TRY(run_offline(movie, input, seconds, audio.get(), starts, player, progress, &sound.samples));
    sound.starts = starts.take_starts();
    return sound;
}

swf::Result<std::vector<SoundStart>> sound_starts_offline(std::span<const std::uint8_t> movie,
                                                          std::span<const InputStep> input,
                                                          double seconds) {
    // NoSound takes the engine's place and the audio pointer is null, so nothing is decoded or
    // mixed, while StartLog still records every start.
    NoSound silence;
    StartLog starts(silence);
    Player player;
    TRY(run_offline(movie, input, seconds, nullptr, starts, player, {}, nullptr));
    return starts.take_starts();
}

}  // namespace player
