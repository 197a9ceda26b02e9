// The 26 note sounds as the movie carries them: their stored layout, and how each sounds once a
// player has decoded it (MP3 round trip, SeekSamples skipped), measured against the sound figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <vector>

#include "movie/notes/note_format.h"
#include "movie/notes/note_set.h"
#include "movie/notes/note_sounds.h"
#include "movie/notes/tools/analysis/note_figures.h"
#include "movie/notes/tools/analysis/played_note.h"
#include "movie/notes/tools/analysis/sound_targets.h"

namespace notes {
namespace {

const char* const kNotesDir = KEYPIANO_SOURCE_DIR "/assets/notes";

struct Built {
    std::vector<Note> notes;
    std::vector<SoundTargets> targets;
    std::vector<swf::DefineSound> sounds;
    std::vector<PlayedNote> played;
    std::vector<NoteFigures> figures;
};

// Building, decoding and measuring all 26 notes takes about a second: do it once.
class NoteSoundsTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        built_ = new Built;
        auto notes = load_note_set(kNotesDir);
        auto targets = load_sound_targets(kNotesDir);
        auto sounds = build_note_sounds(kNotesDir);
        ASSERT_TRUE(notes.ok()) << notes.error().describe();
        ASSERT_TRUE(targets.ok()) << targets.error().describe();
        ASSERT_TRUE(sounds.ok()) << sounds.error().describe();
        built_->notes = *notes;
        built_->targets = *targets;
        built_->sounds = *sounds;
        for (std::size_t i = 0; i < built_->sounds.size(); ++i) {
            auto played = play_note_sound(built_->sounds[i]);
            ASSERT_TRUE(played.ok()) << played.error().describe();
            const Note& note = built_->notes[i];
            built_->figures.push_back(
                measure_note(played->samples, note.frequency, note.voice.inharmonicity));
            built_->played.push_back(std::move(*played));
        }
    }
    static void TearDownTestSuite() {
        delete built_;
        built_ = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(built_, nullptr);
        ASSERT_EQ(built_->figures.size(), 26u) << "the note sounds could not be built";
    }
    static Built* built_;
};
Built* NoteSoundsTest::built_ = nullptr;

TEST_F(NoteSoundsTest, EachKeyHasItsSoundIdInKeyOrder) {
    // Ids rise by 4 from a (40) to m (88), then fall by 4 from n (140) to z (92).
    const std::uint16_t expected[26] = {40,  44,  48,  52,  56,  60,  64,  68,  72,
                                        76,  80,  84,  88,  140, 136, 132, 128, 124,
                                        120, 116, 112, 108, 104, 100, 96,  92};
    for (std::size_t i = 0; i < 26; ++i) {
        EXPECT_EQ(built_->sounds[i].id, expected[i]) << "key " << static_cast<char>('a' + i);
        EXPECT_EQ(built_->notes[i].clip_id, expected[i] + 1);
    }
}

TEST_F(NoteSoundsTest, EverySoundHasTheStoredLayout) {
    for (const swf::DefineSound& sound : built_->sounds) {
        SCOPED_TRACE("sound " + std::to_string(sound.id));
        const swf::SoundFormatByte& f = sound.format;
        int packed = (static_cast<int>(f.format) << 4) | (f.rate << 2) | (f.is_16_bit << 1) |
                     static_cast<int>(f.stereo);
        EXPECT_EQ(packed, 0x26);
        EXPECT_EQ(f.sample_rate(), 11025u);
        EXPECT_EQ(sound.sample_count, 30528u);
        // Body: id (2) + format (1) + sample count (4) + SeekSamples (2) + frames.
        EXPECT_EQ(2 + 1 + 4 + sound.data.size(), 6041u);
        ASSERT_EQ(sound.data.size(), 2 + 58 * 104u);
        EXPECT_EQ(sound.data[0] | (sound.data[1] << 8), 1633);
        for (std::size_t frame = 0; frame < 58; ++frame) {
            const std::uint8_t* header = sound.data.data() + 2 + frame * 104;
            EXPECT_EQ(std::memcmp(header, kFrameHeader, 4), 0) << "frame " << frame;
            EXPECT_EQ(header[0], 0xFF);
            EXPECT_EQ(header[1], 0xE3);
            EXPECT_EQ(header[2], 0x20);
            EXPECT_EQ(header[3], 0xC0);
        }
    }
}

