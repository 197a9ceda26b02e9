// The engine's behaviour as a movie uses it, rendered offline: overlapping starts, sync flags,
// loops, points, envelopes, voice stealing, the limiter, and the device and WAV outputs.
#include "platform/player/audio/audio_engine.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "movie/notes/note_set.h"
#include "movie/notes/note_sounds.h"
#include "platform/player/audio/sound_preparer.h"
#include "tests/platform/player/support/pcm_sound.h"

namespace player {
namespace {

constexpr int kRate = 22050;  // sounds at the output rate: no resampling, exact expectations

using player::testing::pcm;

// A ramp 0.001, 0.002, ... quiet enough that the limiter never acts.
std::vector<float> ramp(std::size_t n) {
    std::vector<float> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<float>(i + 1) / 1024.0f / 8;
    return v;
}

std::vector<float> left_channel(const std::vector<float>& stereo) {
    std::vector<float> left;
    for (std::size_t i = 0; i < stereo.size(); i += 2) left.push_back(stereo[i]);
    return left;
}

class OfflineEngine : public ::testing::Test {
  protected:
    void SetUp() override {
        engine_ = AudioEngine::offline(kRate);
        engine_->define_sound(1, pcm(1, ramp(100)));
        ASSERT_TRUE(engine_->last_error().empty()) << engine_->last_error();
    }
    std::vector<float> render_left(std::size_t frames) {
        return left_channel(engine_->render_frames(frames));
    }
    std::unique_ptr<AudioEngine> engine_;
};

TEST_F(OfflineEngine, StartsOverlapAndSum) {
    const auto single = ramp(100);
    engine_->start_sound(1, {});
    auto first = render_left(30);
    engine_->start_sound(1, {});  // the first instance is 30 frames in
    auto rest = render_left(150);
    first.insert(first.end(), rest.begin(), rest.end());
    for (std::size_t i = 0; i < first.size(); ++i) {
        float expected =
            (i < 100 ? single[i] : 0.0f) + (i >= 30 && i < 130 ? single[i - 30] : 0.0f);
        ASSERT_NEAR(first[i], expected, 1e-6) << "frame " << i;
    }
    EXPECT_EQ(engine_->render_frames(10), std::vector<float>(20, 0.0f)) << "both ended";
}

TEST_F(OfflineEngine, SoundInfoOptions) {
    const auto single = ramp(100);
    struct Case {
        const char* name;
        swf::SoundInfo info;
        std::vector<float> expected;  // left channel
    };
    swf::SoundInfo looped;
    looped.loop_count = 3;
    swf::SoundInfo cut;  // in and out points count 44.1 kHz samples: twice our frames
    cut.in_point = 20;
    cut.out_point = 60;
    swf::SoundInfo faded;
    faded.envelope = std::vector<swf::SoundInfo::EnvelopePoint>{{0, 32768, 32768}, {100, 0, 0}};

    std::vector<float> three_times, middle, envelope;
    for (int k = 0; k < 3; ++k) three_times.insert(three_times.end(), single.begin(), single.end());
    middle.assign(single.begin() + 10, single.begin() + 30);
    for (std::size_t i = 0; i < 100; ++i) {
        envelope.push_back(single[i] * std::max(0.0f, 1.0f - static_cast<float>(i) / 50.0f));
    }
    const Case cases[] = {{"three loops", looped, three_times},
                          {"in and out points", cut, middle},
                          {"envelope to silence at 44.1 kHz sample 100", faded, envelope}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine_->stop_all();
        engine_->start_sound(1, c.info);
        auto out = render_left(c.expected.size() + 20);
        for (std::size_t i = 0; i < out.size(); ++i) {
            float expected = i < c.expected.size() ? c.expected[i] : 0.0f;
            ASSERT_NEAR(out[i], expected, 1e-5) << "frame " << i;
        }
    }
}

TEST_F(OfflineEngine, SyncFlagsStopAndRefuseInstances) {
    const auto single = ramp(100);
    engine_->start_sound(1, {});
    render_left(10);
    swf::SoundInfo no_multiple;
    no_multiple.sync_no_multiple = true;
    engine_->start_sound(1, no_multiple);  // one instance sounds: nothing new starts
    auto out = render_left(10);
    for (std::size_t i = 0; i < 10; ++i) ASSERT_NEAR(out[i], single[10 + i], 1e-6);

    swf::SoundInfo stop;
    stop.sync_stop = true;
    engine_->start_sound(1, stop);
    EXPECT_EQ(render_left(10), std::vector<float>(10, 0.0f));

    engine_->start_sound(1, no_multiple);  // nothing sounds now: it starts
    out = render_left(5);
    EXPECT_NEAR(out[0], single[0], 1e-6);

    engine_->start_sound(99, {});  // never defined: silently nothing
    engine_->stop_all();
    EXPECT_EQ(render_left(10), std::vector<float>(10, 0.0f));
}

TEST_F(OfflineEngine, AllVoicesBusyReplacesTheOldest) {
    // Sound k holds the constant k / 32768 (exact in 16 bits); 65 starts leave sounds 2..65
    // sounding.
    for (swf::CharacterId k = 1; k <= 65; ++k) {
        engine_->define_sound(100 + k, pcm(100 + k, std::vector<float>(1000, k / 32768.0f)));
    }
    for (swf::CharacterId k = 1; k <= 65; ++k) engine_->start_sound(100 + k, {});
    auto out = render_left(10);
    const float expected = (65 * 66 / 2 - 1) / 32768.0f;
    EXPECT_NEAR(out[5], expected, 1e-5);
}

TEST_F(OfflineEngine, LimiterKeepsManyLoudNotesBelowFullScaleAndLeavesQuietOnesAlone) {
    std::vector<float> loud(4410);
    for (std::size_t i = 0; i < loud.size(); ++i) {
        loud[i] = 0.99f * static_cast<float>(std::sin(2 * std::numbers::pi * 440 * i / kRate));
    }
    engine_->define_sound(2, pcm(2, loud));
    for (int k = 0; k < 30; ++k) engine_->start_sound(2, {});
    auto out = engine_->render_frames(4410);
    float peak = 0;
    for (float s : out) peak = std::max(peak, std::abs(s));
    EXPECT_LE(peak, Mixer::kLimiterCeiling + 1e-6f);
    EXPECT_GT(peak, 0.8f) << "limited, not silenced";

    // After the limiter has recovered, a quiet sound comes out unchanged.
    engine_->render_frames(kRate);
    engine_->start_sound(1, {});
    auto quiet = render_left(100);
    const auto single = ramp(100);
    for (std::size_t i = 0; i < 100; ++i) ASSERT_NEAR(quiet[i], single[i], 1e-6);
}

TEST(AudioEngine, NoteSoundPlaysAtTheDeviceRate) {
    auto notes = notes::load_note_set(KEYPIANO_SOURCE_DIR "/assets/notes");
    ASSERT_TRUE(notes.ok());
    auto sound = notes::build_note_sound((*notes)[7]);  // key h
    ASSERT_TRUE(sound.ok());
    auto engine = AudioEngine::offline(48000);
    engine->define_sound(sound->id, *sound);
    ASSERT_TRUE(engine->last_error().empty()) << engine->last_error();
    engine->start_sound(sound->id, {});
    auto out = engine->render_frames(48000 * 3);
    // Silent lead-in, then a note that ends after 2.769 s at any rate.
    auto frame_level = [&](std::size_t from, std::size_t count) {
        double power = 0;
        for (std::size_t i = from; i < from + count; ++i) power += out[2 * i] * out[2 * i];
        return 10 * std::log10(power / count + 1e-30);
    };
    EXPECT_LT(frame_level(0, 9600), -90);         // 0 to 0.2 s
    EXPECT_GT(frame_level(14400, 4800), -30);     // 0.3 to 0.4 s
    EXPECT_EQ(frame_level(133000, 10000), -300);  // after 2.77 s: nothing
    EXPECT_EQ(out[2 * 20000], out[2 * 20000 + 1]) << "mono on both channels";
}

// MP3 streams are decoded on the engine's worker: one that cannot be decoded is silent and says
// why once it was tried, one that holds fewer samples than it claims ends in silence, and neither
// holds up the sounds defined after it.
TEST(AudioEngine, BrokenMp3StreamsAreSilentAndTheirErrorIsKept) {
    std::vector<std::uint8_t> noise(600);
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = std::uint8_t(i * 37 + 11);
    noise[0] = noise[1] = 0;  // SeekSamples 0
    const struct {
        const char* name;
        std::vector<std::uint8_t> data;
        bool error;
    } cases[] = {{"no SeekSamples", {0x01}, true}, {"no MP3 frame in it", noise, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto engine = AudioEngine::offline(kRate);
        swf::DefineSound broken;
        broken.id = 1;
        broken.format = swf::SoundFormatByte{swf::SoundFormat::Mp3, 2, true, false};
        broken.sample_count = 1000;
        broken.data = c.data;
        engine->define_sound(1, broken);
        engine->define_sound(2, pcm(2, ramp(100)));
        engine->start_sound(1, {});
        engine->start_sound(2, {});
        const auto out = left_channel(engine->render_frames(1100));
        EXPECT_EQ(!engine->last_error().empty(), c.error) << engine->last_error();
        const auto ramp_alone = ramp(100);
        for (std::size_t i = 0; i < out.size(); ++i) {
            ASSERT_NEAR(out[i], i < 100 ? ramp_alone[i] : 0.0f, 1e-6) << "frame " << i;
        }
    }
}

// SampleCount sizes the sound before its stream is decoded: a damaged count of 4 G samples must
// not ask for gigabytes (the worker would die of it), while an honest one keeps its length.
TEST(AudioEngine, AnMp3SoundIsNoLongerThanItsDataCouldPlay) {
    swf::DefineSound sound;
    sound.id = 1;
    sound.format = swf::SoundFormatByte{swf::SoundFormat::Mp3, 2, true, true};  // 22 kHz stereo
    sound.data.assign(600, 0);
    const std::size_t most_the_data_holds = 600 * 24 + 1152;  // 576 samples per 24-byte frame
    const struct {
        std::uint32_t declared;
        std::size_t at_most;
    } cases[] = {{1000, 1000}, {0xFFFFFFFFu, most_the_data_holds}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.declared);
        sound.sample_count = c.declared;
        SoundPreparer preparer(kRate);
        MixSound mix;
        preparer.add_mp3(mix, sound);
        EXPECT_EQ(mix.frame_count, std::min<std::size_t>(c.declared, c.at_most));
    }
}

TEST(AudioEngine, DeviceOrSilenceButNeverAFailure) {
    struct Case {
        const char* driver;
        bool expect_device;
    };
    for (Case c : {Case{"dummy", true}, Case{"no-such-driver", false}}) {
        SCOPED_TRACE(c.driver);
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        // What the engine says goes to stderr, named with the program that runs it.
        std::fflush(stderr);
        FILE* said = std::tmpfile();
        ASSERT_NE(said, nullptr);
        const int saved_stderr = ::dup(STDERR_FILENO);
        ::dup2(::fileno(said), STDERR_FILENO);
        auto engine = AudioEngine::open_device();
        std::fflush(stderr);
        ::dup2(saved_stderr, STDERR_FILENO);
        ::close(saved_stderr);
        std::rewind(said);
        std::string message(256, '\0');
        message.resize(std::fread(message.data(), 1, message.size(), said));
        std::fclose(said);
        ASSERT_NE(engine, nullptr);
        EXPECT_EQ(engine->plays_on_a_device(), c.expect_device);
        if (c.expect_device) {
            EXPECT_EQ(message, "");
        } else {
            EXPECT_EQ(message.rfind("player_audio_tests: no audio", 0), 0u) << message;
        }
        engine->define_sound(1, pcm(1, ramp(100)));
        engine->start_sound(1, {});
        engine->stop_all();
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
}  // namespace player
