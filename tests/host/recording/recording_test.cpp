// Recording what is played, and saving it: the recording's timing, the MIDI file read back by a
// reader of our own, and the round trip events -> offline sound -> notes at their times and
// pitches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "host/embedded_data.h"
#include "host/recording/midi_file.h"
#include "host/recording/note_table.h"
#include "host/recording/performance.h"
#include "host/recording/recording.h"
#include "tests/host/support/key_notes.h"
#include "tests/host/support/midi_reader.h"
#include "tests/host/support/note_listener.h"
#include "tests/host/support/piano_pictures.h"

namespace {

using key_notes::midi_of;

// Every test here reads the same note table, the one carried with the test support code.
recording::NoteTable note_table() {
    return key_notes::carried_table();
}

using Kind = ui::PlayerInput::Kind;
using midi_reader::read_midi;
using midi_reader::ReadMidi;
using midi_reader::ReadNote;

// Builds a key event whose key code is the uppercase ASCII letter and whose next member is the
// lowercase letter; the two members after that are zero.
ui::PlayerInput key(Kind kind, char letter) {
    return {kind, letter - 'a' + 'A', letter, 0, 0};
}

}  // namespace

TEST(Recording, CountsTimeFromTheFirstPressAndReleasesWhatIsHeldAtTheStop) {
    recording::Recording take;
    take.add(1.0, key(Kind::KeyDown, 'h'));  // not recording yet
    take.start();
    take.add(2.0, key(Kind::KeyUp, 'h'));            // a release before any press
    take.add(2.1, {Kind::MouseMove, 0, 0, 10, 10});  // and a move
    take.add(3.0, key(Kind::KeyDown, 'o'));
    take.add(3.5, key(Kind::KeyUp, 'o'));
    take.add(4.0, {Kind::MouseDown, 0, 0, 200, 300});
    take.add(4.2, {Kind::MouseMove, 0, 0, 220, 300});
    take.add(4.5, key(Kind::KeyDown, 's'));
    take.stop(5.0);
    take.add(6.0, key(Kind::KeyDown, 't'));  // after the stop

    const std::vector<ui::TimedInput> expected = {
        {0.0, key(Kind::KeyDown, 'o')},           {0.5, key(Kind::KeyUp, 'o')},
        {1.0, {Kind::MouseDown, 0, 0, 200, 300}}, {1.2, {Kind::MouseMove, 0, 0, 220, 300}},
        {1.5, key(Kind::KeyDown, 's')},           {2.0, {Kind::KeyUp, 'S', 0, 0, 0}},
        {2.0, {Kind::MouseUp, 0, 0, 220, 300}},
    };
    ASSERT_EQ(take.events().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(take.events()[i].time, expected[i].time, 1e-9) << i;
        EXPECT_EQ(take.events()[i].input, expected[i].input) << i;
    }
    EXPECT_NEAR(take.length(), 2.0, 1e-9);
    EXPECT_FALSE(take.is_recording());

    // A new start forgets the old take.
    take.start();
    EXPECT_TRUE(take.empty());
    take.stop(9.0);
    EXPECT_TRUE(take.empty());
}

TEST(NoteTable, ReadsKeysSoundsAndMidiNumbersAndRefusesABrokenTable) {
    const recording::NoteTable table = note_table();
    ASSERT_EQ(table.error, "");
    ASSERT_EQ(table.rows.size(), 26u);
    EXPECT_EQ(midi_of(table, 'a'), 47);
    EXPECT_EQ(table.by_sound(68)->letter, 'h');
    EXPECT_EQ(table.by_sound(140)->letter, 'n');
    EXPECT_EQ(table.by_sound(92)->midi, 90);
    EXPECT_EQ(table.by_sound(41), nullptr);

    const struct {
        const char* tsv;
        const char* error;
    } broken[] = {
        {"letter\tmidi\n", "note table: no column 'sound_id'"},
        {"letter\tmidi\tsound_id\na\t47\tforty\n",
         "note table:2: column 'sound_id': 'forty' is not a whole number"},
        {"letter\tmidi\tsound_id\nab\t47\t41\n",
         "note table:2: column 'letter': 'ab' is not a letter a to z"},
        {"letter\tmidi\tsound_id\na\t47\n", "note table:2: expected 3 cells, found 2"},
        {"# nothing\n", "note table: no header row"},
        {"letter\tmidi\tsound_id\n", "note table: the table has no rows"},
    };
    for (const auto& c : broken) {
        const recording::NoteTable table = recording::read_note_table(c.tsv);
        EXPECT_EQ(table.error.substr(0, std::string(c.error).size()), c.error) << c.tsv;
        EXPECT_TRUE(table.rows.empty()) << c.tsv;
    }
}

