// The mixer's side of sounds prepared on another thread: a start that comes before its sound's
// samples are ready is neither lost nor cut short.
#include "platform/player/audio/mixer.h"

#include <gtest/gtest.h>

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

    sound.samples = {0.1f, 0.2f, 0.3f, 0.4f};
    sound.ready.store(true, std::memory_order_release);
    out.assign(2 * 6, 1.0f);
    mixer.render(out);
    const std::vector<float> whole = {0.1f, 0.1f, 0.2f, 0.2f, 0.3f, 0.3f,
                                      0.4f, 0.4f, 0.0f, 0.0f, 0.0f, 0.0f};
    for (std::size_t i = 0; i < whole.size(); ++i) EXPECT_FLOAT_EQ(out[i], whole[i]) << i;
    EXPECT_EQ(mixer.active_voices(), 0u);
}

}  // namespace
}  // namespace player
