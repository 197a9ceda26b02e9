// Writing a format-0 Standard MIDI File.
#include "host/recording/midi_file.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace recording {

namespace {

// Big-endian, the byte order of the header fields and chunk lengths.
void put_u32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(value >> shift));
}
void put_u16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(std::uint8_t(value >> 8));
    out.push_back(std::uint8_t(value));
}
// A variable-length quantity: seven bits a byte, most significant first, high bit on all but the
// last.
void put_varlen(std::vector<std::uint8_t>& out, std::uint32_t value) {
    // Five bytes hold any 32-bit value at seven bits each, which is 35 bits.
    std::uint8_t bytes[5];
    int count = 0;
    // A do-while, so a value of zero still writes one byte. The groups are stored least
    // significant first and written back in reverse: 200 gives bytes[0]=0x48 and bytes[1]=0x01,
    // which go out as 0x81 0x48.
    do {
        bytes[count++] = std::uint8_t(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (count > 1) out.push_back(bytes[--count] | 0x80);
    out.push_back(bytes[0]);
}

// One channel event at its absolute tick; delta times are taken only when the track is written.
struct TrackEvent {
    std::uint32_t tick;
    int order;  // at one tick: note-offs before note-ons, so a repeated note sounds again
    std::vector<std::uint8_t> bytes;
};

}  // namespace

std::vector<std::uint8_t> midi_file(std::span<const MidiNote> notes, const std::string& track_name,
                                    const MidiTiming& timing) {
    // With the defaults, 480 × 1e6 / 500000 gives 960 ticks a second. tick_of clamps negative
    // times to zero and rounds to the nearest tick.
    const double ticks_per_second =
        timing.ticks_per_quarter * 1e6 / double(timing.microseconds_per_quarter);
    auto tick_of = [&](double seconds) {
        return std::uint32_t(std::llround(std::max(0.0, seconds) * ticks_per_second));
    };
    std::vector<TrackEvent> events;
    for (const MidiNote& note : notes) {
        const auto number = std::uint8_t(std::clamp(note.number, 0, 127));
        // Numbers outside the range are clamped. Velocity is at least 1 because a note-on with
        // velocity 0 acts as a note-off.
        const auto velocity = std::uint8_t(std::clamp(note.velocity, 1, 127));
        const std::uint32_t on = tick_of(note.start);
        // A note that ends at or before its start tick still lasts one tick, so its note-off comes
        // after its note-on.
        const std::uint32_t off = std::max(on + 1, tick_of(note.end));
        // 0x90 and 0x80 are note-on and note-off on channel 1; the note-off carries a release
        // velocity of 64.
        events.push_back({on, 1, {0x90, number, velocity}});
        events.push_back({off, 0, {0x80, number, 0x40}});
    }
    // stable_sort keeps the input order of notes that share both tick and order.
    std::stable_sort(events.begin(), events.end(), [](const TrackEvent& a, const TrackEvent& b) {
        return std::tie(a.tick, a.order) < std::tie(b.tick, b.order);
    });

    std::vector<std::uint8_t> track;
    // Each event is preceded by its delta time. The meta events sit at tick 0: the track name (FF
    // 03 with a varlen length), the tempo (FF 51 03 followed by three bytes of microseconds per
    // quarter), then the program change C0.
    put_varlen(track, 0);
    track.insert(track.end(), {0xFF, 0x03});
    put_varlen(track, std::uint32_t(track_name.size()));
    track.insert(track.end(), track_name.begin(), track_name.end());
    put_varlen(track, 0);
    const auto tempo = std::uint32_t(timing.microseconds_per_quarter);
    track.insert(track.end(), {0xFF, 0x51, 0x03, std::uint8_t(tempo >> 16),
                               std::uint8_t(tempo >> 8), std::uint8_t(tempo)});
    put_varlen(track, 0);
    track.insert(track.end(), {0xC0, std::uint8_t(std::clamp(timing.program, 0, 127))});
    std::uint32_t last = 0;
    for (const TrackEvent& event : events) {
        // The deltas cannot wrap because the events are sorted by tick.
        put_varlen(track, event.tick - last);
        last = event.tick;
        track.insert(track.end(), event.bytes.begin(), event.bytes.end());
    }
    // End-of-track, which must be the last event in the track.
    put_varlen(track, 0);
    track.insert(track.end(), {0xFF, 0x2F, 0x00});

    std::vector<std::uint8_t> file;
    file.insert(file.end(), {'M', 'T', 'h', 'd'});
    // The header length is always 6; the division field is ticks per quarter as a plain 16-bit
    // value.
    put_u32(file, 6);
    put_u16(file, 0);  // format 0
    put_u16(file, 1);  // one track
    put_u16(file, std::uint16_t(timing.ticks_per_quarter));
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    // The chunk length counts only the track bytes, not the 8-byte chunk header.
    put_u32(file, std::uint32_t(track.size()));
    file.insert(file.end(), track.begin(), track.end());
    return file;
}

}  // namespace recording
