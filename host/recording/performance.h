// What a recording sounds like: the movie plays it offline, and the sounds it starts become the
// recording's notes, for a WAV file and a MIDI file.
#pragma once

#include <span>
#include <vector>

#include "host/recording/midi_file.h"
#include "host/recording/note_table.h"
#include "platform/ui/offline_sound.h"
#include "platform/ui/player_input.h"

namespace recording {

// How the movie is played for saving: it settles on its piano first, and the last note rings out.
struct OfflineTiming {
    double settle = 1.0;  // seconds the movie plays before the first event
    double ring = 3.0;    // seconds mixed after the last event: a note lasts 2.769 s
    // As the notes were heard while recording: a note's time in the sound follows it; the
    // events' times, and so the MIDI notes, do not.
    player::SoundTiming sound = player::SoundTiming::kAsAuthored;
};

// Plays the recorded events into `movie` offline and returns its sound (44.1 kHz stereo) and the
// sounds it started. `progress` may stop it.
ui::OfflineSound perform(std::span<const std::uint8_t> movie,
                         std::span<const ui::TimedInput> events, double length,
                         const OfflineTiming& timing = {},
                         const ui::OfflineProgress& progress = {});

// Plays the recorded events into `movie` offline without mixing any sound: only the sounds it
// started, which is all the notes need.
ui::OfflineSound sound_starts(std::span<const std::uint8_t> movie,
                              std::span<const ui::TimedInput> events, double length,
                              const OfflineTiming& timing = {});

// The notes the movie played: each started sound of a key, at the nearest MIDI note of its
// pitch, from its start until its key went up (a key-up of any key, or the piano losing the focus,
// releases every key; a mouse release, the key pressed with the mouse), at the latest when the
// recording ends.
std::vector<MidiNote> notes_of(const ui::OfflineSound& sound,
                               std::span<const ui::TimedInput> events, double length,
                               const NoteTable& table);

}  // namespace recording
