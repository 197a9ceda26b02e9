// The 26 note sounds of the piano movie as DefineSound tags.
#pragma once

#include <filesystem>
#include <vector>

#include "movie/notes/note_set.h"
#include "platform/base/result.h"
#include "platform/swf/tags.h"

namespace notes {

// The DefineSound of one note: MP3, 11025 Hz, 16-bit, mono (format byte 0x26), kNoteSamples
// samples after kSeekSamples, under the note's sound id.
base::Result<swf::DefineSound> build_note_sound(const Note& note);

// The note sounds of the note set in `notes_dir` (note_table.tsv, voices.tsv), in key order a to
// z. Each sound's key clip is sound id + 1. The same files give the same bytes on every build.
base::Result<std::vector<swf::DefineSound>> build_note_sounds(
    const std::filesystem::path& notes_dir);

}  // namespace notes
