// The mixer's side of sounds prepared on another thread: a start that comes before its sound's
// samples are ready is neither lost nor cut short. And a start that reaches the output late
// catches up inside its silent lead-in, never beyond it.
#include "platform/player/audio/mixer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <vector>

namespace player {
namespace {

TEST(Mixer, StartBeforeTheSoundIsReadyWaitsAndThenPlaysItWhole) {
    Mixer mixer(48000);
    MixSound sound;
    sound.id = 7;
    sound.frame_count = 4;
    StartRequest request;
    request.sound = &sound;
    ASSERT_TRUE(mixer.start(request));

    std::vector<float> out(2 * 3, 1.0f);
    mixer.render(out);
    EXPECT_EQ(out, std::vector<float>(6, 0.0f)) << "nothing to play yet";
    EXPECT_EQ(mixer.active_voices(), 1u) << "the voice waits instead of being dropped";

    sound.samples = to_mix_samples(std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f});
    sound.ready.store(true, std::memory_order_release);
    out.assign(2 * 6, 1.0f);
    mixer.render(out);
    const std::vector<float> whole = {0.1f, 0.1f, 0.2f, 0.2f, 0.3f, 0.3f,
                                      0.4f, 0.4f, 0.0f, 0.0f, 0.0f, 0.0f};
    for (std::size_t i = 0; i < whole.size(); ++i) EXPECT_NEAR(out[i], whole[i], 1.0 / 32768) << i;
    EXPECT_EQ(mixer.active_voices(), 0u);
}

// While no output takes the commands (a released device), a movie may stop its sounds every
// frame: the next start must still find room, and the stops still act in their order.
TEST(Mixer, RepeatedStopsWithNoStartBetweenNeverFillTheQueue) {
    Mixer mixer(48000);
    MixSound sound;
    sound.id = 7;
    sound.frame_count = 4;
    sound.samples = to_mix_samples(std::vector<float>{0.5f, 0.5f, 0.5f, 0.5f});
    sound.ready.store(true, std::memory_order_release);
    StartRequest request;
    request.sound = &sound;
    ASSERT_TRUE(mixer.start(request));
    for (int i = 0; i < 1000; ++i) {
        ASSERT_TRUE(mixer.stop(swf::CharacterId(7 + i % 3))) << i;
        ASSERT_TRUE(mixer.stop_all()) << i;
    }
    ASSERT_TRUE(mixer.start(request)) << "the queue filled up with stops";

    std::vector<float> out(2 * 2, 0.0f);
    mixer.render(out);
    EXPECT_EQ(mixer.active_voices(), 1u) << "the first start stopped, the last one playing";
    EXPECT_FLOAT_EQ(out[0], 0.5f);

    // A stop after a start is queued again.
    ASSERT_TRUE(mixer.stop(7));
    mixer.render(out);
    EXPECT_EQ(mixer.active_voices(), 0u);
}

TEST(Mixer, ALateStartCatchesUpInsideItsSilentLeadInOnly) {
    using std::chrono::milliseconds;
    constexpr int kRate = 1000;  // a frame a millisecond
    MixSound sound;
    sound.id = 3;
    sound.frame_count = 14;
    sound.samples = to_mix_samples(
        std::vector<float>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.5f, 0.25f, 0.125f, 0.0625f});
    sound.lead_in = 10;
    sound.ready.store(true, std::memory_order_release);
    const AudioClock::time_point asked = AudioClock::time_point{} + std::chrono::hours(1);
    struct Case {
        const char* name;
        bool stamped;                      // the start carries when it was asked
        std::optional<milliseconds> late;  // the buffer's time after the ask; none: offline
        std::uint64_t in_frame;
        std::size_t first_heard;  // output frame of the sample 0.5
    };
    const Case cases[] = {
        {"offline: played whole", true, std::nullopt, 0, 10},
        {"in time", true, milliseconds(0), 0, 10},
        {"4 ms late", true, milliseconds(4), 0, 6},
        {"later than the lead-in", true, milliseconds(25), 0, 0},
        {"from frame 3, 4 ms late", true, milliseconds(4), 3, 3},
        {"not stamped", false, milliseconds(4), 0, 10},
        {"buffer before the ask", true, milliseconds(-4), 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mixer mixer(kRate);
        StartRequest request;
        request.sound = &sound;
        request.in_frame = c.in_frame;
        if (c.stamped) request.asked_at = asked;
        ASSERT_TRUE(mixer.start(request));
        std::vector<float> out(2 * 16, 1.0f);
        mixer.render(out, c.late ? asked + *c.late : AudioClock::time_point{});
        std::vector<float> left;
        for (std::size_t i = 0; i < out.size(); i += 2) left.push_back(out[i]);
        std::vector<float> expected(16, 0.0f);
        for (std::size_t k = 0; k < 4 && c.first_heard + k < 16; ++k) {
            expected[c.first_heard + k] = sound.samples[10 + k] * kMixSampleScale;
        }
        EXPECT_EQ(left, expected);
    }
}

}  // namespace
}  // namespace player
