// Recording what is played, and saving it: the recording's timing, the MIDI file read back by a
// reader of our own, and the round trip events -> offline sound -> notes at their times and
// pitches.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "host/embedded_data.h"
#include "host/recording/midi_file.h"
#include "host/recording/note_table.h"
#include "host/recording/performance.h"
#include "host/recording/recording.h"
#include "tests/host/support/note_listener.h"
#include "tests/host/support/piano_pictures.h"

namespace {

using Kind = ui::PlayerInput::Kind;

ui::PlayerInput key(Kind kind, char letter) {
    return {kind, letter - 'a' + 'A', letter, 0, 0};
}

recording::NoteTable note_table() {
    auto bytes = host::note_table_bytes();
    return recording::read_note_table(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// ---- a small Standard MIDI File reader ----

struct ReadNote {
    std::uint32_t on = 0, off = 0;  // ticks
    int number = 0;
    int velocity = 0;
};

struct ReadMidi {
    int format = -1, tracks = 0, division = 0;
    int tempo = 0;  // microseconds a quarter
    std::vector<ReadNote> notes;
    bool ended = false;  // the track closed with its end-of-track event at its chunk's end
    std::string error;
};

ReadMidi read_midi(const std::vector<std::uint8_t>& file) {
    ReadMidi midi;
    std::size_t at = 0;
    auto u8 = [&]() -> std::uint32_t { return at < file.size() ? file[at++] : 0; };
    auto u16 = [&] {
        std::uint32_t hi = u8();
        return (hi << 8) | u8();
    };
    auto u32 = [&] {
        std::uint32_t hi = u16();
        return (hi << 16) | u16();
    };
    auto varlen = [&] {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            std::uint32_t byte = u8();
            value = (value << 7) | (byte & 0x7F);
            if (!(byte & 0x80)) break;
        }
        return value;
    };
    auto tag = [&](const char* name) {
        bool same = file.size() >= at + 4 && std::equal(name, name + 4, file.begin() + long(at));
        at += 4;
        return same;
    };
    if (!tag("MThd") || u32() != 6) return midi.error = "no header chunk", midi;
    midi.format = int(u16());
    midi.tracks = int(u16());
    midi.division = int(u16());
    if (!tag("MTrk")) return midi.error = "no track chunk", midi;
    const std::size_t end = at + u32() + 4;
    std::uint32_t tick = 0;
    std::vector<ReadNote> sounding;
    while (at < end - 4 && at < file.size()) {
        tick += varlen();
        std::uint32_t status = u8();
        if (status == 0xFF) {
            std::uint32_t type = u8(), length = varlen();
            if (type == 0x51 && length == 3) {
                midi.tempo = int(u8() << 16);
                midi.tempo |= int(u8() << 8);
                midi.tempo |= int(u8());
            } else if (type == 0x2F) {
                midi.ended = at == end - 4;
                break;
            } else {
                at += length;
            }
        } else if ((status & 0xF0) == 0x90 || (status & 0xF0) == 0x80) {
            int number = int(u8()), velocity = int(u8());
            if ((status & 0xF0) == 0x90 && velocity > 0) {
                sounding.push_back({tick, 0, number, velocity});
            } else {
                for (auto it = sounding.begin(); it != sounding.end(); ++it) {
                    if (it->number != number) continue;
                    it->off = tick;
                    midi.notes.push_back(*it);
                    sounding.erase(it);
                    break;
                }
            }
        } else if ((status & 0xF0) == 0xC0) {
            u8();
        } else {
            return midi.error = "unexpected status byte " + std::to_string(status), midi;
        }
    }
    if (!sounding.empty()) midi.error = "a note is never switched off";
    return midi;
}

}  // namespace

TEST(Recording, CountsTimeFromTheFirstPressAndReleasesWhatIsHeldAtTheStop) {
    recording::Recording take;
    take.add(1.0, key(Kind::kKeyDown, 'h'));  // not recording yet
    take.start();
    take.add(2.0, key(Kind::kKeyUp, 'h'));            // a release before any press
    take.add(2.1, {Kind::kMouseMove, 0, 0, 10, 10});  // and a move
    take.add(3.0, key(Kind::kKeyDown, 'o'));
    take.add(3.5, key(Kind::kKeyUp, 'o'));
    take.add(4.0, {Kind::kMouseDown, 0, 0, 200, 300});
    take.add(4.2, {Kind::kMouseMove, 0, 0, 220, 300});
    take.add(4.5, key(Kind::kKeyDown, 's'));
    take.stop(5.0);
    take.add(6.0, key(Kind::kKeyDown, 't'));  // after the stop

    const std::vector<ui::TimedInput> expected = {
        {0.0, key(Kind::kKeyDown, 'o')},           {0.5, key(Kind::kKeyUp, 'o')},
        {1.0, {Kind::kMouseDown, 0, 0, 200, 300}}, {1.2, {Kind::kMouseMove, 0, 0, 220, 300}},
        {1.5, key(Kind::kKeyDown, 's')},           {2.0, {Kind::kKeyUp, 'S', 0, 0, 0}},
        {2.0, {Kind::kMouseUp, 0, 0, 220, 300}},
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
    EXPECT_EQ(table.by_letter('a')->midi, 47);
    EXPECT_EQ(table.by_letter('h')->sound_id, 68);
    EXPECT_EQ(table.by_sound(140)->letter, 'n');
    EXPECT_EQ(table.by_sound(92)->midi, 90);
    EXPECT_EQ(table.by_sound(41), nullptr);

    EXPECT_EQ(recording::read_note_table("letter\tmidi\n").error,
              "the header needs the columns letter, midi and sound_id");
    EXPECT_EQ(recording::read_note_table("letter\tmidi\tsound_id\na\t47\tforty\n").error,
              "line 2 is not a row of the table");
    EXPECT_EQ(recording::read_note_table("# nothing\n").error, "the table has no rows");
}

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
        take.add(t0 + p.at, key(Kind::kKeyDown, p.key));
        take.add(t0 + p.up, key(Kind::kKeyUp, p.key));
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

    const recording::NoteTable table = note_table();
    const std::vector<recording::MidiNote> notes =
        recording::notes_of(sound, take.events(), take.length(), table);
    const ReadMidi midi = read_midi(recording::midi_file(notes, "take"));
    ASSERT_EQ(midi.error, "");
    ASSERT_EQ(midi.notes.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const Press& p = presses[i];
        EXPECT_EQ(midi.notes[i].number, table.by_letter(p.key)->midi) << p.key;
        EXPECT_EQ(midi.notes[i].on, std::uint32_t(p.at * 960 + 0.5)) << p.key;
        EXPECT_EQ(midi.notes[i].off, std::uint32_t(p.up * 960 + 0.5)) << p.key;
    }
}

TEST(RecordingRoundTrip, AMouseNoteLastsUntilTheButtonGoesUp) {
    // A point of key o: the middle of what changes when it goes down.
    const QRect key_o = piano_pictures::changed_area(piano_pictures::picture_with('\0'),
                                                     piano_pictures::picture_with('o'));
    ASSERT_FALSE(key_o.isEmpty());
    const double x = key_o.center().x(), y = key_o.center().y();
    std::vector<ui::TimedInput> events = {{0, {Kind::kMouseDown, 0, 0, x, y}},
                                          {0.5, {Kind::kMouseUp, 0, 0, x, y}}};
    const recording::NoteTable table = note_table();
    events.push_back({0.7, key(Kind::kKeyDown, 'h')});
    events.push_back({1.2, key(Kind::kKeyUp, 'h')});
    const ui::OfflineSound sound = recording::perform(host::movie_bytes(), events, 1.5);
    const std::vector<recording::MidiNote> notes = recording::notes_of(sound, events, 1.5, table);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0], (recording::MidiNote{0, 0.5, table.by_letter('o')->midi, 100}));
    EXPECT_EQ(notes[1], (recording::MidiNote{0.7, 1.2, table.by_letter('h')->midi, 100}));
}

TEST(RecordingRoundTrip, TheWavFollowsTheSoundTimingAndTheMidiNotesTheKeys) {
    const std::vector<ui::TimedInput> events = {{0.5, key(Kind::kKeyDown, 'h')},
                                                {0.8, key(Kind::kKeyUp, 'h')}};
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
        while (2 * first < sound.samples.size() && std::abs(sound.samples[2 * first]) < 0.01f) {
            ++first;
        }
        EXPECT_GE(double(first) / sound.rate, c.heard_from);
        EXPECT_LE(double(first) / sound.rate, c.heard_to);
        const std::vector<recording::MidiNote> notes =
            recording::notes_of(sound, events, 1.0, table);
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(notes[0], (recording::MidiNote{0.5, 0.8, table.by_letter('h')->midi, 100}));
    }
}