// 0.5 s lands on tick 480 and 1.25 s on tick 1200. A zero-length note still lasts one tick, to
// 481. The last note starts at 70 s, tick 67200; its number 200 is clamped to 127 and its velocity
// 0 to 1.
TEST(MidiFile, IsFormatZeroWithTempoAndNotesAtTheirTicks) {
    const std::vector<recording::MidiNote> notes = {
        {0.0, 0.5, 71, 100},
        {0.5, 0.5, 71, 100},   // no length: one tick
        {0.5, 1.25, 78, 90},   // starts with the note before it
        {70.0, 71.0, 200, 0},  // out of range: clamped, long after (varlen of several bytes)
    };
    const std::vector<std::uint8_t> file = recording::midi_file(notes, "take");
    const ReadMidi midi = read_midi(file);
    ASSERT_EQ(midi.error, "");
    EXPECT_EQ(midi.format, 0);
    EXPECT_EQ(midi.tracks, 1);
    EXPECT_EQ(midi.division, 480);
    EXPECT_EQ(midi.tempo, 500000);
    EXPECT_TRUE(midi.ended);
    // 480 ticks a quarter at 120 quarters a minute: 960 ticks a second.
    ASSERT_EQ(midi.notes.size(), 4u);
    // Looks a note up by its number and starting tick, so the checks do not rely on the order of
    // notes in the file, such as the two at tick 480.
    auto find = [&](int number, std::uint32_t on) -> const ReadNote* {
        for (const ReadNote& note : midi.notes) {
            if (note.number == number && note.on == on) return &note;
        }
        return nullptr;
    };
    ASSERT_NE(find(71, 0), nullptr);
    EXPECT_EQ(find(71, 0)->off, 480u);
    ASSERT_NE(find(71, 480), nullptr);
    EXPECT_EQ(find(71, 480)->off, 481u);
    ASSERT_NE(find(78, 480), nullptr);
    EXPECT_EQ(find(78, 480)->off, 1200u);
    EXPECT_EQ(find(78, 480)->velocity, 90);
    ASSERT_NE(find(127, 67200), nullptr);
    EXPECT_EQ(find(127, 67200)->velocity, 1);
}

// The presses begin on an arbitrary clock at 100 s; the take counts from the first press, so the
// press times below are also the times in the sound and in the file. The size check allows 2.7 s
// of ring-out after the 3.0 s take, with the factor 2 counting two values per frame.
TEST(RecordingRoundTrip, EventsBecomeSoundAndMidiNotesAtTheirTimesAndPitches) {
    recording::Recording take;
    take.start();
    struct Press {
        double at, up;
        char key;
    };
    const Press presses[] = {{0.0, 0.3, 'h'}, {0.8, 1.0, 'l'}, {1.6, 2.4, 'o'}, {2.5, 2.6, 's'}};
    const double t0 = 100;  // any steady clock
    for (const Press& p : presses) {
        take.add(t0 + p.at, key(Kind::KeyDown, p.key));
        take.add(t0 + p.up, key(Kind::KeyUp, p.key));
    }
    take.stop(t0 + 3.0);

    const ui::OfflineSound sound =
        recording::perform(host::movie_bytes(), take.events(), take.length());
    ASSERT_TRUE(sound.ok()) << sound.error;
    EXPECT_EQ(sound.rate, 44100);
    // The sound runs from the first press until the last note has rung out.
    EXPECT_GE(sound.samples.size(), std::size_t(2 * 44100 * (3.0 + 2.7)));
    std::string heard;
    for (const Press& p : presses)
        heard += note_listener::key_started_at(sound.samples, 44100, p.at);
    EXPECT_EQ(heard, "hlos");
    // Nothing sounds before the first press: the movie settled before time 0.
    EXPECT_LT(note_listener::power_at(sound.samples, 44100, 0, 0.2, 240.7), 1e-6);

    // The notes come from a run that mixes nothing, with the same starts as the mixed one.
    const ui::OfflineSound starts =
        recording::sound_starts(host::movie_bytes(), take.events(), take.length());
    ASSERT_TRUE(starts.ok()) << starts.error;
    EXPECT_TRUE(starts.samples.empty());
    ASSERT_EQ(starts.starts.size(), sound.starts.size());
    for (std::size_t i = 0; i < sound.starts.size(); ++i) {
        EXPECT_EQ(starts.starts[i].time, sound.starts[i].time) << i;
        EXPECT_EQ(starts.starts[i].sound, sound.starts[i].sound) << i;
        EXPECT_EQ(starts.starts[i].event, sound.starts[i].event) << i;
    }
    const recording::NoteTable table = note_table();
    const std::vector<recording::MidiNote> notes =
        recording::notes_of(starts, take.events(), take.length(), table);
    const ReadMidi midi = read_midi(recording::midi_file(notes, "take"));
    ASSERT_EQ(midi.error, "");
    ASSERT_EQ(midi.notes.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const Press& p = presses[i];
        EXPECT_EQ(midi.notes[i].number, midi_of(table, p.key)) << p.key;
        // Times become ticks at 960 a second, rounded to nearest: o down at 1.6 s is tick 1536 and
        // up at 2.4 s is tick 2304.
        EXPECT_EQ(midi.notes[i].on, std::uint32_t(p.at * 960 + 0.5)) << p.key;
        EXPECT_EQ(midi.notes[i].off, std::uint32_t(p.up * 960 + 0.5)) << p.key;
    }
}

