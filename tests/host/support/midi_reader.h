// A small Standard MIDI File reader of the tests' own: the notes with their ticks, the tempo, and
// whether the track is closed properly. Notes are listed as they end.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace midi_reader {

// One note as read: on and off are absolute ticks from the track's start, and velocity is the
// note-on's.
struct ReadNote {
    std::uint32_t on = 0, off = 0;  // ticks
    int number = 0;
    int velocity = 0;
};

struct ReadMidi {
    // format stays -1 when the header chunk is missing.
    int format = -1, tracks = 0, division = 0;
    int tempo = 0;  // microseconds a quarter
    std::vector<ReadNote> notes;
    bool ended = false;  // the track closed with its end-of-track event at its chunk's end
    std::string error;
};

// Reads the header and only the first track chunk; the numbers are big-endian, and u8 gives 0 past
// the end of the data, so a truncated file never reads out of range.
inline ReadMidi read_midi(const std::vector<std::uint8_t>& file) {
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
    // A variable-length quantity of at most 4 bytes, 7 bits each, where a set high bit means
    // another byte follows; e.g. 0x81 0x00 gives 128.
    auto varlen = [&] {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            std::uint32_t byte = u8();
            value = (value << 7) | (byte & 0x7F);
            if (!(byte & 0x80)) break;
        }
        return value;
    };
    // Moves on 4 bytes whether or not the tag matches.
    auto tag = [&](const char* name) {
        bool same = file.size() >= at + 4 && std::equal(name, name + 4, file.begin() + long(at));
        at += 4;
        return same;
    };
    // The comma operator stores the error and then returns the partly filled result.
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
        // Meta events: the 3-byte big-endian tempo is kept, end of track stops the loop, and every
        // other type is skipped by its length.
        if (status == 0xFF) {
            std::uint32_t type = u8(), length = varlen();
            if (type == 0x51 && length == 3) {
                midi.tempo = int(u8() << 16);
                midi.tempo |= int(u8() << 8);
                midi.tempo |= int(u8());
            } else if (type == 0x2F) {
                // ended is true only when the end-of-track event finishes exactly where the
                // chunk's bytes stop.
                midi.ended = at == end - 4;
                break;
            } else {
                at += length;
            }
        } else if ((status & 0xF0) == 0x90 || (status & 0xF0) == 0x80) {
            int number = int(u8()), velocity = int(u8());
            // A note-on with velocity 0 counts as a note-off, as in the MIDI standard.
            if ((status & 0xF0) == 0x90 && velocity > 0) {
                sounding.push_back({tick, 0, number, velocity});
            } else {
                // A note-off closes the earliest still-sounding note with the same number, so
                // notes are listed in the order they end.
                for (auto it = sounding.begin(); it != sounding.end(); ++it) {
                    if (it->number != number) continue;
                    it->off = tick;
                    midi.notes.push_back(*it);
                    sounding.erase(it);
                    break;
                }
            }
        } else if ((status & 0xF0) == 0xC0) {
            // A program change has a single data byte, which is skipped.
            u8();
        } else {
            // Any other status, including a data byte where a status belongs, stops the read with
            // an error.
            return midi.error = "unexpected status byte " + std::to_string(status), midi;
        }
    }
    // The fields read so far are still returned alongside this error.
    if (!sounding.empty()) midi.error = "a note is never switched off";
    return midi;
}

}  // namespace midi_reader
