// The note table and voices as data: the real files describe the scale the keyboard plays, and
// broken files are refused with a message that names the fault.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "movie/notes/mp3_encoder.h"
#include "movie/notes/note_set.h"

namespace notes {
namespace {

// String literal concatenation joins the build's source-dir macro to the path, so these tests read
// the real asset files.
const std::filesystem::path kNotesDir = KEYPIANO_SOURCE_DIR "/assets/notes";

// For example, 220 Hz to 440 Hz gives 1200.
double cents_between(double low, double high) {
    return 1200 * std::log2(high / low);
}

// The table gives frequencies to 0.1 Hz: how far, in cents, that rounding may move one.
double rounding_cents(double frequency) {
    // Half of the 0.1 Hz step is the largest error; at 100 Hz this is 1200 * log2(1.0005), about
    // 0.87 cents.
    return 1200 * std::log2(1 + 0.05 / frequency);
}

// Keys a to z take degrees 1 to 7 in turn, and band i / 7; so a to g are band 0 and the last band,
// y and z, holds only two keys.
TEST(NoteSet, TheKeysPlayFourOctavesOfOneMajorScale) {
    auto notes = load_note_set(kNotesDir);
    ASSERT_TRUE(notes.ok()) << notes.error().describe();
    ASSERT_EQ(notes->size(), 26u);
    // Index (i - 1) % 7 is the left key's degree minus one. For key d, the left key c is degree 3,
    // giving index 2 and 100 cents.
    const int step_cents[7] = {200, 200, 100, 200, 200, 200, 100};  // degree d to d + 1
    for (std::size_t i = 0; i < 26; ++i) {
        const Note& note = (*notes)[i];
        SCOPED_TRACE(std::string("key ") + note.letter);
        EXPECT_EQ(note.letter, static_cast<char>('a' + i));
        EXPECT_EQ(note.degree, static_cast<int>(i % 7) + 1);
        EXPECT_EQ(note.band, static_cast<Band>(i / 7));
        // Nearest equal-tempered note and the distance from it agree with the frequency.
        double from_a4 = 1200 * std::log2(note.frequency / 440.0);
        // The MIDI number comes from the nearest 100-cent step from A4 (69). For example, 261.6 Hz
        // is about -900.3 cents, which rounds to -9 and gives 60.
        EXPECT_EQ(note.midi, 69 + static_cast<int>(std::lround(from_a4 / 100)));
        // The allowance is half a cent plus what the 0.1 Hz rounding can add.
        EXPECT_NEAR(note.cents, from_a4 - 100 * (note.midi - 69),
                    0.5 + rounding_cents(note.frequency));
        if (i > 0) {
            double step = cents_between((*notes)[i - 1].frequency, note.frequency);
            const Note& left = (*notes)[i - 1];
            EXPECT_NEAR(step, step_cents[(i - 1) % 7],
                        4 + rounding_cents(left.frequency) + rounding_cents(note.frequency));
        }
        // Only the degree-1 keys h, o and v have a key seven places below.
        if (i >= 7 && note.degree == 1) {
            const Note& octave_below = (*notes)[i - 7];
            EXPECT_NEAR(
                cents_between(octave_below.frequency, note.frequency), 1200,
                5 + rounding_cents(octave_below.frequency) + rounding_cents(note.frequency));
        }
    }
}

// A notes folder holding copies of the real files with one line changed.
class BrokenNoteSet : public testing::Test {
  protected:
    // The folder name holds the random seed and the test name, so different tests and seeds get
    // separate folders.
    void SetUp() override {
        dir_ =
            std::filesystem::temp_directory_path() /
            ("keypiano-notes-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        for (const char* name : {"note_table.tsv", "voices.tsv"}) {
            // Overwriting lets SetUp run again inside a test and restore the real files over an
            // earlier edit.
            std::filesystem::copy_file(kNotesDir / name, dir_ / name,
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }
    // A test that calls SetUp again reuses the same path, so this one removal clears it.
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Replaces the first occurrence of `from` in `file`.
    void edit(const char* file, const std::string& from, const std::string& to) {
        std::ifstream in(dir_ / file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        // Only the first match is replaced, so each `from` must be unique enough to hit the
        // intended line.
        text.replace(at, from.size(), to);
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the loader reads it.
        std::ofstream(dir_ / file) << text;
    }

    std::filesystem::path dir_;
};

TEST_F(BrokenNoteSet, IsRefusedWithAMessageNamingTheFault) {
    struct Case {
        const char* file;
        std::string from, to;
        std::string message_part;
    };
    // Each case makes one edit to the tab-separated files and expects the refusal message to
    // contain `message_part`.
    const Case cases[] = {
        {"note_table.tsv", "b\tlow\t2\t134.8", "b\tlow\t2\t13x.8", "not a number"},
        {"note_table.tsv", "\t44\t45\n", "\t44\t46\n", "clip id is not sound id + 1"},
        {"note_table.tsv", "c\tlow\t3", "b\tlow\t3", "appears twice"},
        {"note_table.tsv", "d\tlow\t4\t160.3", "d\tlow\t4\t150.3", "not higher than"},
        {"note_table.tsv", "e\tlow\t5", "e\tlowest\t5", "not an octave band"},
        {"note_table.tsv", "\t92\t93\n", "\t92\n", "one per header column"},
        {"voices.tsv", "\tunison\t", "\tin tune\t", "strings must be unison or beating"},
        {"voices.tsv", "\na\t", "\nA\t", "not a key letter"},
        {"voices.tsv", "0.0500\t0.0\t0.0800", "0.0500\t-1.0\t0.0800", "prompt rise out of"},
        {"voices.tsv", "0.0500\t0.0\t0.0800", "0.0500\t40.0\t0.0800", "prompt rise out of"},
        {"voices.tsv", "beating\t1.130", "beating\t-1.730", "dip margin out of"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        // Calling SetUp again copies the real files back, so each case carries only its own edit.
        SetUp();
        edit(c.file, c.from, c.to);
        auto notes = load_note_set(dir_);
        ASSERT_FALSE(notes.ok());
        EXPECT_NE(notes.error().message.find(c.message_part), std::string::npos)
            << notes.error().message;
    }
}

TEST_F(BrokenNoteSet, AMissingFileOrKeyIsRefused) {
    std::filesystem::remove(dir_ / "voices.tsv");
    auto no_voices = load_note_set(dir_);
    ASSERT_FALSE(no_voices.ok());
    // A missing file is refused with a message that names that file.
    EXPECT_NE(no_voices.error().message.find("voices.tsv"), std::string::npos);

    SetUp();
    // Prefixing '#' to k's line stops the loader from reading it as key k's voice.
    edit("voices.tsv", "\nk\t", "\n#k\t");
    auto no_k = load_note_set(dir_);
    ASSERT_FALSE(no_k.ok());
    EXPECT_NE(no_k.error().message.find("key k has no voice"), std::string::npos)
        << no_k.error().message;
}

TEST(Mp3Encoder, RefusesAnythingButAWholeNote) {
    std::vector<float> short_note(1000, 0.0f);
    auto encoded = encode_note_mp3(short_note);
    ASSERT_FALSE(encoded.ok());
    // The refusal names the whole note's sample count.
    EXPECT_NE(encoded.error().message.find("30528"), std::string::npos);
}

}  // namespace
}  // namespace notes