TEST(RecordingRoundTrip, AMouseNoteLastsUntilTheButtonGoesUp) {
    // A point of key o: the middle of what changes when it goes down.
    const QRect key_o = piano_pictures::changed_area(piano_pictures::picture_with('\0'),
                                                     piano_pictures::picture_with('o'));
    ASSERT_FALSE(key_o.isEmpty());
    // The mouse note runs from button down at 0 to button up at 0.5 with key o's number; notes_of
    // here takes its starts from the mixed sound.
    const double x = key_o.center().x(), y = key_o.center().y();
    std::vector<ui::TimedInput> events = {{0, {Kind::MouseDown, 0, 0, x, y}},
                                          {0.5, {Kind::MouseUp, 0, 0, x, y}}};
    const recording::NoteTable table = note_table();
    events.push_back({0.7, key(Kind::KeyDown, 'h')});
    events.push_back({1.2, key(Kind::KeyUp, 'h')});
    const ui::OfflineSound sound = recording::perform(host::movie_bytes(), events, 1.5);
    const std::vector<recording::MidiNote> notes = recording::notes_of(sound, events, 1.5, table);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0], (recording::MidiNote{0, 0.5, midi_of(table, 'o'), 100}));
    EXPECT_EQ(notes[1], (recording::MidiNote{0.7, 1.2, midi_of(table, 'h'), 100}));
}

// As authored, the first sample above 0.01, which is −40 dBFS, comes 0.26 to 0.27 s after the
// press at 0.5; prompt timing brings it within 12 ms. The MIDI note is 0.5 to 0.8 s either way,
// following the key rather than the sound.
TEST(RecordingRoundTrip, TheWavFollowsTheSoundTimingAndTheMidiNotesTheKeys) {
    const std::vector<ui::TimedInput> events = {{0.5, key(Kind::KeyDown, 'h')},
                                                {0.8, key(Kind::KeyUp, 'h')}};
    const recording::NoteTable table = note_table();
    struct Case {
        player::SoundTiming timing;
        double heard_from, heard_to;  // seconds of the first sample above -40 dBFS
    };
    for (const Case& c : {Case{player::SoundTiming::kAsAuthored, 0.5 + 0.26, 0.5 + 0.27},
                          Case{player::SoundTiming::kPrompt, 0.5, 0.5 + 0.012}}) {
        SCOPED_TRACE(c.timing == player::SoundTiming::kPrompt ? "prompt" : "as authored");
        const ui::OfflineSound sound =
            recording::perform(host::movie_bytes(), events, 1.0, {.sound = c.timing});
        ASSERT_TRUE(sound.ok()) << sound.error;
        std::size_t first = 0;
        // Steps over every second value, and stops at the end if no value is loud enough.
        while (2 * first < sound.samples.size() && std::abs(sound.samples[2 * first]) < 0.01f) {
            ++first;
        }
        EXPECT_GE(double(first) / sound.rate, c.heard_from);
        EXPECT_LE(double(first) / sound.rate, c.heard_to);
        const std::vector<recording::MidiNote> notes =
            recording::notes_of(sound, events, 1.0, table);
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(notes[0], (recording::MidiNote{0.5, 0.8, midi_of(table, 'h'), 100}));
    }
}

