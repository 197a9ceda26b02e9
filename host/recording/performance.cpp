// Turning a performance into sound and notes.
#include "host/recording/performance.h"

#include <algorithm>

namespace recording {

namespace {
// Only perform mixes samples at this rate; sound_starts takes no rate.
constexpr int kRate = 44100;  // the rate of a saved WAV file
}  // namespace

ui::OfflineSound perform(std::span<const std::uint8_t> movie,
                         std::span<const ui::TimedInput> events, double length,
                         const OfflineTiming& timing, const ui::OfflineProgress& progress) {
    // Every field of the timing is passed on, and progress lets the caller stop the mix.
    return ui::play_offline(movie, events, length, timing.settle, timing.ring, kRate, timing.sound,
                            progress);
}

ui::OfflineSound sound_starts(std::span<const std::uint8_t> movie,
                              std::span<const ui::TimedInput> events, double length,
                              const OfflineTiming& timing) {
    // Only timing.settle is used: without mixing there is no ring-out, and timing.sound does not
    // apply.
    return ui::offline_sound_starts(movie, events, length, timing.settle);
}

std::vector<MidiNote> notes_of(const ui::OfflineSound& sound,
                               std::span<const ui::TimedInput> events, double length,
                               const NoteTable& table) {
    using Kind = ui::PlayerInput::Kind;
    std::vector<MidiNote> notes;
    for (const ui::OfflineSoundStart& start : sound.starts) {
        const KeyNote* key = table.by_sound(start.sound);
        // Sounds that are not in the table, and sounds with a negative time (before the first
        // event), make no note.
        if (key == nullptr || start.time < 0) continue;
        // start.event, when it is set, is the index of the event that started the sound.
        const bool by_mouse = start.event && events[*start.event].input.kind == Kind::MouseDown;
        // With no release found, the note lasts to the end of the recording, or to its own start
        // if that is later.
        double end = std::max(length, start.time);
        // The release search begins after the starting event, or at the first event when none is
        // known, and skips events earlier than the sound.
        const std::size_t from = start.event ? *start.event + 1 : 0;
        for (std::size_t i = from; i < events.size(); ++i) {
            if (events[i].time < start.time) continue;
            const Kind kind = events[i].input.kind;
            // The first release found ends the note. For example, a sound started by a MouseDown
            // at 1.0 s with a KeyUp at 1.5 s ends at 1.5 s, because any key-up counts.
            if (kind == Kind::KeyUp || kind == Kind::FocusLost ||
                (by_mouse && kind == Kind::MouseUp)) {
                end = events[i].time;
                break;
            }
        }
        // Velocity is fixed at 100, because the recorded events carry no key strength.
        notes.push_back({start.time, end, key->midi, 100});
    }
    return notes;
}

}  // namespace recording
