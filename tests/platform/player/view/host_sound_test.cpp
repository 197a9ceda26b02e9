// The host's own sound through the view: defined once as plain samples beside the movie's sounds,
// started on every play, and refused at a rate SWF sounds cannot have.
#include <gtest/gtest.h>

#include <QApplication>
#include <vector>

#include "platform/player/audio/sound_output.h"
#include "platform/player/view/player_view.h"

namespace {

// Keeps a copy of each sound description handed to define_sound and counts start_sound calls; ids
// and SoundInfo are ignored, so the test sees only what was defined and how often playback began.
struct CountingOutput : player::SoundOutput {
    std::vector<swf::DefineSound> defined;
    int starts = 0;
    void define_sound(swf::CharacterId, const swf::DefineSound& sound) override {
        defined.push_back(sound);
    }
    void start_sound(swf::CharacterId, const swf::SoundInfo&) override { ++starts; }
    void stop_all() override {}
};

TEST(HostSound, IsDefinedOnceAsPlainSamplesAndStartedOnEveryPlay) {
    static int argc = 1;
    static char name[] = "host_sound_tests";
    static char* argv[] = {name, nullptr};
    // A QApplication must exist before any widget is built; one is made only when none exists yet,
    // and argc and argv are static because Qt requires them to stay valid for the application's
    // whole lifetime.
    if (QApplication::instance() == nullptr) new QApplication(argc, argv);

    player::PlayerView view;
    CountingOutput output;
    view.set_sound_output(&output);
    const std::vector<std::int16_t> click = {0, 1000, -1000, 258};
    view.play_sound(click, 22050);
    // The same samples at the same rate are played a second time, so the view is expected to reuse
    // its first definition: one define, two starts.
    view.play_sound(click, 22050);
    ASSERT_EQ(output.defined.size(), 1u);
    EXPECT_EQ(output.starts, 2);
    const swf::DefineSound& sound = output.defined[0];
    EXPECT_EQ(sound.format.format, swf::SoundFormat::UncompressedLittleEndian);
    EXPECT_EQ(sound.format.sample_rate(), 22050u);
    EXPECT_TRUE(sound.format.is_16_bit);
    EXPECT_FALSE(sound.format.stereo);
    EXPECT_EQ(sound.sample_count, 4u);
    // Each 16-bit sample is written low byte first: 1000 = 0x03E8 gives e8 03, -1000 = 0xFC18
    // gives 18 fc, and 258 = 0x0102 gives 02 01.
    EXPECT_EQ(sound.data,
              (std::vector<std::uint8_t>{0x00, 0x00, 0xe8, 0x03, 0x18, 0xfc, 0x02, 0x01}));

    const std::vector<std::int16_t> other = {5, 6};
    view.play_sound(other, 44100);
    EXPECT_EQ(output.defined.size(), 2u) << "other samples are defined anew";
    view.play_sound(other, 48000);
    // The starts count stays at 3 (two clicks plus the 44100 Hz play), so the 48000 Hz call starts
    // nothing.
    EXPECT_EQ(output.starts, 3) << "48 kHz is no SWF rate";
}

}  // namespace
