// Standard MIDI Files of format 0: one track, one channel, a tempo and the notes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace recording {

struct MidiNote {
    double start = 0;  // seconds
    double end = 0;    // seconds; at least one tick after the start is written
    int number = 60;   // MIDI note number, 0..127
    int velocity = 100;
    bool operator==(const MidiNote&) const = default;
};

struct MidiTiming {
    int ticks_per_quarter = 480;
    int microseconds_per_quarter = 500000;  // 120 quarters a minute
    int program = 0;                        // General MIDI: acoustic grand piano
};

// The bytes of a format-0 file: header chunk, then one track with the tempo, the program and a
// note-on and note-off for each note on channel 1, and the end-of-track event.
std::vector<std::uint8_t> midi_file(std::span<const MidiNote> notes, const std::string& track_name,
                                    const MidiTiming& timing = {});

}  // namespace recording