TEST_F(NoteSoundsTest, StreamsDecodeToWholeFramesAndStopAfterTheNote) {
    for (std::size_t i = 0; i < 26; ++i) {
        SCOPED_TRACE(std::string("key ") + static_cast<char>('a' + i));
        const PlayedNote& played = built_->played[i];
        EXPECT_EQ(1633 + played.samples.size() + played.after.size(), 58 * 576u);
        // What follows the note is only a residue, 20 dB or more below its last stretch.
        std::span<const float> last(played.samples.data() + played.samples.size() - 256, 256);
        EXPECT_LE(rms_dbfs(played.after), rms_dbfs(last) - 20);
    }
}

TEST_F(NoteSoundsTest, BuildingAgainGivesTheSameBytes) {
    auto again = build_note_sounds(kNotesDir);
    ASSERT_TRUE(again.ok()) << again.error().describe();
    EXPECT_TRUE(*again == built_->sounds);
}

// Every figure of every note, against the figures every note shares and its own targets.
TEST_F(NoteSoundsTest, EveryNoteSoundsAsSpecifiedAfterDecoding) {
    for (std::size_t i = 0; i < 26; ++i) {
        const Note& note = built_->notes[i];
        const SoundTargets& target = built_->targets[i];
        const NoteFigures& f = built_->figures[i];
        const PlayedNote& played = built_->played[i];
        SCOPED_TRACE(std::string("key ") + note.letter);

        EXPECT_NEAR(cents(f.partial1_hz, note.frequency), 0, 2);
        EXPECT_NEAR(cents(f.partial1_late_hz, note.frequency), 0, 2);

        // Lead-in, onset and attack.
        std::span<const float> lead_in(played.samples.data(), 2205);  // 0.20 s
        EXPECT_LT(rms_dbfs(lead_in), -90);
        EXPECT_GE(f.first_audible_s, 0.26);
        EXPECT_LE(f.first_audible_s, 0.27);
        EXPECT_GE(f.loudest_sample_s, 0.28);
        EXPECT_LE(f.loudest_sample_s, 0.41);
        EXPECT_GE(f.attack_rise_s, 0.020);
        EXPECT_LE(f.attack_rise_s, 0.130);

        // Levels.
        EXPECT_NEAR(f.peak_dbfs, target.peak_dbfs, 1.0);
        EXPECT_NEAR(f.rms_1s_dbfs, target.rms_1s_dbfs, 1.0);
        EXPECT_NEAR(f.fall_20db_s, target.fall_20db_s, 0.15 * target.fall_20db_s);
        if (target.swell) {
            EXPECT_GE(f.swell_after_fall_db, 3);
            EXPECT_LE(f.swell_after_fall_db, 11);
        } else {
            EXPECT_LE(f.decay_swell_db, 2);
        }

        // Fade and end.
        EXPECT_GE(f.fade_db, 13);
        EXPECT_LE(f.fade_db, 25);
        EXPECT_GE(f.before_fade_db, 0.5);
        EXPECT_LE(f.before_fade_db, 13);
        EXPECT_NEAR(f.end_db, target.end_db, 1.5);
        EXPECT_GE(f.end_db, 38);
        EXPECT_LE(f.end_db, 54.5);
        // Its own level too, half a dB allowed for the rounding of the whole-dB figures.
        EXPECT_GE(f.end_dbfs, kEndLevelDbfs.min - 0.5);
        EXPECT_LE(f.end_dbfs, kEndLevelDbfs.max + 0.5);
        // A quiet note may cross zero on its very last sample; it still sounds over its last few.
        const auto tail = std::span(played.samples).last(8);
        EXPECT_TRUE(std::any_of(tail.begin(), tail.end(), [](float x) { return x != 0.0f; }))
            << "the note runs to its end";

        // Partial balance just after the peak, within 1 dB of its range.
        for (int k = 0; k < 3; ++k) {
            if (!target.partial_db[k]) continue;
            EXPECT_GE(f.partial_db[k], target.partial_db[k]->min - 1) << "partial " << k + 2;
            EXPECT_LE(f.partial_db[k], target.partial_db[k]->max + 1) << "partial " << k + 2;
        }
        EXPECT_LT(f.above_band_db, -50);
    }
}

}  // namespace
}  // namespace notes
