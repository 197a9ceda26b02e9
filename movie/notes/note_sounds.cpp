// Synthesis, encoding and packing of the note sounds.
#include "movie/notes/note_sounds.h"

#include "movie/notes/mp3_encoder.h"
#include "movie/notes/note_format.h"
#include "movie/notes/synth.h"

namespace notes {

base::Result<swf::DefineSound> build_note_sound(const Note& note) {
    std::vector<float> samples = synthesize_note(note);
    // Encoding can fail per note, so the error gets the note's letter in front of its message (for
    // example "key c: ..."), which names the failing key when a whole set is built.
    auto encoded = encode_note_mp3(samples);
    if (!encoded) {
        base::Error error = encoded.error();
        error.message = std::string("key ") + note.letter + ": " + error.message;
        return error;
    }
    swf::DefineSound sound;
    sound.id = note.sound_id;
    sound.format = swf::SoundFormatByte{swf::SoundFormat::Mp3, 1, true, false};
    sound.sample_count = kNoteSamples;
    // MP3SOUNDDATA: SeekSamples (SI16, little-endian), then the frames.
    auto seek = static_cast<std::uint16_t>(kSeekSamples);
    // The seek count goes low byte first: a SeekSamples of 576 (0x0240) becomes 0x40, 0x02.
    // play_note_sound reads these two bytes back as a signed value before decoding the rest.
    sound.data = {static_cast<std::uint8_t>(seek & 0xFF), static_cast<std::uint8_t>(seek >> 8)};
    // The MP3 frames follow the two seek bytes directly.
    sound.data.insert(sound.data.end(), encoded->begin(), encoded->end());
    return sound;
}

base::Result<std::vector<swf::DefineSound>> build_note_sounds(
    const std::filesystem::path& notes_dir) {
    std::vector<Note> notes = TRY(load_note_set(notes_dir));
    std::vector<swf::DefineSound> sounds;
    // TRY returns the first note's error at once, so a failing key yields no partial list.
    for (const Note& note : notes) sounds.push_back(TRY(build_note_sound(note)));
    return sounds;
}

}  // namespace notes