namespace {

// The progress callback gets the fraction done; on a whole render its values never go down and end
// at 1.0. Returning false stops it: calls 1 and 2 return true and call 3 returns false, so a count
// of exactly 3 means no call came after that, and the stopped result is not ok and has no samples.
TEST(RecordingRoundTrip, RenderingStopsWhenItsProgressSaysSoAndTellsHowFarItCame) {
    const std::vector<ui::TimedInput> events = {{0, key(Kind::KeyDown, 'h')},
                                                {0.5, key(Kind::KeyUp, 'h')}};
    std::vector<double> told;
    const ui::OfflineSound whole =
        recording::perform(host::movie_bytes(), events, 60.0, {}, [&](double done) {
            told.push_back(done);
            return true;
        });
    ASSERT_TRUE(whole.ok()) << whole.error;
    ASSERT_FALSE(told.empty());
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_DOUBLE_EQ(told.back(), 1.0);

    int calls = 0;
    const ui::OfflineSound stopped = recording::perform(host::movie_bytes(), events, 60.0, {},
                                                        [&](double) { return ++calls < 3; });
    EXPECT_FALSE(stopped.ok());
    EXPECT_EQ(calls, 3) << "went on after it was told to stop";
    EXPECT_TRUE(stopped.samples.empty());
}

// The piano lost the focus while H was held, and H went up elsewhere. The movie forgot H; were H
// still held when the recording is played, every later key-down would sound H again with it (the
// piano sounds each held key on a key-down), and the files would hold notes nobody played.
// Losing the focus with nothing held is not part of the performance.
TEST(Recording, KeepsTheFocusLossThatLetGoOfAHeldKey) {
    // The FocusLost at 10.0 comes before any key is held and is dropped; the one at 10.2 lets go
    // of the held h and is kept; the one at 10.3 finds nothing held and is dropped.
    recording::Recording take;
    take.start();
    take.add(10.0, {Kind::FocusLost});
    take.add(10.0, key(Kind::KeyDown, 'h'));
    take.add(10.2, {Kind::FocusLost});
    take.add(10.3, {Kind::FocusLost});
    take.add(10.4, key(Kind::KeyDown, 'j'));
    take.add(10.6, key(Kind::KeyUp, 'j'));
    take.add(10.8, key(Kind::KeyDown, 'k'));
    take.add(11.0, key(Kind::KeyUp, 'k'));
    take.stop(11.2);
    std::vector<Kind> kinds;
    for (const ui::TimedInput& event : take.events()) kinds.push_back(event.input.kind);
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::KeyDown, Kind::FocusLost, Kind::KeyDown, Kind::KeyUp,
                                        Kind::KeyDown, Kind::KeyUp}));

    const ui::OfflineSound starts =
        recording::sound_starts(host::movie_bytes(), take.events(), take.length());
    ASSERT_TRUE(starts.ok()) << starts.error;
    const recording::NoteTable table = note_table();
    const std::vector<recording::MidiNote> notes =
        recording::notes_of(starts, take.events(), take.length(), table);
    // Times count from the press at 10.0, so h runs from 0.0 to 0.2, ended by the kept focus loss,
    // and j and k follow with no extra h.
    const std::vector<recording::MidiNote> expected = {
        {0.0, 0.2, midi_of(table, 'h'), 100},
        {0.4, 0.6, midi_of(table, 'j'), 100},
        {0.8, 1.0, midi_of(table, 'k'), 100},
    };
    // This text is printed only when the count differs, to show which notes came out.
    std::string described;
    for (const recording::MidiNote& note : notes) {
        described += std::to_string(note.number) + " " + std::to_string(note.start) + ".." +
                     std::to_string(note.end) + "; ";
    }
    ASSERT_EQ(notes.size(), expected.size()) << described;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        EXPECT_EQ(notes[i].number, expected[i].number) << i;
        EXPECT_NEAR(notes[i].start, expected[i].start, 1e-6) << i;
        EXPECT_NEAR(notes[i].end, expected[i].end, 1e-6) << i;
    }
}

}  // namespace
