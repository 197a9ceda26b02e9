// The engine lets the device go when the movie is silent and takes it again for the next sound:
// through SDL's dummy driver (real-time callbacks, no output) with a monitor on the mixed
// buffers, and through the disk driver, whose open fails when its file cannot be written.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/player/audio/audio_engine.h"
#include "tests/support/scoped_variable.h"

namespace player {
namespace {

using namespace std::chrono_literals;

constexpr int kRate = 48000;
// SDL's dummy and disk drivers wait whole milliseconds between buffers: with 5 ms buffers they
// play at the rate they claim (with 256 frames, 6 % fast).
constexpr int kBufferFrames = 240;
constexpr auto kReleaseAfter = 300ms;
constexpr int kSoundRate = 44100;
constexpr double kLeadInSeconds = 0.2;  // of silence, as every piano note begins with
constexpr float kTonePeak = 0.3f;

// A 16-bit mono PCM sound at 44.1 kHz: 0.2 s of silence, then 0.1 s of a tone.
swf::DefineSound note_like(swf::CharacterId id) {
    swf::DefineSound sound;
    sound.id = id;
    sound.format = swf::SoundFormatByte{swf::SoundFormat::UncompressedLittleEndian, 3, true, false};
    const auto lead_in = static_cast<std::size_t>(kLeadInSeconds * kSoundRate);
    const std::size_t frames = lead_in + kSoundRate / 10;
    sound.sample_count = static_cast<std::uint32_t>(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double tone =
            i < lead_in ? 0 : kTonePeak * std::sin(2 * M_PI * 440 * double(i) / kSoundRate);
        const auto s = static_cast<std::int16_t>(std::lround(tone * 32767));
        sound.data.push_back(static_cast<std::uint8_t>(s & 0xFF));
        sound.data.push_back(static_cast<std::uint8_t>((s >> 8) & 0xFF));
    }
    return sound;
}

// Watches the mixed buffers on the audio thread: when the first audible sample since the last
// reset was played.
class OnsetMonitor {
  public:
    DeviceSettings settings(std::chrono::milliseconds release_after) {
        DeviceSettings s;
        s.rate = kRate;
        s.buffer_frames = kBufferFrames;
        s.release_after = release_after;
        s.monitor = [this](std::span<const float> stereo, AudioClock::time_point played_at) {
            bool loud = false;
            for (float v : stereo) {
                loud = loud || std::abs(v) >= kAudible;
                if (std::abs(v) > peak_.load(std::memory_order_relaxed)) {
                    peak_.store(std::abs(v), std::memory_order_relaxed);
                }
            }
            if (loud) {
                last_loud_ns_.store(AudioClock::now().time_since_epoch().count(),
                                    std::memory_order_release);
            }
            if (onset_ns_.load(std::memory_order_acquire) != 0) return;
            for (std::size_t i = 0; i < stereo.size(); i += 2) {
                if (std::abs(stereo[i]) < kAudible) continue;
                const auto at =
                    played_at + std::chrono::nanoseconds(std::int64_t(1e9 * double(i / 2) / kRate));
                onset_ns_.store(at.time_since_epoch().count(), std::memory_order_release);
                return;
            }
        };
        return s;
    }
    void reset() {
        onset_ns_.store(0, std::memory_order_release);
        peak_.store(0, std::memory_order_relaxed);
    }
    // Waits until nothing was heard for a while (at most two seconds); false if it never ends.
    bool wait_for_quiet() const {
        const auto give_up = AudioClock::now() + 2s;
        while (AudioClock::now() < give_up) {
            const AudioClock::time_point last{
                AudioClock::duration(last_loud_ns_.load(std::memory_order_acquire))};
            if (AudioClock::now() - last > 50ms) return true;
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }
    // The loudest sample since the last reset.
    float peak() const { return peak_.load(std::memory_order_relaxed); }
    // The onset, or nothing within two seconds.
    std::optional<AudioClock::time_point> wait_for_onset() const {
        const auto give_up = AudioClock::now() + 2s;
        while (AudioClock::now() < give_up) {
            if (const auto ns = onset_ns_.load(std::memory_order_acquire); ns != 0) {
                return AudioClock::time_point(AudioClock::duration(ns));
            }
            std::this_thread::sleep_for(1ms);
        }
        return std::nullopt;
    }

  private:
    static constexpr float kAudible = 0.01f;
    std::atomic<AudioClock::duration::rep> onset_ns_{0};
    std::atomic<AudioClock::duration::rep> last_loud_ns_{0};
    std::atomic<float> peak_{0};
};

// Polls `condition` for up to `limit`.
template <class Condition>
bool becomes_true(Condition condition, std::chrono::milliseconds limit) {
    const auto give_up = AudioClock::now() + limit;
    while (!condition()) {
        if (AudioClock::now() > give_up) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

using ScopedEnv = test_support::ScopedVariable;

// Each way is timed three times and the earliest taken: on a busy machine a callback run late
// can only make a note later. The dummy driver only sleeps between buffers, so on a busy machine
// it plays a little slow as well: the onset itself is checked loosely.
TEST(DeviceRelease, ANoteAfterTheReleaseSoundsWhenOneWithTheDeviceHeldDoes) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    OnsetMonitor monitor;
    auto engine = AudioEngine::open_device(monitor.settings(600ms));
    ASSERT_TRUE(engine->plays_on_a_device());
    ASSERT_EQ(engine->sample_rate(), kRate);
    engine->define_sound(1, note_like(1));
    ASSERT_TRUE(engine->last_error().empty()) << engine->last_error();
    engine->wait_until_ready();  // timed here is the device, not the resampling
    EXPECT_TRUE(engine->device_is_open()) << "held from the start";

    // Seconds from the key to the note's first audible sample.
    auto onset_after_key = [&]() -> std::optional<double> {
        monitor.reset();
        const auto key = AudioClock::now();
        engine->start_sound(1, {});
        const auto onset = monitor.wait_for_onset();
        if (!onset) return std::nullopt;
        return std::chrono::duration<double>(*onset - key).count();
    };

    double held = 1e9, released = 1e9;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // The note lasts 0.3 s; then the release delay and the holder's next look.
        ASSERT_TRUE(becomes_true([&] { return !engine->device_is_open(); }, 3000ms))
            << "the device is still held after the note ended and the delay passed";
        const auto after_release = onset_after_key();
        ASSERT_TRUE(after_release) << "the note after the release was never heard";
        EXPECT_TRUE(engine->device_is_open());
        ASSERT_TRUE(monitor.wait_for_quiet()) << "the note never ended";
        ASSERT_TRUE(engine->device_is_open()) << "released as soon as the note ended";
        const auto while_held = onset_after_key();
        ASSERT_TRUE(while_held) << "the note with the device held was never heard";
        released = std::min(released, *after_release);
        held = std::min(held, *while_held);
        std::this_thread::sleep_for(150ms);
    }
    const double buffer_seconds = double(kBufferFrames) / kRate;
    EXPECT_NEAR(released, held, buffer_seconds)
        << "onset " << held << " s after its key with the device held, " << released
        << " s after the device was released";
    EXPECT_NEAR(held, kLeadInSeconds, 4 * buffer_seconds)
        << "a note starts with its silent lead-in, measured from its key";
}

TEST(DeviceRelease, SoundKeepsTheDeviceAndSilenceLetsItGo) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    OnsetMonitor monitor;
    auto engine = AudioEngine::open_device(monitor.settings(600ms));
    engine->define_sound(1, note_like(1));
    // Starts every 0.2 s for 1.2 s: never 0.6 s of silence, so never released.
    for (int i = 0; i < 6; ++i) {
        engine->start_sound(1, {});
        std::this_thread::sleep_for(200ms);
        EXPECT_TRUE(engine->device_is_open()) << "released while sounding, after start " << i;
    }
    EXPECT_TRUE(becomes_true([&] { return !engine->device_is_open(); }, 3000ms));
}

TEST(DeviceRelease, AFailedReopenSaysSoOnceAndTheNextSoundTriesAgain) {
    const auto out_file = std::filesystem::temp_directory_path() / "keypiano-device-release.raw";
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", out_file.string());
    OnsetMonitor monitor;
    auto engine = AudioEngine::open_device(monitor.settings(kReleaseAfter));
    ASSERT_TRUE(engine->plays_on_a_device());
    engine->define_sound(1, note_like(1));
    ASSERT_TRUE(becomes_true([&] { return !engine->device_is_open(); }, 3000ms));

    {
        // The device is gone: its file can no longer be written.
        ScopedEnv gone("SDL_DISKAUDIOFILE", "/nonexistent-keypiano-dir/out.raw");
        testing::internal::CaptureStderr();
        for (int attempt = 1; attempt <= 3; ++attempt) {
            engine->start_sound(1, {});
            EXPECT_TRUE(becomes_true([&] { return engine->failed_reopens() == attempt; }, 2000ms))
                << "attempt " << attempt;
        }
        const std::string said = testing::internal::GetCapturedStderr();
        // Named with the program that runs the engine, here the test program.
        const std::string message = "player_audio_tests: audio device lost";
        const auto first = said.find(message);
        EXPECT_NE(first, std::string::npos) << said;
        EXPECT_EQ(said.find(message, first + 1), std::string::npos) << "said more than once";
        EXPECT_FALSE(engine->device_is_open());
    }

    // Back again: the next sound opens it, and only that sound plays, none of the failed ones.
    monitor.reset();
    engine->start_sound(1, {});
    EXPECT_TRUE(becomes_true([&] { return engine->device_is_open(); }, 2000ms));
    EXPECT_TRUE(monitor.wait_for_onset()) << "the sound after the device came back is silent";
    std::this_thread::sleep_for(400ms);  // the whole sound
    EXPECT_NEAR(monitor.peak(), kTonePeak, 0.02f) << "the failed starts sounded with it";
    engine.reset();
    std::filesystem::remove(out_file);
}

}  // namespace
}  // namespace player
